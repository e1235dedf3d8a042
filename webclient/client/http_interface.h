// HttpInterface: the web-API client of the game-acceleration service, one object that holds
// the client's identity, credential, callbacks, discovered addresses, paths and report thread.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/thread.h"
#include "webclient/client/api_urls.h"
#include "webclient/client/client_profile.h"
#include "webclient/client/http_request_info.h"
#include "webclient/client/interface_logic_virtual.h"

struct _URL_COMPONENTSA;

class HttpInterface : public CInterfaceLogicVirtual {
 public:
  // A request lambda: performs one exchange for the URL and fills the record's error code,
  // request text and, for HTTP 433, the answer.
  using RequestLambda = std::function<int32_t(const std::string& url, HttpRequestInfo* record)>;

  HttpInterface();
  ~HttpInterface() override;
  HttpInterface(const HttpInterface&) = delete;
  HttpInterface& operator=(const HttpInterface&) = delete;

  ApiUrls getInterfaceDomain(int32_t* code) override;
  int64_t getServerTime() override;
  int32_t getLoginStatus2(const std::string& credential, LoginStatus* record) override;
  LoginStatus getLoginStatus(const std::string& header_line) override;
  bool getMemberLevel(const std::string& member_name, const std::string& credential, int32_t* level,
                      std::string* level_text) override;
  bool getGameAcctDetail(int32_t game_id, int32_t unused, std::string* answer,
                         int32_t* code) override;
  bool getGameListSummary(int32_t mode, std::string* answer) override;
  bool getSearchResult(const std::string& keyword, std::list<int32_t>* game_ids) override;
  std::vector<NodeServerInfo> getNodeSeverList(int32_t game_id, int32_t main_game_id,
                                               const std::string& node_ip,
                                               const std::string& mode_name, int32_t client_type,
                                               int32_t* status, std::string* message) override;
  std::multimap<std::string, NodeServerInfo> getAllZoneNodes(int32_t game_id, int32_t unused,
                                                             const std::string& node_ip,
                                                             int32_t* status,
                                                             std::string* message) override;
  std::vector<ClientNoticeInfo> getClientNotice() override;
  std::string& getSmartRouteTable(std::string& table, int32_t& count) override;
  int32_t getSMSVerifcation(const char* header_text, const char* body) override;
  int32_t sendSMS(const std::string& header_text, const std::string& unused) override;
  std::string memberLogin() override;
  int32_t get_recharge_attention(bool force, std::string* expire_time) override;
  std::vector<PayTimeRecord> getPayTimeInfo() override;
  std::vector<PlatInfo> getPlatInfo() override;
  UserLocation getUserLocation() override;
  bool getProcessBlackList(const std::string& version, std::string* version_out,
                           std::vector<std::wstring>* lines) override;
  int32_t getGameZoneDivert(int32_t game_id, int32_t client_type, const std::string& conf_version,
                            const std::string& split_flow_flag, std::string* split_flow,
                            std::string* conf_version_out,
                            std::map<std::string, std::string>* geo_sites) override;
  bool parseDivertInfo(const std::string& encrypted, JsonSerializable* model) override;
  bool decryptDivertInfo(const std::string& encrypted, std::string* plain) override;
  int32_t DownLoadSpeedTest(const std::string& node_ip, const std::string& url) override;
  bool getCn2Node(uint32_t game_id, int32_t client_type, const std::string& operator_name,
                  const std::string& province, JsonSerializable* model) override;
  bool GetSupportModes(std::vector<std::pair<std::string, int32_t>>* modes,
                       int32_t client_type) override;
  bool getThirdDelay(const std::wstring& node_ip, std::map<std::string, int32_t>* delays) override;
  std::string getNodeServerInfoDetail(const std::string& flag, int32_t sid,
                                      const std::string& sip) override;
  bool getGameScanInfo(JsonSerializable* model) override;
  std::pair<std::string, std::string> getNoticeContent(int32_t notice_id) override;
  void requestUrl(const std::string& url, std::string* answer) override;
  void submitAccQualityInformation(AccQualityInfo* info) override;
  void submitClientCrashInfo(ClientCrashInfo info) override;
  void submitApiCallInfo(HttpRequestInfo* info) override;
  bool submitScoreInfoToServer(ScoreInfo info) override;
  void submitTryAccInformation(TryAccInfo* info) override;
  void submitNetDelayWarningInfo(NetDelayWarningInfo* info) override;
  void submitClientIpStatInfo(ClientIpStatInfo* info) override;
  void submitClientIpStatInfo(ClientDnsInfo* info) override;
  void submitLoginInfo(const std::string& member_name) override;
  bool submitActionEvent(std::list<ActionEventInfo>* events) override;
  void submitMQTTMessageInfo(JsonSerializable& message) override;
  void submitAppStartUpInfo(AppStartUpInfo info) override;
  void Easysubmitjson(const std::string& path, std::shared_ptr<cr_base::Value> value,
                      EasySubmitCallback* completion) override;
  int32_t requestApi(const std::string& path, const ParamMap& params, const HeaderMap& headers,
                     int32_t method, bool through_gateway, bool gateway_list,
                     std::string* answer) override;
  std::string getUpgradeInfoUrl() override;
  int64_t getCurrentTimeMs() override;
  void setMemberName(const char* name) override;
  void setLoginCredential(const char* credential) override;
  void setUnauthorizedCallback(UnauthorizedCallback callback) override;
  void setRealNameAuthCallback(RealNameAuthCallback callback) override;
  void setUserType(int32_t user_type) override;
  void setDataPath(const std::string& path, bool run_as_admin) override;
  void setOsInfo(const char* os) override;
  void setMacAddress(const char* mac, std::string device_note) override;
  void setCpuInfo(const std::string& cpu) override;
  void setClientVersion(const char* version) override;
  void setBuildNumber(int32_t build) override;
  void setClientChannel(const std::string& channel) override;
  void setCpuCount(int32_t count) override;
  void setReportClientType(int32_t client_type) override;
  void setSpeedModeNames(const std::map<int32_t, std::wstring>& names) override;
  bool startReportThread() override;
  bool registerAccount(const std::string& mobile, const std::string& password,
                       const std::string& sms_code, const std::string& referral_code,
                       LoginStatus* record, std::string* error) override;
  bool sendRegisterSms(const std::string& mobile, std::string* error) override;
  bool getRecommendAdInfo(const std::string& game_ids, JsonSerializable* model) override;
  bool getActivityAdInfo(std::list<std::unique_ptr<ActivityAdInfo>>* list) override;
  bool getUserNoticeInfoes(const std::string& credential, JsonSerializable* model) override;
  std::pair<std::string, std::string> getUserNoticeContent(const std::string& credential,
                                                           int32_t record_id) override;
  bool GetPersonalBanned(JsonSerializable* model) override;
  bool checkGrayUpdate(const std::string& credential) override;
  bool UpLoadFile(const std::string& credential, const std::string& file_path, int32_t kind,
                  JsonSerializable* model) override;
  bool getMorvikPassWord(const std::string& credential, const std::string& member_id,
                         std::string* password, int32_t* code) override;
  bool getUserExpandInfo(const std::string& credential, const std::string& member_id,
                         JsonSerializable* model) override;
  bool getUserReward(const std::string& credential, const std::string& path, int32_t* amount,
                     const std::string& token_suffix) override;
  bool getGameTips(int32_t game_id, JsonSerializable* model) override;
  bool getGameTips(int32_t game_id, std::string* notice) override;
  bool GetGameCommentTag(int32_t game_id, JsonSerializable* model) override;
  bool getHappyAddOneGames(std::list<std::unique_ptr<OneMoreGameContent>>* list) override;
  bool getGameRecommendInfo(int32_t position_id,
                            std::list<std::unique_ptr<GameRecommendInfo>>* list) override;
  bool getGameRecommendInfo(int32_t game_id, std::list<GameBannerInfo>* list) override;
  bool getGameAlterInfo(int32_t game_id, const std::string& area_server_id,
                        const std::string& credential, json::Object* model,
                        bool pop_window) override;
  bool GetConfig(json::Object* model) override;
  bool GetHostDelList(JsonSerializable* model) override;
  int32_t checkRealName(int32_t game_id, JsonSerializable* model) override;
  int32_t notifyTargetPopup(int32_t game_id, std::string* answer) override;
  int32_t postWithCredential(std::string path, const ParamMap& params,
                             std::string* answer) override;
  int32_t getWithCredential(std::string path, const ParamMap& params, std::string* answer) override;
  bool getPregameRankList(std::list<std::unique_ptr<PreOnlineGameInfo>>* list) override;
  bool reserveGame(int32_t game_id) override;
  bool cancelReserveGame(int32_t game_id) override;
  bool submitClientContentInfo(const std::string& credential, const std::string& content,
                               const ParamMap& extra) override;
  void forceOffline() override;
  std::string getWebBaseUrl() override;
  std::string getPcWebBaseUrl() override;
  std::vector<std::string> getOpenApiBaseUrls() override;
  void release() override;
  int32_t sendRequest(const std::vector<std::string>& base_urls, const std::string& path,
                      const ParamMap& params, const HeaderMap& headers, int32_t method,
                      bool through_gateway, bool unused, std::string* answer) override;
  int32_t postJson(const std::string& path, const std::string& json_text, HeaderMap headers,
                   bool through_gateway, bool gateway_list) override;
  std::string getPcAppFrontBaseUrl() override;

  // "Login-Credential: " and the credential, taken under the credential lock; empty while no
  // credential was ever set.
  std::string GetCredentialHeader() const;
  std::string GetLoginCredential() const;
  std::string GetLastCredentialHeader() const;
  std::string GetMemberName() const;
  std::string GetNetworkingWay() const;
  void SetNetworkingWay(const std::string& way);
  // A copy of the discovered record.
  ApiUrls GetApiUrls() const;
  // Runs discovery when the record has no servers yet.
  void EnsureDiscovered();
  // Puts the server first in the discovered list, the others keeping their order.
  void MoveServerToFront(const std::string& server);
  // The location that the last user-location query left, and its operator text.
  UserLocation GetLastUserLocation() const;
  std::string GetLocationText() const;

  // One exchange with the transport.
  enum class TransportKind { kGet, kPost, kPut, kDelete, kPostJson, kUploadZip };
  // The header lines of an exchange, each a name, a colon and a value; empty ones are skipped.
  using HeaderLines = std::vector<std::string>;
  // Whom an exchange is for: the service only, or any host the caller names.
  enum class Destination { kService, kAnyHost };
  struct Exchange {
    Exchange(TransportKind kind, std::string url, HeaderLines header_lines = {},
             std::string body = std::string(), Destination destination = Destination::kService)
        : kind(kind),
          url(std::move(url)),
          header_lines(std::move(header_lines)),
          body(std::move(body)),
          destination(destination) {}

    TransportKind kind;
    std::string url;           // final: path and query included
    HeaderLines header_lines;  // may carry the credential and the gateway signature
    std::string body;          // the form or JSON body, or the file of an upload
    Destination destination;
  };
  // The code of an exchange refused before anything was sent (libcurl's "URL using bad/illegal
  // format").
  static constexpr int32_t kRefusedCode = 3;

  // Whether the credential and the gateway signature may go to the URL: https (or, while the
  // test environment is switched on, http to a test host) to the host and port of one of the
  // service's hosts, configured or discovered, with no user information, and a path that
  // starts with "/" (a URL without one is refused) and holds no "@", "\\" or "//".
  bool IsServiceUrl(const std::string& url) const;
  // The one road of every request of the client to the transport, so that no request can carry
  // the credential or the signature past IsServiceUrl. A URL with user information is refused,
  // and so is a header line holding a control character (a CR or LF in a value would start a
  // line of its own); an exchange for the service is refused unless IsServiceUrl; one for any
  // host goes without its header lines, certificate path and cookie jar where the URL is not
  // the service's. A refused exchange sends nothing, logs a line and gives kRefusedCode with a
  // refusal text.
  int32_t Send(const Exchange& exchange, std::string* response);

  // Hands the record to the report thread, or drops it while that thread does not run.
  void reportData(HttpRequestInfo* record);
  // Queues the task on the report thread, posted from `function_name`; false, the task dropped,
  // while that thread does not run.
  bool PostReportTask(const char* function_name, std::function<void()> task);
  // Tries "https://" + server + path on each discovered server until one answers 200.
  bool RunNamedRequest(const std::string& name, const std::string& path, RequestLambda request);
  // Synchronises the server clock with the time service once.
  void getNtpTime();
  // Runs the callbacks of HTTP 401 (with a credential set) and of a parsable HTTP 433 body.
  void RunUnauthorizedCallback();
  void RunRealNameAuthCallback(const std::string& body);

  // A snapshot of the settings: setters swap in a changed copy, so a reader keeps a whole one.
  std::shared_ptr<const ClientProfile> Profile() const;
  std::string device_id() const { return Profile()->device_id; }
  std::string certificate_path() const { return Profile()->certificate_path; }
  int32_t client_type() const { return client_type_; }
  std::string client_version() const { return Profile()->client_version; }
  std::string full_version() const { return Profile()->full_version; }
  std::string mac_text() const { return Profile()->mac; }
  std::string os_text() const { return Profile()->os; }
  std::string cpu_text() const { return Profile()->cpu; }
  int32_t build_number() const { return Profile()->build_number; }
  int32_t cpu_count() const { return Profile()->cpu_count; }
  int32_t user_type() const { return Profile()->user_type; }
  int32_t report_client_type() const { return Profile()->report_client_type; }
  bool run_as_admin() const { return Profile()->run_as_admin; }
  std::string client_channel() const { return Profile()->client_channel; }
  std::string data_path() const { return Profile()->data_path; }
  std::map<int32_t, std::string> speed_mode_names() const { return Profile()->speed_mode_names; }
  bool report_thread_running() const { return report_thread_.IsRunning(); }
  // The node IP, start time and last text of the latest try-acceleration report.
  void SetTryAccTexts(std::string node_ip, std::string start_time, std::string last_text);
  std::vector<std::string> TryAccTexts() const;

 private:
  // Replaces the record under its lock.
  void StoreApiUrls(ApiUrls record);

  // Replaces the settings snapshot by a copy that `change` edits, under the profile lock.
  void ChangeProfile(const std::function<void(ClientProfile*)>& change);

  ApiUrls api_urls_;
  mutable std::mutex api_urls_lock_;
  std::string member_name_;
  std::string login_credential_;
  std::string credential_header_;
  std::string last_credential_header_;
  mutable std::mutex credential_lock_;
  std::shared_ptr<const ClientProfile> profile_ = std::make_shared<const ClientProfile>();
  mutable std::mutex profile_lock_;
  cr_base::Lock discovery_lock_;
  const int32_t client_type_ = 10;
  cr_base::Thread report_thread_{"LogicLibDataReportThread"};
  mutable std::mutex member_name_lock_;
  std::string networking_way_ = "broadband";
  mutable std::mutex networking_way_lock_;
  cr_base::Lock server_time_lock_;
  std::vector<std::string> try_acc_texts_{3};
  mutable std::mutex try_acc_texts_lock_;
  UserLocation last_user_location_;
  std::string location_text_;
  mutable std::mutex user_location_lock_;
  // InternetCrackUrlA when WinINet was loaded at construction.
  int (*url_splitter_)(const char*, uint32_t, uint32_t, _URL_COMPONENTSA*) = nullptr;
};

// Lowercase hexadecimal MD5 of the text's bytes.
std::string Md5Hex(const std::string& text);
