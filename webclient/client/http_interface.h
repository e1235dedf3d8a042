// HttpInterface: the web-API client of the game-acceleration service, one object that holds
// the client's identity, credential, callbacks, discovered addresses, paths and report thread.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/thread.h"
#include "webclient/client/api_urls.h"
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
  // Whether the client's own credential may go to the URL: https to one of the service's hosts
  // (configured or discovered), or a test host while the test environment is switched on.
  bool IsServiceUrl(const std::string& url) const;
  // The credential header line for that URL: empty unless IsServiceUrl.
  std::string CredentialHeaderFor(const std::string& url) const;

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

  const std::string& device_id() const { return device_id_; }
  const std::string& certificate_path() const { return certificate_path_; }
  int32_t client_type() const { return client_type_; }
  std::string client_version() const { return client_version_; }
  std::string full_version() const { return full_version_; }
  std::string mac_text() const { return mac_; }
  std::string os_text() const { return os_; }
  std::string cpu_text() const { return cpu_; }
  int32_t build_number() const { return build_number_; }
  int32_t cpu_count() const { return cpu_count_; }
  int32_t user_type() const { return user_type_; }
  int32_t report_client_type() const { return report_client_type_; }
  bool run_as_admin() const { return run_as_admin_; }
  const std::string& client_channel() const { return client_channel_; }
  const std::string& data_path() const { return data_path_; }
  const std::map<int32_t, std::string>& speed_mode_names() const { return speed_mode_names_; }
  bool report_thread_running() const { return report_thread_.IsRunning(); }
  // The node IP, start time and last text of the latest try-acceleration report.
  void SetTryAccTexts(std::string node_ip, std::string start_time, std::string last_text);
  std::vector<std::string> TryAccTexts() const;

 private:
  // Replaces the record under its lock.
  void StoreApiUrls(ApiUrls record);

  ApiUrls api_urls_;
  mutable std::mutex api_urls_lock_;
  std::string member_name_;
  std::string login_credential_;
  std::string credential_header_;
  std::string last_credential_header_;
  mutable std::mutex credential_lock_;
  UnauthorizedCallback unauthorized_callback_;
  RealNameAuthCallback real_name_auth_callback_;
  std::string client_version_ = "5.1.0";
  int32_t build_number_ = 0;
  std::string cpu_ = "unknown";
  std::string os_ = "unknown";
  std::string mac_ = "ARBBCCRDEEFF";
  std::string full_version_ = "5.1.0.0";
  cr_base::Lock discovery_lock_;
  int32_t cpu_count_ = 0;
  std::string device_id_;
  std::string client_channel_;
  std::string data_path_;
  std::string certificate_path_;
  std::string device_note_;
  int32_t client_type_ = 10;
  cr_base::Thread report_thread_{"LogicLibDataReportThread"};
  mutable std::mutex member_name_lock_;
  std::string networking_way_ = "broadband";
  mutable std::mutex networking_way_lock_;
  int32_t user_type_ = 0;
  int32_t report_client_type_ = 10;
  bool run_as_admin_ = false;
  std::map<int32_t, std::string> speed_mode_names_;
  cr_base::Lock server_time_lock_;
  std::vector<std::string> try_acc_texts_{3};
  mutable std::mutex try_acc_texts_lock_;
  UserLocation last_user_location_;
  std::string location_text_;
  mutable std::mutex user_location_lock_;
  // InternetCrackUrlA when WinINet was loaded at construction.
  int (*url_splitter_)(const char*, uint32_t, uint32_t, _URL_COMPONENTSA*) = nullptr;
};

// The form or JSON text with the values of secret fields (passwords, SMS and validation codes,
// mobile numbers, credentials, tokens) replaced by "***".
std::string RedactReportText(const std::string& form_text);

// Lowercase hexadecimal MD5 of the text's bytes.
std::string Md5Hex(const std::string& text);
