// CInterfaceLogicVirtual: the abstract interface of the web-API client's 100 operations, in the
// order of its operation table.
#pragma once

#include <stdint.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "webclient/client/api_urls.h"
#include "webclient/models/app_start_up_info.h"
#include "webclient/models/client_crash_info.h"
#include "webclient/models/client_notice_info.h"
#include "webclient/models/login_status.h"
#include "webclient/models/node_server_info.h"
#include "webclient/models/pay_time_record.h"
#include "webclient/models/plat_info.h"
#include "webclient/models/real_auth_msg.h"
#include "webclient/models/score_info.h"
#include "webclient/models/user_location.h"
#include "webclient/signing/gateway_signing.h"

namespace cr_base {
// Declaring Value is enough here, because std::shared_ptr may name an incomplete type; code that
// creates the object or reads it needs its full definition.
class Value;
}
namespace json {
class Object;
}
class JsonSerializable;
// The struct or class keyword should match the definition of each type: Microsoft's compiler
// encodes it in decorated names, so a mismatch can end in an unresolved symbol at link time.
struct HttpRequestInfo;
struct AccQualityInfo;
struct TryAccInfo;
struct NetDelayWarningInfo;
struct ClientIpStatInfo;
struct ClientDnsInfo;
// These types appear behind pointers, directly or as elements of a list passed by pointer, so this
// header compiles without their definitions. A caller that builds such a list, or destroys its
// unique_ptr elements, must include the full type.
struct ActionEventInfo;
class EasySubmitCallback;
struct ActivityAdInfo;
class OneMoreGameContent;
class GameRecommendInfo;
class GameBannerInfo;
class PreOnlineGameInfo;

// Forms the contract between callers and an implementation of the web operations: it holds no
// state, and a derived class must define each pure virtual operation before it can be
// instantiated. Results come back as return values or through out arguments, with a bool or an
// integer code where an outcome is reported. The trailing numbers are positions counted from 0 in
// declaration order, overloads included, so the two submitClientIpStatInfo operations take 37 and
// 38. An operation inserted midway shifts every later position, and the numbers after it must
// follow.
class CInterfaceLogicVirtual {
 public:
  using UnauthorizedCallback = std::function<void()>;
  using RealNameAuthCallback = std::function<void(REAL_AUTH_MSG)>;

  virtual ApiUrls getInterfaceDomain(int32_t* code) = 0;  // 0
  virtual int64_t getServerTime() = 0;                    // 1
  virtual int32_t getLoginStatus2(const std::string& credential, LoginStatus* record) = 0;
  virtual LoginStatus getLoginStatus(const std::string& header_line) = 0;  // 3
  virtual bool getMemberLevel(const std::string& member_name, const std::string& credential,
                              int32_t* level, std::string* level_text) = 0;
  virtual bool getGameAcctDetail(int32_t game_id, int32_t unused, std::string* answer,
                                 int32_t* code) = 0;  // 5
  virtual bool getGameListSummary(int32_t mode, std::string* answer) = 0;
  virtual bool getSearchResult(const std::string& keyword, std::list<int32_t>* game_ids) = 0;
  // The nodes are the return value while status and message come back separately, so read an empty
  // vector together with them.
  virtual std::vector<NodeServerInfo> getNodeSeverList(int32_t game_id, int32_t main_game_id,
                                                       const std::string& node_ip,
                                                       const std::string& mode_name,
                                                       int32_t client_type, int32_t* status,
                                                       std::string* message) = 0;  // 8
  // A multimap may hold several nodes under one key; walk equal_range for a key, since find yields
  // a single entry.
  virtual std::multimap<std::string, NodeServerInfo> getAllZoneNodes(int32_t game_id,
                                                                     int32_t unused,
                                                                     const std::string& node_ip,
                                                                     int32_t* status,
                                                                     std::string* message) = 0;
  virtual std::vector<ClientNoticeInfo> getClientNotice() = 0;  // 10
  virtual std::string& getSmartRouteTable(std::string& table, int32_t& count) = 0;
  virtual int32_t getSMSVerifcation(const char* header_text, const char* body) = 0;
  virtual int32_t sendSMS(const std::string& header_text, const std::string& unused) = 0;
  virtual std::string memberLogin() = 0;
  virtual int32_t get_recharge_attention(bool force, std::string* expire_time) = 0;  // 15
  virtual std::vector<PayTimeRecord> getPayTimeInfo() = 0;
  virtual std::vector<PlatInfo> getPlatInfo() = 0;
  virtual UserLocation getUserLocation() = 0;
  virtual bool getProcessBlackList(const std::string& version, std::string* version_out,
                                   std::vector<std::wstring>* lines) = 0;
  virtual int32_t getGameZoneDivert(int32_t game_id, int32_t client_type,
                                    const std::string& conf_version,
                                    const std::string& split_flow_flag, std::string* split_flow,
                                    std::string* conf_version_out,
                                    std::map<std::string, std::string>* geo_sites) = 0;  // 20
  virtual bool parseDivertInfo(const std::string& encrypted, JsonSerializable* model) = 0;
  virtual bool decryptDivertInfo(const std::string& encrypted, std::string* plain) = 0;
  virtual int32_t DownLoadSpeedTest(const std::string& node_ip, const std::string& url) = 0;
  // game_id is unsigned here but signed in the other operations, so a negative id converts
  // silently: -1 arrives as 4294967295.
  virtual bool getCn2Node(uint32_t game_id, int32_t client_type, const std::string& operator_name,
                          const std::string& province, JsonSerializable* model) = 0;
  // The output comes before client_type, the reverse of the usual order in this interface.
  virtual bool GetSupportModes(std::vector<std::pair<std::string, int32_t>>* modes,
                               int32_t client_type) = 0;  // 25
  // The address is wide text here, whereas getNodeSeverList and DownLoadSpeedTest take it as
  // narrow text, so a caller holding one form must convert it.
  virtual bool getThirdDelay(const std::wstring& node_ip,
                             std::map<std::string, int32_t>* delays) = 0;
  virtual std::string getNodeServerInfoDetail(const std::string& flag, int32_t sid,
                                              const std::string& sip) = 0;
  virtual bool getGameScanInfo(JsonSerializable* model) = 0;
  virtual std::pair<std::string, std::string> getNoticeContent(int32_t notice_id) = 0;
  virtual void requestUrl(const std::string& url, std::string* answer) = 0;  // 30
  // HttpInterface's body is empty: info is neither read nor freed, so ownership stays with the
  // caller, and the void result gives no sign that nothing was sent.
  virtual void submitAccQualityInformation(AccQualityInfo* info) = 0;
  virtual void submitClientCrashInfo(ClientCrashInfo info) = 0;
  // The record can carry query and body text, so it should go through RedactRequestRecord before
  // its contents reach a report or a log line. HttpInterface's version leaves the record
  // untouched.
  virtual void submitApiCallInfo(HttpRequestInfo* info) = 0;
  virtual bool submitScoreInfoToServer(ScoreInfo info) = 0;
  virtual void submitTryAccInformation(TryAccInfo* info) = 0;  // 35
  virtual void submitNetDelayWarningInfo(NetDelayWarningInfo* info) = 0;
  virtual void submitClientIpStatInfo(ClientIpStatInfo* info) = 0;
  // The two overloads differ only in pointer type, so a bare nullptr argument is ambiguous and
  // does not compile.
  virtual void submitClientIpStatInfo(ClientDnsInfo* info) = 0;
  virtual void submitLoginInfo(const std::string& member_name) = 0;
  virtual bool submitActionEvent(std::list<ActionEventInfo>* events) = 0;  // 40
  virtual void submitMQTTMessageInfo(JsonSerializable& message) = 0;
  virtual void submitAppStartUpInfo(AppStartUpInfo info) = 0;
  // HttpInterface returns at once without invoking completion, so a caller must not block on the
  // callback or rely on it to release anything.
  virtual void Easysubmitjson(const std::string& path, std::shared_ptr<cr_base::Value> value,
                              EasySubmitCallback* completion) = 0;
  // method is a plain integer followed by two bools, and integers and bools convert to each other,
  // so swapped arguments still compile. Check the order at each call.
  virtual int32_t requestApi(const std::string& path, const ParamMap& params,
                             const HeaderMap& headers, int32_t method, bool through_gateway,
                             bool gateway_list, std::string* answer) = 0;
  // HttpInterface returns an empty string, so test for empty before using the result as an
  // address.
  virtual std::string getUpgradeInfoUrl() = 0;  // 45
  virtual int64_t getCurrentTimeMs() = 0;
  virtual void setMemberName(const char* name) = 0;
  virtual void setLoginCredential(const char* credential) = 0;
  // std::function stores its own copy of the callable, but whatever that callable captures by
  // reference or raw pointer must outlive the last call made through it.
  virtual void setUnauthorizedCallback(UnauthorizedCallback callback) = 0;
  virtual void setRealNameAuthCallback(RealNameAuthCallback callback) = 0;  // 50
  virtual void setUserType(int32_t user_type) = 0;
  virtual void setDataPath(const std::string& path, bool run_as_admin) = 0;
  virtual void setOsInfo(const char* os) = 0;
  virtual void setMacAddress(const char* mac, std::string device_note) = 0;
  virtual void setCpuInfo(const std::string& cpu) = 0;  // 55
  virtual void setClientVersion(const char* version) = 0;
  virtual void setBuildNumber(int32_t build) = 0;
  virtual void setClientChannel(const std::string& channel) = 0;
  virtual void setCpuCount(int32_t count) = 0;
  virtual void setReportClientType(int32_t client_type) = 0;  // 60
  virtual void setSpeedModeNames(const std::map<int32_t, std::wstring>& names) = 0;
  virtual bool startReportThread() = 0;
  virtual bool registerAccount(const std::string& mobile, const std::string& password,
                               const std::string& sms_code, const std::string& referral_code,
                               LoginStatus* record, std::string* error) = 0;
  virtual bool sendRegisterSms(const std::string& mobile, std::string* error) = 0;
  // From HttpInterface, false means the model was not touched; it keeps whatever it held before
  // the call, so do not read it as a fresh answer.
  virtual bool getRecommendAdInfo(const std::string& game_ids, JsonSerializable* model) = 0;
  // Elements are owned through unique_ptr, so clearing or destroying the list frees them; move an
  // element out to keep it longer.
  virtual bool getActivityAdInfo(std::list<std::unique_ptr<ActivityAdInfo>>* list) = 0;
  virtual bool getUserNoticeInfoes(const std::string& credential, JsonSerializable* model) = 0;
  // HttpInterface returns a pair of empty strings, and with no separate outcome value that
  // emptiness is the only sign of failure.
  virtual std::pair<std::string, std::string> getUserNoticeContent(const std::string& credential,
                                                                   int32_t record_id) = 0;
  virtual bool GetPersonalBanned(JsonSerializable* model) = 0;
  virtual bool checkGrayUpdate(const std::string& credential) = 0;  // 70
  virtual bool UpLoadFile(const std::string& credential, const std::string& file_path, int32_t kind,
                          JsonSerializable* model) = 0;
  virtual bool getMorvikPassWord(const std::string& credential, const std::string& member_id,
                                 std::string* password, int32_t* code) = 0;
  virtual bool getUserExpandInfo(const std::string& credential, const std::string& member_id,
                                 JsonSerializable* model) = 0;
  virtual bool getUserReward(const std::string& credential, const std::string& path,
                             int32_t* amount, const std::string& token_suffix) = 0;
  virtual bool getGameTips(int32_t game_id, JsonSerializable* model) = 0;  // 75
  // The second argument alone selects the overload: a JsonSerializable pointer picks the one
  // above, a std::string pointer this one.
  virtual bool getGameTips(int32_t game_id, std::string* notice) = 0;
  virtual bool GetGameCommentTag(int32_t game_id, JsonSerializable* model) = 0;
  virtual bool getHappyAddOneGames(std::list<std::unique_ptr<OneMoreGameContent>>* list) = 0;
  virtual bool getGameRecommendInfo(int32_t position_id,
                                    std::list<std::unique_ptr<GameRecommendInfo>>* list) = 0;
  // The first argument is a game id here and a position id in the overload above, yet both are
  // int32_t. The compiler chooses by list type alone, so passing the wrong kind of id goes
  // unnoticed. This list also stores its elements by value instead of through unique_ptr.
  virtual bool getGameRecommendInfo(int32_t game_id, std::list<GameBannerInfo>* list) = 0;  // 80
  virtual bool getGameAlterInfo(int32_t game_id, const std::string& area_server_id,
                                const std::string& credential, json::Object* model,
                                bool pop_window) = 0;
  virtual bool GetConfig(json::Object* model) = 0;
  virtual bool GetHostDelList(JsonSerializable* model) = 0;
  // HttpInterface returns 0 with the model untouched. No HTTP status is 0, so a check for 200
  // treats this as failure, whereas a check for zero as success would misread it.
  virtual int32_t checkRealName(int32_t game_id, JsonSerializable* model) = 0;
  virtual int32_t notifyTargetPopup(int32_t game_id, std::string* answer) = 0;  // 85
  // path is taken by value, so an implementation may alter its copy without affecting the caller.
  // HttpInterface returns 0 and leaves answer as it was.
  virtual int32_t postWithCredential(std::string path, const ParamMap& params,
                                     std::string* answer) = 0;
  virtual int32_t getWithCredential(std::string path, const ParamMap& params,
                                    std::string* answer) = 0;
  virtual bool getPregameRankList(std::list<std::unique_ptr<PreOnlineGameInfo>>* list) = 0;
  virtual bool reserveGame(int32_t game_id) = 0;
  // HttpInterface returns false here and from reserveGame without acting, so false tells nothing
  // about whether a reservation exists.
  virtual bool cancelReserveGame(int32_t game_id) = 0;  // 90
  virtual bool submitClientContentInfo(const std::string& credential, const std::string& content,
                                       const ParamMap& extra) = 0;
  virtual void forceOffline() = 0;
  virtual std::string getWebBaseUrl() = 0;
  virtual std::string getPcWebBaseUrl() = 0;
  virtual std::vector<std::string> getOpenApiBaseUrls() = 0;  // 95
  virtual void release() = 0;
  // Unlike requestApi, the caller supplies the base URLs here, ahead of the path.
  virtual int32_t sendRequest(const std::vector<std::string>& base_urls, const std::string& path,
                              const ParamMap& params, const HeaderMap& headers, int32_t method,
                              bool through_gateway, bool unused, std::string* answer) = 0;
  // There is no answer argument, so the integer result is all the caller gets back. headers is a
  // copy, and additions made by an implementation stay invisible to the caller.
  virtual int32_t postJson(const std::string& path, const std::string& json_text, HeaderMap headers,
                           bool through_gateway, bool gateway_list) = 0;
  virtual std::string getPcAppFrontBaseUrl() = 0;  // 99

  // Declared after the last operation, the destructor leaves positions 0 to 99 unchanged. Being
  // virtual, it lets deletion through a base pointer run the derived destructor.
  virtual ~CInterfaceLogicVirtual() = default;
};
