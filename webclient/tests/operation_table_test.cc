// Walks the client's operation table: every endpoint slot must reach the service, every other
// slot must answer without failing.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "base/json/json_object.h"
#include "base/values.h"
#include "telemetry_test_util.h"
#include "webclient/models/acc_quality_info.h"
#include "webclient/models/action_event_info.h"
#include "webclient/models/activity_ad_info.h"
#include "webclient/models/client_ip_stat_info.h"
#include "webclient/models/game_banner_info.h"
#include "webclient/models/game_recommend_info.h"
#include "webclient/models/gpu_info.h"
#include "webclient/models/net_delay_warning_info.h"
#include "webclient/models/one_more_game_content.h"
#include "webclient/models/pre_online_game_info.h"
#include "webclient/models/try_acc_info.h"

namespace {

// Every endpoint path of the discovery record, as "/<key>": a request without its path is
// refused, so each slot needs its own.
std::string AllPaths() {
  std::string paths;
  // Reads the client's own key table, so an endpoint added there gets its path here without a
  // change to this test.
  for (const ApiUrlPath& path : kApiUrlPaths) {
    // The comma goes before each entry but the first, giving a run of JSON members without braces,
    // such as "a":"/a","b":"/b" for the keys a and b.
    paths += std::string(paths.empty() ? "" : ",") + "\"" + path.key + "\":\"/" + path.key + "\"";
  }
  return paths;
}

// Stands in wherever a slot wants a model to fill. Its one field is a plain name, since the walk
// checks that requests go out and not what is parsed from the answers.
class AnyModel : public JsonSerializable {
 public:
  AnyModel() { RegisterBasicField("name", &name, false); }
  std::string name;
};

// The counterpart of AnyModel for the slots that take a json::Object, which has to supply its
// class name.
class AnyObject : public json::Object {
 public:
  static constexpr char kClassName[] = "OperationTableTestObject";
  const char* GetClassName() const override { return kClassName; }
};

// A kSends slot must raise the number of posts the service has received. A kLocal slot just has to
// return without failing.
enum class Kind { kSends, kLocal };

// number must equal the entry's position in the table, which the test checks. The call receives
// the client through its interface pointer, so it runs the operation by virtual dispatch.
struct Slot {
  int number;
  Kind kind;
  std::function<void(CInterfaceLogicVirtual*)> call;
};

// The returned functions run after this one has ended, so the lambdas that need origin or zip
// capture them by copy; a reference to the parameter could dangle by then.
std::vector<Slot> OperationSlots(const std::string& origin, const std::string& zip) {
  using C = CInterfaceLogicVirtual;
  // The outputs shared by many slots are static because the lambdas use them after this function
  // has returned, and statics need no capture. Their values carry over from slot to slot: slot 11
  // passes on whatever an earlier slot left in number. No slot may therefore count on the initial
  // values.
  static AnyModel model;
  static AnyObject object;
  static std::string text;
  static int32_t number = 0;
  static LoginStatus login;
  const Kind S = Kind::kSends, L = Kind::kLocal;
  // Keep the entries in ascending order without gaps. An entry put in the wrong place stops the
  // test at the comparison of index and number.
  return {
      {0, L, [](C* c) { c->getInterfaceDomain(&number); }},
      {1, L, [](C* c) { c->getServerTime(); }},
      {2, S, [](C* c) { c->getLoginStatus2("c", &login); }},
      {3, S, [](C* c) { c->getLoginStatus("Login-Credential: c"); }},
      {4, S, [](C* c) { c->getMemberLevel("m", "c", &number, &text); }},
      {5, S, [](C* c) { c->getGameAcctDetail(1, 0, &text, &number); }},
      {6, S, [](C* c) { c->getGameListSummary(0, &text); }},
      {7, S,
       [](C* c) {
         // Slots that need a container of their own create it inside the lambda, so it starts
         // empty and lives just as long as the call.
         std::list<int32_t> ids;
         c->getSearchResult("k", &ids);
       }},
      {8, S, [](C* c) { c->getNodeSeverList(1, 1, "", "m", 10, &number, &text); }},
      {9, S, [](C* c) { c->getAllZoneNodes(1, 0, "", &number, &text); }},
      {10, S, [](C* c) { c->getClientNotice(); }},
      {11, S,
       [](C* c) {
         std::string table;
         c->getSmartRouteTable(table, number);
       }},
      {12, S, [](C* c) { c->getSMSVerifcation("h", "mobile=1"); }},
      {13, S, [](C* c) { c->sendSMS("h", ""); }},
      {14, S, [](C* c) { c->memberLogin(); }},
      {15, S, [](C* c) { c->get_recharge_attention(true, &text); }},
      {16, S, [](C* c) { c->getPayTimeInfo(); }},
      {17, S, [](C* c) { c->getPlatInfo(); }},
      {18, S, [](C* c) { c->getUserLocation(); }},
      {19, S,
       [](C* c) {
         std::vector<std::wstring> lines;
         c->getProcessBlackList("1", &text, &lines);
       }},
      {20, S,
       [](C* c) {
         std::map<std::string, std::string> sites;
         std::string conf;
         c->getGameZoneDivert(1, 10, "", "", &text, &conf, &sites);
       }},
      {21, L, [](C* c) { c->parseDivertInfo("x", &model); }},
      {22, L, [](C* c) { c->decryptDivertInfo("x", &text); }},
      {23, S, [origin](C* c) { c->DownLoadSpeedTest("127.0.0.1", origin + "/speed"); }},
      {24, S, [](C* c) { c->getCn2Node(1, 10, "o", "p", &model); }},
      {25, S,
       [](C* c) {
         std::vector<std::pair<std::string, int32_t>> modes;
         c->GetSupportModes(&modes, 10);
       }},
      {26, S,
       [](C* c) {
         std::map<std::string, int32_t> delays;
         c->getThirdDelay(L"1.2.3.4", &delays);
       }},
      {27, S, [](C* c) { c->getNodeServerInfoDetail("f", 1, "1.2.3.4"); }},
      {28, S, [](C* c) { c->getGameScanInfo(&model); }},
      {29, S, [](C* c) { c->getNoticeContent(1); }},
      {30, S, [origin](C* c) { c->requestUrl(origin + "/r", &text); }},
      {31, S,
       [](C* c) {
         // A default record is enough here and in the similar slots below: what counts is that a
         // post arrives, not what it says.
         AccQualityInfo info;
         c->submitAccQualityInformation(&info);
       }},
      {32, S, [](C* c) { c->submitClientCrashInfo({}); }},
      {33, S,
       [](C* c) {
         HttpRequestInfo info;
         c->submitApiCallInfo(&info);
       }},
      {34, S, [](C* c) { c->submitScoreInfoToServer({}); }},
      {35, S,
       [](C* c) {
         TryAccInfo info;
         c->submitTryAccInformation(&info);
       }},
      {36, S,
       [](C* c) {
         NetDelayWarningInfo info;
         c->submitNetDelayWarningInfo(&info);
       }},
      {37, S,
       [](C* c) {
         ClientIpStatInfo info;
         c->submitClientIpStatInfo(&info);
       }},
      {38, S,
       [](C* c) {
         // Same method name as slot 37. The type of the argument selects the overload, so the two
         // slots cover different table entries.
         ClientDnsInfo info;
         c->submitClientIpStatInfo(&info);
       }},
      {39, S, [](C* c) { c->submitLoginInfo("m"); }},
      {40, S,
       [](C* c) {
         // Even an empty list has to produce a post, because the slot is marked as sending.
         std::list<ActionEventInfo> events;
         c->submitActionEvent(&events);
       }},
      {41, S,
       [](C* c) {
         // model is shared with other slots that may have changed it, so the name is set here
         // instead of being taken as found.
         model.name = "n";
         c->submitMQTTMessageInfo(model);
       }},
      {42, S,
       [](C* c) {
         // The startup record takes these two by address, so they are named locals that stay alive
         // until the call returns.
         GpuInfo gpu;
         std::vector<GpuRegistryEntry> registry;
         c->submitAppStartUpInfo({"m", "w", "d", &gpu, &registry});
       }},
      {43, S,
       [](C* c) {
         // The dictionary goes over as a shared_ptr, so it can outlive this lambda if the client
         // holds on to it.
         c->Easysubmitjson("/p43", std::make_shared<cr_base::DictionaryValue>(), nullptr);
       }},
      {44, S, [](C* c) { c->requestApi("/p44", {}, {}, 0, false, true, &text); }},
      {45, L, [](C* c) { EXPECT_FALSE(c->getUpgradeInfoUrl().empty()); }},
      {46, L, [](C* c) { c->getCurrentTimeMs(); }},
      {47, L, [](C* c) { c->setMemberName("m"); }},
      {48, L, [](C* c) { c->setLoginCredential("c"); }},
      {49, L, [](C* c) { c->setUnauthorizedCallback([] {}); }},
      {50, L, [](C* c) { c->setRealNameAuthCallback([](REAL_AUTH_MSG) {}); }},
      {51, L, [](C* c) { c->setUserType(1); }},
      {52, L, [](C* c) { c->setDataPath("", false); }},
      {53, L, [](C* c) { c->setOsInfo("os"); }},
      {54, L, [](C* c) { c->setMacAddress("AABBCCDDEEFF", ""); }},
      {55, L, [](C* c) { c->setCpuInfo("cpu"); }},
      {56, L, [](C* c) { c->setClientVersion("6.0"); }},
      {57, L, [](C* c) { c->setBuildNumber(2); }},
      {58, L, [](C* c) { c->setClientChannel("1"); }},
      {59, L, [](C* c) { c->setCpuCount(4); }},
      {60, L, [](C* c) { c->setReportClientType(10); }},
      {61, L,
       [](C* c) {
         c->setSpeedModeNames({{0, L"m"}});
       }},
      {62, L, [](C* c) { c->startReportThread(); }},
      {63, S, [](C* c) { c->registerAccount("1", "p", "s", "", &login, &text); }},
      {64, S, [](C* c) { c->sendRegisterSms("1", &text); }},
      {65, S, [](C* c) { c->getRecommendAdInfo("1", &model); }},
      {66, S,
       [](C* c) {
         // The list owns its entries through unique_ptr, so whatever the call adds is freed when
         // the lambda ends.
         std::list<std::unique_ptr<ActivityAdInfo>> list;
         c->getActivityAdInfo(&list);
       }},
      {67, S, [](C* c) { c->getUserNoticeInfoes("c", &model); }},
      {68, S, [](C* c) { c->getUserNoticeContent("c", 1); }},
      {69, S, [](C* c) { c->GetPersonalBanned(&model); }},
      {70, S, [](C* c) { c->checkGrayUpdate("c"); }},
      {71, S, [zip](C* c) { c->UpLoadFile("c", zip, 1, &model); }},
      {72, S, [](C* c) { c->getMorvikPassWord("c", "1", &text, &number); }},
      {73, S, [](C* c) { c->getUserExpandInfo("c", "1", &model); }},
      {74, S, [](C* c) { c->getUserReward("c", "/p74", &number, ""); }},
      {75, S, [](C* c) { c->getGameTips(1, &model); }},
      {76, S, [](C* c) { c->getGameTips(1, &text); }},
      {77, S, [](C* c) { c->GetGameCommentTag(1, &model); }},
      {78, S,
       [](C* c) {
         std::list<std::unique_ptr<OneMoreGameContent>> list;
         c->getHappyAddOneGames(&list);
       }},
      {79, S,
       [](C* c) {
         std::list<std::unique_ptr<GameRecommendInfo>> list;
         c->getGameRecommendInfo(1, &list);
       }},
      {80, S,
       [](C* c) {
         // A list of plain GameBannerInfo values selects the other overload of
         // getGameRecommendInfo; slot 79 passes a list of unique_ptr.
         std::list<GameBannerInfo> list;
         c->getGameRecommendInfo(1, &list);
       }},
      {81, S, [](C* c) { c->getGameAlterInfo(1, "a", "c", &object, false); }},
      {82, S, [](C* c) { c->GetConfig(&object); }},
      {83, S, [](C* c) { c->GetHostDelList(&model); }},
      {84, S, [](C* c) { c->checkRealName(1, &model); }},
      {85, S, [](C* c) { c->notifyTargetPopup(1, &text); }},
      {86, S, [](C* c) { c->postWithCredential("/p86", {}, &text); }},
      {87, S, [](C* c) { c->getWithCredential("/p87", {}, &text); }},
      {88, S,
       [](C* c) {
         std::list<std::unique_ptr<PreOnlineGameInfo>> list;
         c->getPregameRankList(&list);
       }},
      {89, S, [](C* c) { c->reserveGame(1); }},
      {90, S, [](C* c) { c->cancelReserveGame(1); }},
      {91, S, [](C* c) { c->submitClientContentInfo("c", "x", {}); }},
      {92, S, [](C* c) { c->forceOffline(); }},
      {93, L, [](C* c) { c->getWebBaseUrl(); }},
      {94, L, [](C* c) { c->getPcWebBaseUrl(); }},
      {95, L, [](C* c) { c->getOpenApiBaseUrls(); }},
      {96, L,
       [](C*) {
         // Deletes the client: called on one of its own.
         CInterfaceLogicVirtual* own = new HttpInterface();
         // The client handed to the slots is a local variable of the test loop. Releasing that one
         // would delete an object that is not on the heap and then destroy it again at the end of
         // the round, which is why the parameter stays unnamed and unused.
         own->release();
       }},
      {97, S, [](C* c) { c->sendRequest({}, "/p97", {}, {}, 0, true, false, &text); }},
      {98, S, [](C* c) { c->postJson("/p98", "{}", {}, false, true); }},
      {99, L, [](C* c) { c->getPcAppFrontBaseUrl(); }},
  };
}

TEST(OperationTableTest, EveryEndpointSlotReachesTheService) {
  // Declared ahead of the loop so that the folder, and the file slot 71 uploads from it, exist
  // until the last slot has run.
  ScopedTempFolder temp;
  const std::string zip = temp.path().string() + "/upload.zip";
  { std::ofstream(zip, std::ios::binary) << "PK"; }
  // Lives outside the loop, so it outlasts each client that talks to it. Its list of posts
  // therefore grows over the whole walk and is never compared with a fixed number.
  TelemetryService service;
  const std::vector<Slot> slots = OperationSlots(service.service().Origin(), zip);
  // A changed table size ends the test here, before any slot runs.
  ASSERT_EQ(100u, slots.size());
  // The speed probe splits its address with WinINet, which the client finds when it is loaded.
  HMODULE wininet = LoadLibraryW(L"wininet.dll");
  for (size_t index = 0; index < slots.size(); ++index) {
    const Slot& slot = slots[index];
    // Ties the position to the written number, so that the trace below names the right operation.
    ASSERT_EQ(static_cast<int>(index), slot.number);
    // Adds the slot number to any failure in this round, including one raised inside the slot's
    // own lambda.
    SCOPED_TRACE("operation " + std::to_string(slot.number));
    // Each slot gets a new client, so what the setter slots change, such as version 6.0 in slot 56
    // or the credential in slot 48, cannot reach the slots after them.
    HttpInterface client;
    // Some operations send nothing without a credential, getUserLocation and getCn2Node among
    // them, so it is set for every slot.
    client.setLoginCredential("c");
    client.setMemberName("m");
    service.Discover(&client, {"127.0.0.1"}, AllPaths());
    // Some submissions are posted by this thread and not by the call itself, so without it those
    // slots would never raise the count.
    ASSERT_TRUE(client.startReportThread());
    // Taken right before the call, after discovery and the start of the thread, so posts already
    // recorded are not credited to the slot.
    const size_t before = service.Posts().size();
    slot.call(&client);
    // Local slots are done once they return; waiting for a post from them would serve no purpose.
    if (slot.kind != Kind::kSends) continue;
    // The report thread posts some submissions later.
    service.WaitForPosts(before + 1);
    // At least one new post is required and more are fine: with 5 before the call, 6 or 8
    // afterwards both pass.
    EXPECT_LT(before, service.Posts().size());
  }
  // Runs after the loop, when the client of the last round is already destroyed.
  FreeLibrary(wininet);
}

}  // namespace
