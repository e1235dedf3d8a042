/*
 * Sends the requests of the content endpoints and turns their answers into a model and a bool.
 * Requests take one of two roads: gateway calls return their code at once, while named requests
 * are built here as callables for RunNamedRequest to run. Both roads leave a code and a text,
 * which ReadModelAnswer can judge in the same way. The callables write through the caller's
 * pointers, so answer and code must outlive them.
 */
#include "webclient/client/content_requests.h"

#include "base/json/json_serializable.h"
#include "webclient/client/api_urls.h"
#include "webclient/client/gateway_requester.h"
#include "webclient/client/query_requests.h"
#include "webclient/log/interface_log.h"

namespace {
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
}  // namespace

int32_t ContentGatewayRequest(HttpInterface* client, GatewayMethod method, const std::string& path,
                              const ParamMap& params, std::string* answer,
                              const HeaderMap& headers) {
  // The requester lives for one call, and the base URLs are fetched for each call too.
  GatewayRequester requester(kFormContentType, client);
  return method == GatewayMethod::kGet
             ? requester.GatewayGet(ApiBaseUrls(), path, params, answer, headers)
             : requester.GatewayPost(ApiBaseUrls(), path, params, answer, headers);
}

HeaderMap CredentialHeaders(const std::string& credential) {
  if (credential.empty()) return {};
  return {{"Login-Credential", credential}};
}

bool ReadModelAnswer(int32_t code, const std::string& answer, JsonSerializable* model,
                     const char* parse_line, const char* code_line) {
  if (code != 200) {
    // The line is a format string and must take an integer, then a C string. A null line makes the
    // failure silent.
    if (code_line != nullptr) WEBCLIENT_LOG_ERROR(code_line, code, answer.c_str());
    return false;
  }
  if (model == nullptr) return false;
  if (model->FromJson(answer)) return true;
  WEBCLIENT_LOG_ERROR(parse_line, model->GetParseError().c_str());
  return false;
}

HttpInterface::RequestLambda MakeNamedGetLambda(HttpInterface* client, std::string suffix,
                                                std::string* answer, int32_t* code) {
  // The credential header is read now, when the callable is built, so later attempts repeat this
  // value even if the login changes in between.
  return KeepingCode(MakeGetLambda(client, {client->GetCredentialHeader()}, suffix, suffix, answer),
                     code);
}

HttpInterface::RequestLambda MakeNamedFormPostLambda(HttpInterface* client, std::string body,
                                                     std::string* answer, int32_t* code) {
  return KeepingCode(MakePostLambda(client, {client->GetCredentialHeader()}, body, body, answer),
                     code);
}
