// Advertisements, activities, notices, the banned state, the gray upgrade and file uploads.
#include <rapidjson/document.h>

#include "base/json/json_serializable.h"
#include "base/strings/stringprintf.h"
#include "webclient/client/api_urls.h"
#include "webclient/client/content_requests.h"
#include "webclient/client/gateway_requester.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/activity_ad_info.h"
#include "webclient/models/api_error_response.h"
#include "webclient/models/upload_file_answer.h"
#include "webclient/signing/guid_string.h"

namespace {

// Its fields are bound to the object's own members by address in the constructor, so build it
// where it is used and do not copy it. The dotted names step into the notice_detail object.
class NoticeContent : public JsonSerializable {
 public:
  NoticeContent() {
    RegisterBasicField("notice_detail.notice_content", &content, true);
    RegisterBasicField("notice_detail.notice_title", &title, true);
  }
  std::string content;
  std::string title;
};

// A missing key or a value that is no string leaves the field as it was, so the record's defaults
// survive. The caller must pass a JSON object, which FindMember requires. Copying by length keeps
// text after an embedded NUL.
void ReadText(const rapidjson::Value& object, const char* key, std::string* field) {
  auto found = object.FindMember(key);
  if (found != object.MemberEnd() && found->value.IsString()) {
    field->assign(found->value.GetString(), found->value.GetStringLength());
  }
}

// IsInt accepts only integers that fit 32 signed bits: 3000000000, 1.5 and "3" all leave the field
// unchanged.
void ReadInt(const rapidjson::Value& object, const char* key, int32_t* field) {
  auto found = object.FindMember(key);
  if (found != object.MemberEnd() && found->value.IsInt()) *field = found->value.GetInt();
}

std::unique_ptr<ActivityAdInfo> ReadActivity(const rapidjson::Value& element) {
  auto record = std::make_unique<ActivityAdInfo>();
  // An element that is no object still gives a record, with default values, so the list grows by
  // exactly one entry for each element of the array.
  if (!element.IsObject()) return record;
  ReadText(element, "img_url", &record->img_url);
  ReadText(element, "activity_name", &record->activity_name);
  ReadText(element, "activity_short_desc", &record->activity_short_desc);
  ReadText(element, "redirect_url", &record->redirect_url);
  ReadText(element, "begin_time", &record->begin_time);
  ReadText(element, "end_time", &record->end_time);
  ReadInt(element, "expired", &record->expired);
  ReadInt(element, "act_id", &record->act_id);
  return record;
}

}  // namespace

bool HttpInterface::getRecommendAdInfo(const std::string& game_ids, JsonSerializable* model) {
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v1/client_advertisements",
                            {{"client_type", std::to_string(client_type())},
                             {"client_version", client_version()},
                             {"build_version", std::to_string(build_number())},
                             {"game_ids", game_ids}},
                            &answer, CredentialHeaders(GetLoginCredential()));
  return ReadModelAnswer(code, answer, model, "parse recommend ad info failed, error is %s",
                         "get recommend ad info failed, ret is %d, response is %s");
}

// Records are appended, so entries the caller already had stay in front of the new ones.
bool HttpInterface::getActivityAdInfo(std::list<std::unique_ptr<ActivityAdInfo>>* list) {
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v1/operational_activity",
                            {{"client_type", std::to_string(client_type())}}, &answer);
  rapidjson::Document document;
  // The order of these tests matters: HasMember needs an object, and operator[] needs a member
  // that exists. Each test guards the next one.
  if (code == 200 && list != nullptr && ParseJsonAnswer(answer, &document) && document.IsObject() &&
      document.HasMember("activity_list") && document["activity_list"].IsArray()) {
    for (const auto& element : document["activity_list"].GetArray()) {
      list->push_back(ReadActivity(element));
    }
    return true;
  }
  // Reached on a failing code, a null list or an answer of another shape, so the text may or may
  // not be an error record. When it does not parse as one, the line shows code 0 and an empty
  // message.
  APIErrorResponse error;
  const bool known = error.FromJson(answer);
  WEBCLIENT_LOG_ERROR("getActivityAdInfo::response error_code is %d, error_msg is %s",
                      known ? error.error_code : 0, known ? error.error_msg.c_str() : "");
  return false;
}

bool HttpInterface::getUserNoticeInfoes(const std::string& credential, JsonSerializable* model) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet, "/api/common_bll/v1/operational_notices",
      {{"client_type", std::to_string(client_type())}}, &answer, CredentialHeaders(credential));
  return ReadModelAnswer(code, answer, model, "getUserNoticeInfoes parse json failed, error is %s",
                         "getUserNoticeInfoes failed, ret is %d, response is %s");
}

// The first text is the title and the second the content, the reverse of their order in
// NoticeContent. A pair of empty texts stands for failure, so a notice with both texts empty looks
// the same to the caller.
std::pair<std::string, std::string> HttpInterface::getUserNoticeContent(
    const std::string& credential, int32_t record_id) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet, "/api/common_bll/v1/operational_notice_detail",
      {{"record_id", std::to_string(record_id)}}, &answer, CredentialHeaders(credential));
  NoticeContent content;
  if (!ReadModelAnswer(code, answer, &content,
                       "getUserNoticeContent parse json failed, error is %s",
                       "getUserNoticeContent failed, ret is %d, response is %s")) {
    return {};
  }
  return {content.title, content.content};
}

bool HttpInterface::GetPersonalBanned(JsonSerializable* model) {
  // Must come before the path is read: the path is part of the discovery record and stays empty
  // until discovery has succeeded.
  EnsureDiscovered();
  const std::string path = GetApiUrls().get_personal_banned;
  // Without a path or a login nothing is sent and nothing is logged.
  if (path.empty() || GetLoginCredential().empty()) return false;
  // With client type 10 and version 5.1.0 this gives
  // ?client_type=10&version=5.1.0&message_type=FLOW. It is joined straight to the path, so it has
  // to bring its own question mark.
  const std::string suffix =
      cr_base::StringPrintf("?client_type=%d&version=%s&message_type=FLOW", client_type(),
                            PercentEncode(client_version()).c_str());
  std::string answer;
  int32_t code = 0;
  // The result is not needed, because code tells the same: if no attempt sets it, it stays 0 and
  // ReadModelAnswer treats that as a failure.
  RunNamedRequest("GetPersonalBanned", path, MakeNamedGetLambda(this, suffix, &answer, &code));
  return ReadModelAnswer(code, answer, model, "parse BannedInfoVec info failed, error is %s",
                         "get BannedInfoVec  info failed, ret is %d, response is %s");
}

// The answer is carried by the code itself: 200 means yes and 400 a plain no. Other codes also
// give false but are logged, since they say nothing about the upgrade.
bool HttpInterface::checkGrayUpdate(const std::string& credential) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet, "/api/common_bll/v1/pc/version/is_upgrade",
      {{"version", client_version()}}, &answer, CredentialHeaders(credential));
  if (code == 200) return true;
  if (code != 400) {
    WEBCLIENT_LOG_ERROR("checkGrayUpdate result: code is %d, response is %s", code, answer.c_str());
  }
  return false;
}

// Tries the open API hosts in turn until one answers 200. That answer is final: if it does not
// parse or lacks the expected texts, the result is false and no further host gets the file.
bool HttpInterface::UpLoadFile(const std::string& credential, const std::string& file_path,
                               int32_t kind, JsonSerializable* model) {
  // Made once before the loop, so the attempts on all hosts carry the same trace id and can be
  // matched as one upload.
  const std::string trace_id = MakeTraceId(MakeGuidString(), device_id());
  // Zero selects the ticket file path; any other kind, such as 1 or 3, selects the log path.
  const std::string path = kind != 0
                               ? "/api/common_bll/v1/external/10/log/action/upload"
                               : "/api/common_bll/v1/external/sobot_ticket_file/action/upload";
  // The caller's credential comes first and the stored login is only the fallback. The header is
  // sent even when both are empty, unlike with CredentialHeaders.
  const std::string login = credential.empty() ? GetLoginCredential() : credential;
  for (const std::string& base_url : OpenApiBaseUrls()) {
    const std::map<std::string, std::string> headers = {{"Client-Type", "10"},
                                                        {"Login-Credential", login},
                                                        {"Trace-Id", trace_id},
                                                        {"version", client_version()}};
    std::string answer;
    const int32_t code = Send(
        {TransportKind::kUploadZip, base_url + path, MakeHeaderLines(headers), file_path}, &answer);
    if (code == 200) {
      if (model == nullptr) return false;
      if (!model->FromJson(answer)) {
        WEBCLIENT_LOG_ERROR("UpLoadFile Parse error %s", model->GetParseError().c_str());
        return false;
      }
      // True needs a model that is an UploadFileAnswer with its first or third text filled. A
      // model of another type is still filled by FromJson above, but the cast gives null and the
      // result is false.
      const auto* typed = dynamic_cast<const UploadFileAnswer*>(model);
      return typed != nullptr && (!typed->FirstText().empty() || !typed->ThirdText().empty());
    }
    // A failed attempt is logged only if its text parses as an error record; either way the loop
    // goes on to the next host.
    APIErrorResponse error;
    if (error.FromJson(answer)) {
      WEBCLIENT_LOG_ERROR("UpLoadFile post error %s", error.error_msg.c_str());
    }
  }
  return false;
}
