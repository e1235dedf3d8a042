// Game tips, comment tags, the client configuration, the host list and the requests that carry
// the member's credential.
#include <memory>

#include "base/json/json_object.h"
#include "base/json/json_reader.h"
#include "base/json/json_serializable.h"
#include "base/values.h"
#include "webclient/client/content_requests.h"
#include "webclient/log/interface_log.h"

namespace {

// The answer text on 200; the code in any case.
int32_t CopyAnswerOn200(int32_t code, const std::string& answer, std::string* out) {
  // On any other code *out keeps what it held before the call, so a caller that reuses a string
  // must check the returned code before reading it. A null out only drops the text.
  if (code == 200 && out != nullptr) *out = answer;
  return code;
}

}  // namespace

// The id travels as the game_id parameter here, while the overload below puts it into the path. A
// null model still costs a request and then gives false, because ReadModelAnswer looks at the
// model only after the code.
bool HttpInterface::getGameTips(int32_t game_id, JsonSerializable* model) {
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v1/game_notices",
                            {{"game_id", std::to_string(game_id)}}, &answer);
  return ReadModelAnswer(code, answer, model, "getGameTips parse json failed: %s ",
                         "getGameTips result: code is %d, response is %s");
}

// Reads one text instead of a whole model. For game_id 7 the request goes to
// /api/common_bll/v1/game_notices/7 with no parameters.
bool HttpInterface::getGameTips(int32_t game_id, std::string* notice) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet, "/api/common_bll/v1/game_notices/" + std::to_string(game_id), {},
      &answer);
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getGameTips result: code is %d, response is %s", code, answer.c_str());
    return false;
  }
  // root owns the parsed tree and dictionary only points into it, so root must live until the text
  // has been copied out. Text that is no JSON leaves root null, which the test below has to check
  // first.
  std::unique_ptr<cr_base::Value> root(cr_base::JSONReader::Read(answer));
  const cr_base::DictionaryValue* dictionary = nullptr;
  std::string text;
  // The dots in the key step into nested objects: {"notice_detail": {"notice_content": "Hi"}}
  // gives "Hi". A missing level or a value that is no string fails the lookup and ends in the
  // parse error below.
  if (root && root->GetAsDictionary(&dictionary) &&
      dictionary->GetString("notice_detail.notice_content", &text)) {
    // A null notice is accepted and still gives true, so a caller can ask only whether the game
    // has such a text.
    if (notice != nullptr) *notice = text;
    return true;
  }
  WEBCLIENT_LOG_ERROR("getGameTips parse json failed");
  return false;
}

bool HttpInterface::GetGameCommentTag(int32_t game_id, JsonSerializable* model) {
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v1/game_comment_tags",
                            {{"game_id", std::to_string(game_id)}}, &answer);
  return ReadModelAnswer(code, answer, model, "GetGameCommentTag parse json failed: %s ",
                         "GetGameCommentTag result: code is %d, response is %s");
}

// Unlike the model requests that end in ReadModelAnswer, a parse failure here is silent:
// FromString gets no place for its error text, and only the false result tells of it.
bool HttpInterface::GetConfig(json::Object* model) {
  std::string answer;
  // The service is told the channel, the version and the crypto_method. The answer is handed to
  // the model just as it arrived.
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v2/client/config",
                            {{"client_channel", client_channel()},
                             {"client_type", "pc"},
                             {"client_version", client_version()},
                             {"crypto_method", "AES-ECB"}},
                            &answer);
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("GetConfig result: code is %d, response is %s", code, answer.c_str());
    return false;
  }
  return model != nullptr && model->FromString(answer, nullptr);
}

bool HttpInterface::GetHostDelList(JsonSerializable* model) {
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kGet, "/api/common_bll/v1/game/pc_global_host", {},
                            &answer, CredentialHeaders(GetLoginCredential()));
  // The null code line keeps a failing code out of the log, so only an answer of 200 that does not
  // parse leaves a trace.
  return ReadModelAnswer(code, answer, model, "GetHostDelList parse json failed: %s ", nullptr);
}

// Returns the request's code, not the outcome of the check, which the caller has to read from the
// model. The result of the parse is not reported either, so a model may still hold its earlier
// values after an unreadable answer.
int32_t HttpInterface::checkRealName(int32_t game_id, JsonSerializable* model) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kPost, "/api/common_bll/v2/real_name/action/check",
      {{"game_id", std::to_string(game_id)}}, &answer, CredentialHeaders(GetLoginCredential()));
  // Error answers carry the reason too, so the model reads every answer.
  if (model != nullptr) model->FromJson(answer);
  return code;
}

int32_t HttpInterface::notifyTargetPopup(int32_t game_id, std::string* answer) {
  std::string text;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet, "/api/common_bll/v1/client/target_popup/notify",
      {{"game_id", std::to_string(game_id)}}, &text, CredentialHeaders(GetLoginCredential()));
  return CopyAnswerOn200(code, text, answer);
}

// For callers that bring their own path. The stored credential is read anew on each call, so a
// changed login counts from the next request on; while it is empty the request goes out without
// the credential header.
int32_t HttpInterface::postWithCredential(std::string path, const ParamMap& params,
                                          std::string* answer) {
  std::string text;
  const int32_t code = ContentGatewayRequest(this, GatewayMethod::kPost, path, params, &text,
                                             CredentialHeaders(GetLoginCredential()));
  return CopyAnswerOn200(code, text, answer);
}

int32_t HttpInterface::getWithCredential(std::string path, const ParamMap& params,
                                         std::string* answer) {
  std::string text;
  const int32_t code = ContentGatewayRequest(this, GatewayMethod::kGet, path, params, &text,
                                             CredentialHeaders(GetLoginCredential()));
  return CopyAnswerOn200(code, text, answer);
}
