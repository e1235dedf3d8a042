// HttpInterface: the login status in its fourth version, registration, the member's password,
// extended information and rewards, each one gateway request.
#include <algorithm>
#include <cctype>

#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/query_requests.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/api_error_response.h"
#include "webclient/models/login_status_info.h"
#include "webclient/models/register_response.h"
#include "webclient/signing/payload_crypto.h"

namespace {

// Sends each request through its own GatewayRequester against ApiBaseUrls() and takes 200 as the
// one good code. Where a successful answer carries data, its JSON is parsed into a model whose
// fields are then converted or checked. Registration goes on to getLoginStatus2 with the
// credential it has just received, so the record is filled there and nowhere else. Calls on behalf
// of a member carry the credential in the Login-Credential header. Output pointers may be null,
// except the model of getUserExpandInfo.
constexpr char kFormType[] = "application/x-www-form-urlencoded";
constexpr char kMembersPath[] = "/api/common_bll/v1/members/";
// Serves twice: as the number of digest characters taken for the key, and as the AES block size in
// bytes that IsHexBlocks checks against. The block size is fixed by AES, so a longer key would
// need a constant of its own.
constexpr size_t kPasswordKeySize = 16;

// The member's stored password, AES-ECB encrypted as hexadecimal text.
class PwdInfo : public JsonSerializable {
 public:
  PwdInfo() {
    RegisterBasicField("crypto_pwd", &crypto_pwd, true);
    RegisterBasicField("email", &email, true);
    RegisterBasicField("member_name", &member_name, true);
    RegisterBasicField("mobile", &mobile, true);
    RegisterBasicField("uid", &uid, true);
  }

  std::string crypto_pwd;
  std::string email;
  std::string member_name;
  std::string mobile;
  std::string uid;
};

class RewardReaseponse : public JsonSerializable {
 public:
  RewardReaseponse() {
    RegisterBasicField("success", &success, false);
    RegisterBasicField("status", &status, false);
    RegisterBasicField("reward.reward_name", &reward_name, true);
    RegisterBasicField("reward.reward_amount", &reward_amount, true);
    RegisterBasicField("reward.reward_type", &reward_type, true);
  }

  bool success = false;
  // Starts at a non-zero value so that, together with success = false, an answer that sets neither
  // field counts as refused in getUserReward.
  int status = 1;
  std::string reward_name;
  int reward_amount = 0;
  int reward_type = 0;
};

// Whole AES blocks of hexadecimal digits; the decoder would skip anything else unnoticed.
bool IsHexBlocks(const std::string& text) {
  // One block of 16 bytes is 32 digits: 32 or 64 digits pass, 48 do not, and neither does an empty
  // text. The lambda takes unsigned char because isxdigit is undefined for negative values.
  return !text.empty() && text.size() % (2 * kPasswordKeySize) == 0 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return isxdigit(c); });
}

// The service's "error_msg" of a refused request, when its answer parses.
void ReadApiError(const std::string& answer, std::string* error) {
  APIErrorResponse response;
  // When the answer does not parse, the caller's text stays as it was, so callers should set it
  // beforehand if they mean to show it.
  if (response.FromJson(answer) && error != nullptr) *error = response.error_msg;
}

}  // namespace

// Returns 200 on success, the gateway's code when the request fails, or 600 when a 200 answer does
// not parse. The record is written only on success.
int32_t HttpInterface::getLoginStatus2(const std::string& credential, LoginStatus* record) {
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t code =
      requester.GatewayGet(ApiBaseUrls(), "/api/common_bll/v4/member/login_status", ParamMap(),
                           &answer, {{"Login-Credential", credential}});
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getLoginStatus2 result: code is %d, response is %s", code, answer.c_str());
    return code;
  }
  LoginStatusInfo info;
  if (!info.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("getLoginStatus2 parse json failed: %s ", info.GetParseError().c_str());
    return 600;
  }
  // The credential is taken from the argument and has to be set before ToLoginStatus, so that the
  // conversion works on a complete info.
  info.login_credential = credential;
  LoginStatus converted = info.ToLoginStatus();
  // The level comes from a separate call whose result is not checked: a failure there does not
  // fail the login status.
  getMemberLevel(info.member_id, credential, &converted.member_level, &converted.member_level_desc);
  if (record != nullptr) *record = std::move(converted);
  return 200;
}

// Works in two steps: the registration yields a credential, then getLoginStatus2 turns it into the
// login record. True means that both succeeded.
bool HttpInterface::registerAccount(const std::string& mobile, const std::string& password,
                                    const std::string& sms_code, const std::string& referral_code,
                                    LoginStatus* record, std::string* error) {
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t code =
      requester.GatewayPost(ApiBaseUrls(), "/api/common_bll/v1/member/action/register",
                            {{"channel_id", client_channel()},
                             {"mobile", mobile},
                             {"password", password},
                             {"referral_code", referral_code},
                             {"sms_code", sms_code}},
                            &answer, HeaderMap());
  if (code != 200) {
    ReadApiError(answer, error);
    return false;
  }
  RegisterResponse response;
  if (!response.FromJson(answer)) {
    // The parse error goes in as an argument of "%s", so a percent sign in it is not read as a
    // format.
    WEBCLIENT_LOG_ERROR(
        "%s", ("registerAccount::parse response error" + response.GetParseError()).c_str());
    return false;
  }
  if (getLoginStatus2(response.login_credential, record) == 200) return true;
  // By now the service has answered the registration with 200; only reading the status failed.
  // This text is set here because getLoginStatus2 reports nothing but a code.
  if (error != nullptr) *error = "获取登录信息失败！";
  return false;
}

bool HttpInterface::sendRegisterSms(const std::string& mobile, std::string* error) {
  std::string answer;
  GatewayRequester requester(kFormType, this);
  if (requester.GatewayPost(ApiBaseUrls(),
                            "/api/common_bll/v1/sms_captcha/action/send_for_register",
                            {{"mobile", mobile}}, &answer, HeaderMap()) == 200) {
    return true;
  }
  ReadApiError(answer, error);
  return false;
}

bool HttpInterface::getMorvikPassWord(const std::string& credential, const std::string& member_id,
                                      std::string* password, int32_t* code) {
  std::string segment;
  // The id becomes part of the URL path, so it is encoded first. If that fails, no request is sent
  // and *code keeps its old value.
  if (!EncodePathSegment(member_id, &segment)) return false;
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t result =
      requester.GatewayGet(ApiBaseUrls(), kMembersPath + segment + "/pwd", {{"method", "AES-ECB"}},
                           &answer, {{"Login-Credential", credential}});
  // Stored before the check, so the caller also learns the code of a failed request. False
  // together with 200 means that the answer could not be parsed or decrypted.
  if (code != nullptr) *code = result;
  if (result != 200) {
    WEBCLIENT_LOG_ERROR("getMorvikPassWord result: code is %d, response is %s", result,
                        answer.c_str());
    return false;
  }
  PwdInfo info;
  if (!info.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("getMorvikPassWord parse json failed: %s ", info.GetParseError().c_str());
    return false;
  }
  // The plain password goes to the caller only.
  std::string plain;
  // The key is the first 16 characters of the digest's hexadecimal text, not its raw bytes, and is
  // made from the plain member_id rather than the encoded segment. The digit check must come
  // first, as the decoder does not report stray characters.
  if (!IsHexBlocks(info.crypto_pwd) ||
      !AESECBDecryptString(info.crypto_pwd, Md5Hex(member_id).substr(0, kPasswordKeySize),
                           &plain)) {
    WEBCLIENT_LOG_ERROR("getMorvikPassWord decrypt string failed");
    return false;
  }
  if (password != nullptr) *password = std::move(plain);
  return true;
}

// The caller chooses the fields by the model it passes; this method only fetches and parses. A
// null model is refused before any request is made.
bool HttpInterface::getUserExpandInfo(const std::string& credential, const std::string& member_id,
                                      JsonSerializable* model) {
  std::string segment;
  if (model == nullptr || !EncodePathSegment(member_id, &segment)) return false;
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t code =
      requester.GatewayGet(ApiBaseUrls(), kMembersPath + segment + "/expand",
                           {{"method", "AES-ECB"}}, &answer, {{"Login-Credential", credential}});
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getUserExpandInfo result: code is %d, response is %s", code,
                        answer.c_str());
    return false;
  }
  if (!model->FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("getUserExpandInfo parse json failed: %s ", model->GetParseError().c_str());
    return false;
  }
  return true;
}

bool HttpInterface::getUserReward(const std::string& credential, const std::string& path,
                                  int32_t* amount, const std::string& token_suffix) {
  // The token is the MD5 text of the device's mac_text() followed by the suffix, in capitals:
  // "9af0" would become "9AF0". The same mac_text() is sent as device_id, so the two fields belong
  // together.
  std::string token = Md5Hex(mac_text() + token_suffix);
  std::transform(token.begin(), token.end(), token.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t code = requester.GatewayPost(ApiBaseUrls(), path,
                                             {{"device_id", mac_text()}, {"device_token", token}},
                                             &answer, {{"Login-Credential", credential}});
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getUserReward result: code is %d, response is %s", code, answer.c_str());
    return false;
  }
  RewardReaseponse reward;
  if (!reward.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("getUserReward parse json failed: %s ", reward.GetParseError().c_str());
    return false;
  }
  // Either sign of success is enough: status 0 with success false passes, and so does status 5
  // with success true. Only a non-zero status without success is refused.
  if (reward.status != 0 && !reward.success) return false;
  if (amount != nullptr) *amount = reward.reward_amount;
  return true;
}
