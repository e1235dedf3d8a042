// HttpInterface: client notices and their content, the SMS calls, the game platforms and the
// user's location, which the node requests send.
#include <rapidjson/document.h>

#include "webclient/client/answer_readers.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/notice_sort.h"
#include "webclient/client/query_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/transport/http_transport.h"

namespace {

// Fetches notices, platforms and the user's location, and makes the two SMS calls, each through
// RunNamedRequest with a lambda that leaves the answer in a local text. The list methods skip
// elements that are not objects and return an empty list on failure. getUserLocation also stores
// its result under a lock, from where GetLastUserLocation and GetLocationText hand out copies.
// Paths are read from the URLs as call arguments, so EnsureDiscovered runs first in each request
// method.
constexpr size_t kShortAnswer = 5;
// Longer failure answers are not logged whole.
constexpr size_t kLoggedAnswer = 1024;

// The answer's "status" when the request answered 200 with a text; 0 otherwise, after logging
// the failure under the operation's name.
int32_t SmsStatus(const char* name, bool answered, bool empty_is_failure,
                  const std::string& answer) {
  // An empty answer to a successful request is a failure for sendSMS, which passes true here, but
  // not for getSMSVerifcation, which passes false.
  if (answered && !(empty_is_failure && answer.empty())) {
    int32_t status = 0;
    ReadResponseStatus(answer, &status);
    return status;
  }
  // An answer of 1023 bytes is still printed; from 1024 on only the short line is logged.
  if (answer.size() < kLoggedAnswer) {
    WEBCLIENT_LOG_ERROR("%s error result==%s", name, answer.c_str());
  } else {
    WEBCLIENT_LOG_ERROR("%s error result---too long", name);
  }
  return 0;
}

}  // namespace

UserLocation HttpInterface::GetLastUserLocation() const {
  std::lock_guard<std::mutex> hold(user_location_lock_);
  return last_user_location_;
}

std::string HttpInterface::GetLocationText() const {
  std::lock_guard<std::mutex> hold(user_location_lock_);
  return location_text_;
}

std::vector<ClientNoticeInfo> HttpInterface::getClientNotice() {
  EnsureDiscovered();
  const std::string body = VersionQuery(client_type_, client_version()) + "&limit=500";
  std::string answer;
  // The returned bool is not used; whether the answer holds any text decides what happens next.
  RunNamedRequest("getClientNotice", GetApiUrls().get_client_notice,
                  MakePostLambda(this, {}, body, body, &answer));
  std::vector<ClientNoticeInfo> notices;
  if (answer.empty()) return notices;
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  if (FindMember(document, "data") == nullptr) {
    WEBCLIENT_LOG_ERROR("getClientNotice error : parse json failed");
    return notices;
  }
  // A data member that is present but not an array gives an empty list without a log line, since
  // the check above only asks whether it exists.
  if (const rapidjson::Value* data = FindArray(document, "data")) {
    for (const auto& element : data->GetArray()) {
      if (element.IsObject()) notices.push_back(ReadNotice(element));
    }
  }
  if (notices.size() > 1) {
    // The bounds are inclusive, so the last index is the size minus one: three notices sort from 0
    // to 2.
    SortNoticesByPriority(&notices, 0, static_cast<int>(notices.size()) - 1);
  }
  return notices;
}

int32_t HttpInterface::getSMSVerifcation(const char* header_text, const char* body) {
  EnsureDiscovered();
  const std::string text = body != nullptr ? body : "";
  std::string answer;
  // The body carries the SMS code, so it is not reported.
  const bool answered = RunNamedRequest(
      "getSMSVerifcation", GetApiUrls().validate_code,
      MakePostLambda(this, SplitHeaderBlock(header_text != nullptr ? header_text : ""), text,
                     std::string(), &answer));
  return SmsStatus("getSMSVerifcation", answered, false, answer);
}

int32_t HttpInterface::sendSMS(const std::string& header_text, const std::string& /*unused*/) {
  EnsureDiscovered();
  std::string suffix = "?";
  suffix += VersionQuery(client_type_, client_version());
  std::string answer;
  const bool answered =
      RunNamedRequest("sendSMS", GetApiUrls().client_sms_code,
                      MakeGetLambda(this, SplitHeaderBlock(header_text), suffix, suffix, &answer));
  return SmsStatus("sendSMS", answered, true, answer);
}

std::vector<PlatInfo> HttpInterface::getPlatInfo() {
  EnsureDiscovered();
  std::string suffix = "?";
  suffix += VersionQuery(client_type_, client_version());
  std::string answer;
  const bool answered =
      RunNamedRequest("getPlatInfo", GetApiUrls().get_game_plat,
                      MakeGetLambda(this, {GetCredentialHeader()}, suffix, suffix, &answer));
  std::vector<PlatInfo> platforms;
  std::string error;
  rapidjson::Document document;
  int32_t status = 0;
  const rapidjson::Value* data = nullptr;
  // Answers of up to five bytes are refused before parsing. The branches run from request to
  // parsing to status to data, and each relies on the ones before it having passed.
  if (!answered || answer.size() <= kShortAnswer) {
    error = "ret is not 200 or strResponse.length() <= 5";
  } else if (!ParseJsonAnswer(answer, &document) || !ReadInt(document, "status", &status)) {
    error = "document is not Object or no HasMember status ";
  } else if (status != 0) {
    error = "statusCode is not 0";
  } else if ((data = FindArray(document, "data")) == nullptr) {
    error = "HasMember data or data is nor array";
  } else {
    for (const auto& element : data->GetArray()) {
      if (element.IsObject()) platforms.push_back(ReadPlatform(element));
    }
  }
  if (!error.empty()) WEBCLIENT_LOG_ERROR("getPlatInfo fialed err is %s", error.c_str());
  return platforms;
}

UserLocation HttpInterface::getUserLocation() {
  UserLocation location;
  // Returns before the cache is touched, so a call without a credential leaves the last stored
  // location in place.
  if (GetLoginCredential().empty()) return location;
  EnsureDiscovered();
  std::string answer;
  if (RunNamedRequest(
          "getUserLocation", GetApiUrls().get_user_location,
          MakeGetLambda(this, {GetCredentialHeader()}, std::string(), std::string(), &answer)) &&
      !location.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR(
        "%s", ("getUserLocation::parse response error" + location.GetParseError()).c_str());
    // Marks an answer that could not be parsed. A request that failed outright does not reach this
    // line and leaves status at its initial value.
    location.status = -1;
  }
  // Locked only after the request has finished, so readers of the cached location do not wait for
  // the network. Both fields change under the same lock, and they are replaced after a failed
  // request as well.
  std::lock_guard<std::mutex> hold(user_location_lock_);
  last_user_location_ = location;
  location_text_ = location.operator_name;
  return location;
}

std::pair<std::string, std::string> HttpInterface::getNoticeContent(int32_t notice_id) {
  EnsureDiscovered();
  const std::string body =
      "id=" + std::to_string(notice_id) + "&" + VersionQuery(client_type_, client_version());
  std::string answer;
  const bool answered =
      RunNamedRequest("getNoticeContent", GetApiUrls().get_client_notice_detail,
                      MakePostLambda(this, {GetCredentialHeader()}, body, body, &answer));
  std::pair<std::string, std::string> notice;
  std::string error;
  rapidjson::Document document;
  int32_t status = 0;
  const rapidjson::Value* data = nullptr;
  if (!answered) {
    error = "ret != 200";
  } else if (!ParseJsonAnswer(answer, &document) || !ReadInt(document, "status", &status)) {
    error = "document is not Object or no HasMember status ";
  } else if (status != 1) {
    error = "Unrecognized status ";
  } else if ((data = FindObject(document, "data")) == nullptr) {
    error = "not Has data ";
  } else {
    ReadText(*data, "notice_title", &notice.first);
    // The title is already stored at this point, so a notice without content returns its title
    // with an empty second text and is logged. A missing title is not logged.
    if (!ReadText(*data, "content", &notice.second)) error = "not Has content ";
  }
  if (!error.empty()) WEBCLIENT_LOG_ERROR("getNoticeContent fialed err is %s", error.c_str());
  return notice;
}
