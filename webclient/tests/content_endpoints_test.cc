// Advertisements, activities, notices, the banned state, the gray upgrade, file uploads, game
// recommendations, ranks, reservations and applications against the fake service.
#include <gtest/gtest.h>

#include <fstream>

#include "base/json/json_object.h"
#include "telemetry_test_util.h"
#include "webclient/models/activity_ad_info.h"
#include "webclient/models/game_banner_info.h"
#include "webclient/models/game_recommend_info.h"
#include "webclient/models/one_more_game_content.h"
#include "webclient/models/pre_online_game_info.h"
#include "webclient/models/upload_file_answer.h"

namespace {

// Drives the client's content calls against a scripted local service and checks both what they
// return and what was sent. A typical test scripts an answer for a path, calls the client, then
// compares the recorded target, body and headers. The fixture's client carries a stored
// credential, member name and version, so tests can tell these from values passed as arguments.
// Calls whose path comes from discovery need Discover to run first; the others use fixed paths.
// The two small models receive the parsed JSON, and one of them also offers the interface that a
// finished upload demands.
class UploadAnswer : public UploadFileAnswer {
 public:
  UploadAnswer() {
    RegisterBasicField("url", &url, false);
    RegisterBasicField("name", &name, false);
    RegisterBasicField("id", &id, false);
  }
  const std::string& FirstText() const override { return url; }
  const std::string& ThirdText() const override { return id; }
  std::string url, name, id;
};

// Holds one text field for calls that fill any JSON model; having no upload interface, it is also
// the model that an upload has to turn down.
class NamedModel : public JsonSerializable {
 public:
  NamedModel() { RegisterBasicField("name", &name, true); }
  std::string name;
};

class ContentTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.setLoginCredential("stored");
    client_.setMemberName("alice");
    client_.setClientVersion("6.1");
  }
  TelemetryService service_;
  HttpInterface client_;
};

// A list that already holds one record ends with 4: the caller's own plus one for each of the
// three entries. The bare 7 still adds a record, and a field of the wrong JSON type stays at its
// default instead of rejecting the entry.
TEST_F(ContentTest, ActivitiesTakeOnlyWellTypedFieldsAndKeepTheCallersList) {
  service_.AnswerTarget(
      "/api/common_bll/v1/operational_activity", 200,
      R"({"activity_list":[{"img_url":"i","expired":1,"act_id":4},{"act_id":"5","img_url":3},7]})");
  std::list<std::unique_ptr<ActivityAdInfo>> list;
  list.push_back(std::make_unique<ActivityAdInfo>());
  ASSERT_TRUE(client_.getActivityAdInfo(&list));
  ASSERT_EQ(4u, list.size());
  auto it = std::next(list.begin());
  EXPECT_EQ("i", (*it)->img_url);
  EXPECT_EQ(1, (*it)->expired);
  EXPECT_EQ(4, (*it)->act_id);
  ++it;
  EXPECT_EQ(0, (*it)->expired);
  EXPECT_EQ(0, (*it)->act_id);
  EXPECT_EQ("", (*it)->img_url);
  // In turn: the list is an object, the list is missing, the text is not JSON, the top level is an
  // array. A new service and client keep the cases apart.
  for (const char* body : {R"({"activity_list":{}})", R"({"other":1})", "no", "[]"}) {
    TelemetryService service;
    HttpInterface client;
    service.AnswerTarget("/api/common_bll/v1/operational_activity", 200, body);
    std::list<std::unique_ptr<ActivityAdInfo>> empty;
    EXPECT_FALSE(client.getActivityAdInfo(&empty)) << body;
    EXPECT_TRUE(empty.empty());
  }
}

// The notice call sends the credential passed to it, while the advertisement call takes none and
// sends the one stored in the client.
TEST_F(ContentTest, NoticesAndAdvertisementsSendTheirCredentials) {
  service_.AnswerTarget("/api/common_bll/v1/operational_notice_detail", 200,
                        R"({"notice_detail":{"notice_title":"T","notice_content":"C"}})");
  service_.AnswerTarget("/api/common_bll/v1/client_advertisements", 200, R"({"name":"ad"})");
  EXPECT_EQ(std::make_pair(std::string("T"), std::string("C")),
            client_.getUserNoticeContent("given", 8));
  auto requests = service_.RequestsTo("/api/common_bll/v1/operational_notice_detail?");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("given", requests[0].Header("Login-Credential"));
  EXPECT_NE(std::string::npos, requests[0].target.find("?record_id=8"));
  NamedModel ad;
  EXPECT_TRUE(client_.getRecommendAdInfo("1,2", &ad));
  EXPECT_EQ("ad", ad.name);
  requests = service_.RequestsTo("/api/common_bll/v1/client_advertisements?");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("stored", requests[0].Header("Login-Credential"));
  // The expected text ends at game_ids=1, so the check does not depend on how the comma in "1,2"
  // is encoded.
  EXPECT_NE(std::string::npos, requests[0].target.find(
                                   "build_version=0&client_type=10&client_version=6.1&game_ids=1"));

  TelemetryService bad;
  HttpInterface other;
  bad.AnswerTarget("/api/common_bll/v1/operational_notice_detail", 200,
                   R"({"notice_detail":{"notice_content":"C"}})");
  // Without a title the content is dropped too: the caller gets a pair of empty strings, not half
  // a notice.
  EXPECT_EQ(std::make_pair(std::string(), std::string()), other.getUserNoticeContent("c", 1));
}

// The body is the same {} in the three cases, so the HTTP status alone decides the result.
TEST_F(ContentTest, GrayUpdateIsTrueOnlyFor200) {
  for (auto [status, expected] : {std::pair<int, bool>{200, true}, {400, false}, {500, false}}) {
    TelemetryService service;
    HttpInterface client;
    service.AnswerTarget("/api/common_bll/v1/pc/version/is_upgrade", status, "{}");
    EXPECT_EQ(expected, client.checkGrayUpdate("c")) << status;
  }
}

// A path without a credential is refused before anything is sent, so the later count of one
// request belongs wholly to the client that has a credential.
TEST_F(ContentTest, PersonalBannedNeedsAPathAndACredential) {
  HttpInterface anonymous;
  service_.Discover(&anonymous, {"127.0.0.1"}, R"("get_personal_banned":"/banned")");
  NamedModel model;
  EXPECT_FALSE(anonymous.GetPersonalBanned(&model));
  EXPECT_TRUE(service_.RequestsTo("/banned").empty());
  service_.Discover(&client_, {"127.0.0.1"}, R"("get_personal_banned":"/banned")");
  service_.AnswerTarget("/banned", 200, R"({"name":"b"})");
  EXPECT_TRUE(client_.GetPersonalBanned(&model));
  EXPECT_EQ("b", model.name);
  auto requests = service_.RequestsTo("/banned");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("/banned?client_type=10&version=6.1&message_type=FLOW", requests[0].target);
  EXPECT_EQ("stored", requests[0].Header("Login-Credential"));
}

class UploadTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The stream is a temporary, so the 7 bytes are flushed and the file is closed before a test
    // reads it.
    std::ofstream(path_, std::ios::binary) << std::string("PK\x03\x04zip", 7);
  }
  // Comes before path_, whose initializer asks it for the folder.
  ScopedTempFolder temp_;
  const std::string path_ = temp_.path().string() + "/content_upload.zip";
};

// An HTTP 500 makes the upload go on to the next host, so the service sees one request per base
// address and the call still ends in false. The empty credential argument falls back to the stored
// one.
TEST_F(UploadTest, FailingHostsAreEachTriedWithTheFileParts) {
  service_.AnswerStatus("localhost", 500, R"({"error_code":1,"error_msg":"busy"})");
  HttpInterface client;
  client.setClientVersion("6.1");
  client.setLoginCredential("stored");
  UploadAnswer answer;
  const bool done = client.UpLoadFile("", path_, 1, &answer);
  auto requests = service_.RequestsTo("/api/common_bll/v1/external/10/log/action/upload");
  ASSERT_EQ(client.getOpenApiBaseUrls().size(), requests.size());
  const RecordedRequest& last = requests.back();
  EXPECT_EQ("POST", last.method);
  EXPECT_EQ("10", last.Header("Client-Type"));
  EXPECT_EQ("6.1", last.Header("version"));
  EXPECT_EQ("stored", last.Header("Login-Credential"));
  EXPECT_TRUE(last.HasHeader("Trace-Id"));
  EXPECT_NE(std::string::npos, last.Header("Content-Type").find("multipart/form-data"));
  EXPECT_NE(std::string::npos, last.body.find("name=\"file\""));
  EXPECT_NE(std::string::npos, last.body.find("application/zip"));
  EXPECT_NE(std::string::npos, last.body.find(std::string("PK\x03\x04zip", 7)));
  EXPECT_FALSE(done);
}

// Type 0 goes to the ticket path and type 1 to the log path. The first answer carries nothing but
// an id, which the model returns from ThirdText, and that is enough although url and name stay
// empty.
TEST_F(UploadTest, DoneOnlyWhenTheTypedAnswerNamesTheFile) {
  service_.AnswerTarget("/api/common_bll/v1/external/sobot_ticket_file", 200, R"({"id":"f1"})");
  UploadAnswer answer;
  EXPECT_TRUE(client_.UpLoadFile("given", path_, 0, &answer));
  const auto uploads = service_.RequestsTo("/api/common_bll/v1/external/sobot");
  ASSERT_FALSE(uploads.empty());
  EXPECT_EQ("given", uploads.back().Header("Login-Credential"));
  // A model without the upload interface never counts as done.
  NamedModel untyped;
  service_.AnswerTarget("/api/common_bll/v1/external/10", 200, R"({"name":"x"})");
  EXPECT_FALSE(client_.UpLoadFile("", path_, 1, &untyped));
  // A 200 answer that is not JSON stops at the first host.
  TelemetryService service;
  HttpInterface client;
  service.AnswerTarget("/api", 200, "not json");
  EXPECT_FALSE(client.UpLoadFile("", path_, 1, &answer));
  // One request, against one per host for a 500, shows that an unreadable 200 is not retried
  // elsewhere.
  EXPECT_EQ(1u, service.RequestsTo("/api/common_bll/v1/external/10").size());
}

// The list type passed picks the overload: GameRecommendInfo pointers go to operation_position,
// GameBannerInfo values to game_detail_operation_position. They differ on an answer without
// records, which is a success with an empty list for the first and a failure for the second.
TEST_F(ContentTest, RecommendationListsAppendRecords) {
  service_.AnswerTarget("/api/common_bll/v1/happy_add_one", 200,
                        R"({"records":[{"id":3},{"id":4}]})");
  service_.AnswerTarget("/api/common_bll/v1/operation_position/-2", 200, "{}");
  service_.AnswerTarget("/api/common_bll/v1/game_detail_operation_position/5", 200,
                        R"({"records":[{"id":1},2,{"id":3}]})");
  std::list<std::unique_ptr<OneMoreGameContent>> games;
  EXPECT_TRUE(client_.getHappyAddOneGames(&games));
  ASSERT_EQ(2u, games.size());
  EXPECT_EQ(4, games.back()->id);
  std::list<std::unique_ptr<GameRecommendInfo>> positions;
  EXPECT_TRUE(client_.getGameRecommendInfo(-2, &positions));
  EXPECT_TRUE(positions.empty());
  std::list<GameBannerInfo> banners;
  EXPECT_TRUE(client_.getGameRecommendInfo(5, &banners));
  // Of the three entries only the first is kept: the bare 2 is not an object, and the valid entry
  // behind it is not taken either.
  ASSERT_EQ(1u, banners.size());
  EXPECT_EQ(1, banners.front().id);

  TelemetryService bad;
  HttpInterface other;
  bad.AnswerTarget("/api/common_bll/v1/happy_add_one", 200, "not json");
  bad.AnswerTarget("/api/common_bll/v1/game_detail_operation_position/5", 200, "{}");
  EXPECT_FALSE(other.getHappyAddOneGames(&games));
  EXPECT_FALSE(other.getGameRecommendInfo(5, &banners));
}

// The rank call puts its parameters in the query, the two reservation calls put them in the body.
// A reservation needs more than HTTP 200: status 0 in the JSON counts as done, status 3 does not.
TEST_F(ContentTest, RankListAndReservationsGoToTheNamedPaths) {
  service_.Discover(&client_, {"127.0.0.1"},
                    R"("get_pregame_rank_list":"/rank","new_save_reserve_game":"/reserve",)"
                    R"("cancel_member_reserve_game":"/cancel")");
  service_.AnswerTarget("/rank", 200, R"({"data":[{"game_id":7}]})");
  service_.AnswerTarget("/reserve", 200, R"({"status":0})");
  service_.AnswerTarget("/cancel", 200, R"({"status":3})");
  std::list<std::unique_ptr<PreOnlineGameInfo>> ranks;
  EXPECT_TRUE(client_.getPregameRankList(&ranks));
  ASSERT_EQ(1u, ranks.size());
  EXPECT_EQ(7, ranks.front()->game_id);
  EXPECT_EQ("/rank?app_type=pc&member_name=alice", service_.RequestsTo("/rank")[0].target);
  EXPECT_TRUE(client_.reserveGame(-4));
  EXPECT_EQ("app_type=pc&member_name=alice&game_id=-4", service_.RequestsTo("/reserve")[0].body);
  EXPECT_FALSE(client_.cancelReserveGame(4));
  EXPECT_EQ("stored", service_.RequestsTo("/cancel")[0].Header("Login-Credential"));
}

// Unencoded, this name would add a second game_id parameter and its # would cut the query short.
// Encoded, the space becomes %20, & becomes %26, = becomes %3D and # becomes %23, so the whole
// text stays one value.
TEST_F(ContentTest, MemberNamesAreEncodedAndAddNoParameters) {
  service_.Discover(&client_, {"127.0.0.1"},
                    R"("get_pregame_rank_list":"/rank","new_save_reserve_game":"/reserve",)"
                    R"("cancel_member_reserve_game":"/cancel")");
  client_.setMemberName("a b&game_id=999#x");
  std::list<std::unique_ptr<PreOnlineGameInfo>> ranks;
  client_.getPregameRankList(&ranks);
  client_.reserveGame(4);
  client_.cancelReserveGame(5);
  const std::string encoded = "member_name=a%20b%26game_id%3D999%23x";
  EXPECT_EQ("/rank?app_type=pc&" + encoded, service_.RequestsTo("/rank").at(0).target);
  EXPECT_EQ("app_type=pc&" + encoded + "&game_id=4", service_.RequestsTo("/reserve").at(0).body);
  EXPECT_EQ("app_type=pc&" + encoded + "&game_id=5", service_.RequestsTo("/cancel").at(0).body);
}

TEST_F(ContentTest, EmptyPathsFailWithoutARequest) {
  service_.Discover(&client_, {"127.0.0.1"}, "");
  // Counted after Discover, so that requests made by discovery itself do not blur the comparison.
  const size_t before = service_.Posts().size();
  std::list<std::unique_ptr<PreOnlineGameInfo>> ranks;
  EXPECT_FALSE(client_.getPregameRankList(&ranks));
  EXPECT_FALSE(client_.reserveGame(1));
  EXPECT_FALSE(client_.cancelReserveGame(1));
  EXPECT_EQ(before, service_.Posts().size());
}

// Extra fields join the fixed ones but cannot replace them: client_type stays PC although the
// caller passes X, while z is added. The body lists the fields in name order.
TEST_F(ContentTest, ApplicationKeepsItsFixedValues) {
  EXPECT_TRUE(client_.submitClientContentInfo("c", "please", {{"client_type", "X"}, {"z", "1"}}));
  auto requests = service_.RequestsTo("/api/common_bll/v1/new_game_apply");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("apply_content=please&client_type=PC&is_allow_tell=1&z=1", requests[0].body);
  EXPECT_EQ("c", requests[0].Header("Login-Credential"));
}

}  // namespace
