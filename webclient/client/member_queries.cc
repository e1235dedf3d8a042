// HttpInterface: the login status, the member's level and account detail, the member login, the
// recharge reminder and the paid-time history.
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include "webclient/client/answer_readers.h"
#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/query_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/member_level_info.h"
#include "webclient/transport/http_transport.h"

namespace {

// Asks the service about the member and turns its JSON answers into records, texts and codes. The
// login status runs its own loop over the discovered servers, timing each attempt and moving the
// server that answered to the front of the client's list. Level and account detail go through
// GatewayRequester, the member login is a single Send, and the recharge reminder and paid-time
// history use RunNamedRequest, which tries the servers in turn. Request paths come from the
// discovered URLs, so discovery has to precede reading them. The reminder's clock is shared
// process-wide.
constexpr char kFormType[] = "application/x-www-form-urlencoded";
constexpr int64_t kSlowLoginMs = 200;
// Both codes travel in the same return value as the answer's need_remind, so a caller must test
// for 100 and 101 before reading the result as that value.
constexpr int32_t kRechargeFailed = 100;
constexpr int32_t kRechargeThrottled = 101;

// The monotonic time of the last recharge-reminder request, in nanoseconds; 0 before the first
// call. Shared by every client of the process.
std::atomic<int64_t> g_last_recharge_request{0};

// The steady clock keeps the one-minute interval right when the wall clock is changed. Its values
// compare only with each other and are not dates.
int64_t MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Rotates the one element to the front and shifts those before it by one, so the rest keep their
// order: with A, B, C and server C the list becomes C, A, B. A server no longer in the list
// changes nothing. The lock covers search and rotation together, since the iterator must stay
// valid between them.
void HttpInterface::MoveServerToFront(const std::string& server) {
  std::lock_guard<std::mutex> hold(api_urls_lock_);
  std::vector<std::string>& servers = api_urls_.server_urls;
  auto found = std::find(servers.begin(), servers.end(), server);
  if (found != servers.end()) std::rotate(servers.begin(), found, found + 1);
}

LoginStatus HttpInterface::getLoginStatus(const std::string& header_line) {
  LoginStatus record;
  int32_t code = 0;
  if (!GetApiUrls().discovered()) getInterfaceDomain(&code);
  int32_t status = -1;
  // A local copy, taken after discovery, keeps the loop on one fixed list even if another call
  // reorders the shared one meanwhile.
  const ApiUrls urls = GetApiUrls();
  const std::string body =
      "mac=" + PercentEncode(mac_text()) + "&" + VersionQuery(client_type_, client_version());
  std::string error;
  std::string answer;
  std::string answering_server;
  // 200 and 401 end the loop; another code is reported and the next server is tried. After the
  // loop, code holds the last attempt's result, which the checks below rely on.
  for (const std::string& server : urls.server_urls) {
    const auto started = std::chrono::steady_clock::now();
    code = Send({TransportKind::kPost, "https://" + server + urls.login,
                 SplitHeaderBlock(header_line), body},
                &answer);
    const int32_t elapsed = ElapsedMilliseconds(started);
    if (elapsed > kSlowLoginMs) {
      WEBCLIENT_LOG_WARN("login interface take time above 200ms, time is: %d", elapsed);
    }
    // Captures by reference, so it must run within the same iteration, while code, elapsed and
    // server still belong to this attempt.
    auto report = [&](int32_t error_code) {
      auto* info = new HttpRequestInfo;
      info->http_code = code;
      info->response_time = elapsed;
      info->error_code = error_code;
      info->request_url = urls.login;
      info->server_url = server;
      info->request_param = body;
      reportData(info);
    };
    if (code == 200) {
      answering_server = server;
      int32_t answered_status = 0;
      // A 200 answer is reported with the status from its body rather than the HTTP code, and not
      // at all when that status can't be read.
      if (ReadResponseStatus(answer, &answered_status)) report(answered_status);
      break;
    }
    if (code == 401) break;
    report(code);
  }
  if (urls.server_urls.empty()) {
    error = "getLoginStatus failed: g_allDomain.serverUrls is empty";
  } else if (code != 200) {
    error = "getLoginStatus failed: ret!=200";
  }
  record.code = code;
  if (code == 200) {
    MoveServerToFront(answering_server);
    rapidjson::Document document;
    ParseJsonAnswer(answer, &document);
    // A missing field does not stop the reading. Each later message replaces the earlier one, so
    // an answer lacking both status and remote_addr logs only the remote_addr text.
    if (!ReadInt(document, "status", &status))
      error = "getLoginStatus failed: not HasMember status";
    int32_t online_amount = 0, is_diff_login = 0;
    std::string remote_addr, login_credential;
    if (!ReadInt(document, "online_amount", &online_amount)) {
      error = "getLoginStatus failed: not HasMember online_amount";
    }
    if (!ReadText(document, "remote_addr", &remote_addr)) {
      error = "getLoginStatus failed: not HasMember remote_addr";
    }
    if (!ReadInt(document, "is_diff_login", &is_diff_login)) {
      error = "getLoginStatus failed: not HasMember is_diff_login";
    }
    if (!ReadText(document, "login_credential", &login_credential)) {
      error = "getLoginStatus failed: not HasMember login_credential";
    }
    // The first answer's credential goes through a second call, whose result decides the final
    // code. A result of 600 is turned into code 200 with status -600; a result of 401, for
    // example, becomes the code itself and leaves status as the first answer gave it.
    const int32_t result = getLoginStatus2(login_credential, &record);
    record.code = result == 600 ? 200 : result;
    if (result == 600) status = -600;
    // Set after getLoginStatus2, which also receives the record, so the first answer's values
    // stand in these four fields.
    record.is_diff_login = is_diff_login;
    record.login_credential = login_credential;
    record.online_amount = online_amount;
    record.remote_addr = remote_addr;
  }
  record.status = status;
  if (error.size() > 5) WEBCLIENT_LOG_ERROR("%s", error.c_str());
  return record;
}

// A true result means that the name could be encoded and the gateway answered 200; it does not
// vouch for the fields in the answer. On false both outputs are left untouched, and either may be
// null.
bool HttpInterface::getMemberLevel(const std::string& member_name, const std::string& credential,
                                   int32_t* level, std::string* level_text) {
  std::string segment;
  if (!EncodePathSegment(member_name, &segment)) return false;
  std::string answer;
  GatewayRequester requester(kFormType, this);
  if (requester.GatewayGet(ApiBaseUrls(), "/api/common_bll/v1/members/" + segment + "/pc_level",
                           ParamMap(), &answer, {{"Login-Credential", credential}}) != 200) {
    return false;
  }
  MemberLevelInfo info;
  info.FromString(answer, nullptr);
  if (level != nullptr) *level = info.member_level;
  if (level_text != nullptr) *level_text = info.member_level_desc;
  return true;
}

bool HttpInterface::getGameAcctDetail(int32_t game_id, int32_t /*unused*/, std::string* answer,
                                      int32_t* code) {
  std::string scratch;
  // Pointing the parameter at a local string lets callers who only want the code pass null.
  if (answer == nullptr) answer = &scratch;
  GatewayRequester requester(kFormType, this);
  const int32_t result = requester.GatewayGet(
      ApiBaseUrls(), "/api/jxn_assist_wzt/v3/pc/game/" + std::to_string(game_id) + "/acct_detail",
      ParamMap(), answer, {{"Login-Credential", GetLoginCredential()}});
  // The code is handed out on failure too, so the caller can see why the result is false.
  if (code != nullptr) *code = result;
  return result == 200;
}

std::string HttpInterface::memberLogin() {
  // The service asks for no password here: the credential header identifies the member.
  const std::string body = "member_name=" + PercentEncode(GetMemberName()) +
                           "&password=&is_client=1&" + VersionQuery(client_type_, client_version());
  std::string answer;
  if (Send({TransportKind::kPost,
            WebBaseUrl() + "/login/member_login",
            {GetCredentialHeader()},
            body},
           &answer) != 200) {
    return {};
  }
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  int32_t status = -1;
  std::string token;
  // An empty text is the one sign of failure: it stands for an HTTP code other than 200, a missing
  // or non-zero status, or an answer without a token.
  if (!ReadInt(document, "status", &status) || status != 0) return {};
  ReadText(document, "token", &token);
  return token;
}

int32_t HttpInterface::get_recharge_attention(bool force, std::string* expire_time) {
  int64_t last = g_last_recharge_request.load();
  if (last == 0) {
    const int64_t first = MonotonicNanoseconds();
    g_last_recharge_request.compare_exchange_strong(last, first);
    last = g_last_recharge_request.load();
  }
  const int64_t now = MonotonicNanoseconds();
  constexpr int64_t kMinuteNs = 60'000'000'000;
  // Whole minutes are compared: 59.9 seconds divide to 0 and are throttled, 60 seconds divide to 1
  // and pass. A forced call skips the test but still restarts the interval below.
  if (!force && now != last && (now - last) / kMinuteNs < 1) return kRechargeThrottled;
  // Stored before the request is made, so an attempt that fails afterwards also counts towards the
  // minute. A throttled call returns earlier and does not extend the wait.
  g_last_recharge_request.store(now);

  EnsureDiscovered();
  const ApiUrls urls = GetApiUrls();
  if (urls.account_recharge_remind.empty() || GetLoginCredential().empty()) {
    WEBCLIENT_LOG_ERROR(
        "get get_recharge_attention failed----------:accountrechargeremindInterface is null");
    return kRechargeFailed;
  }
  const std::string suffix = "?" + VersionQuery(client_type_, client_version());
  std::string answer;
  if (!RunNamedRequest("get_recharge_attention", urls.account_recharge_remind,
                       MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer)) ||
      answer.size() <= 5) {
    WEBCLIENT_LOG_ERROR("get get_recharge_attention failed: ret!=200");
    return kRechargeFailed;
  }
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  int32_t status = 0;
  if (!ReadInt(document, "status", &status)) {
    WEBCLIENT_LOG_ERROR("get get_recharge_attention failed: not hasmember status");
    return kRechargeFailed;
  }
  if (status != 0) {
    WEBCLIENT_LOG_ERROR("get get_recharge_attention failed: status!=0");
    return kRechargeFailed;
  }
  const rapidjson::Value* data = FindMember(document, "data");
  if (data == nullptr) {
    WEBCLIENT_LOG_ERROR("get get_recharge_attention failed: not data");
    return kRechargeFailed;
  }
  // Starts as the failure code, so an answer whose data has no need_remind does not pass for a
  // valid one.
  int32_t result = kRechargeFailed;
  ReadInt(*data, "need_remind", &result);
  if (expire_time != nullptr) ReadText(*data, "expire_time", expire_time);
  return result;
}

std::vector<PayTimeRecord> HttpInterface::getPayTimeInfo() {
  std::vector<PayTimeRecord> records;
  EnsureDiscovered();
  // Without a credential the list is empty and no request is sent.
  if (GetLoginCredential().empty()) return records;
  const std::string member_name = GetMemberName();
  const std::string suffix = "?member_name=" + PercentEncode(member_name) + "&" +
                             VersionQuery(client_type_, client_version());
  std::string answer;
  const bool answered =
      RunNamedRequest("getPayTimeInfo", GetApiUrls().pay_time,
                      MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer));
  std::string error;
  if (answered && !answer.empty()) {
    rapidjson::Document document;
    ParseJsonAnswer(answer, &document);
    int32_t status = 0;
    // Only the presence of status is checked here. A missing one is logged at the end, while the
    // records in data are still read.
    if (!ReadInt(document, "status", &status)) error = "getPayTimeInfo error: not HasMember status";
    if (const rapidjson::Value* data = FindArray(document, "data")) {
      for (const auto& element : data->GetArray()) {
        if (!element.IsObject()) continue;
        std::string name;
        // Drops records that name another member; a record without a name is kept.
        if (ReadText(element, "member_name", &name) && name != member_name) continue;
        records.push_back(ReadPayTimeRecord(element));
      }
    }
  }
  // Latest expiry first, by the texts' bytes; equal texts keep the answer's order.
  std::stable_sort(records.begin(), records.end(),
                   [](const PayTimeRecord& a, const PayTimeRecord& b) {
                     // Texts compare byte by byte, so "9" comes ahead of "10". The order follows
                     // time only where the fields are zero-padded and run from year downwards.
                     return a.newExpireTime > b.newExpireTime;
                   });
  if (!error.empty()) WEBCLIENT_LOG_ERROR("%s error is %d", error.c_str(), 200);
  return records;
}
