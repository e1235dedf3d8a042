// The general-purpose request operations: requestUrl, requestApi, sendRequest and postJson.
#include <chrono>

#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/named_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/client/telemetry_poster.h"
#include "webclient/log/interface_log.h"
#include "webclient/log/secret_text.h"

namespace {

constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
constexpr char kCredentialName[] = "Login-Credential";

// The values are the `method` numbers that callers pass in, and they also index kKinds, so neither
// list can be reordered alone.
enum Method { kGet = 0, kPostForm = 1, kPut = 2, kDelete = 3 };

// One plain request for one URL; the query or body text goes to the record, and the answer too
// for HTTP 433. Values are percent-encoded. Any other method sends nothing and gives
// `unchanged`.
int32_t SendPlainRequest(HttpInterface* client, int32_t method, const std::string& url,
                         HttpRequestInfo* record, std::string* answer, ParamMap params,
                         HeaderMap headers, int32_t unchanged) {
  using Kind = HttpInterface::TransportKind;
  static const Kind kKinds[] = {Kind::kGet, Kind::kPost, Kind::kPut, Kind::kDelete};
  // Must come before the kKinds lookup, because `method` is the caller's own integer. Neither the
  // record nor the answer is touched for a method outside 0 to 3.
  if (method < kGet || method > kDelete) return unchanged;
  // PUT and DELETE also carry the client's version and type. `params` and `headers` are taken by
  // value, so these additions stay out of the caller's maps and do not pile up over repeated
  // attempts.
  if (method == kPut || method == kDelete) {
    params["version"] = client->client_version();
    params["client_type"] = std::to_string(client->client_type());
    // WithCredential leaves the name out when the client holds no credential, so this can add the
    // entry with an empty value.
    if (headers.find(kCredentialName) == headers.end()) {
      headers[kCredentialName] = client->GetLoginCredential();
    }
  }
  // The query of a GET, the body of the others.
  const std::string text = BuildQueryString(params, true);
  record->request_param = text;
  const int32_t code =
      client->Send({kKinds[method], method == kGet ? url + "?" + text : url,
                    MakeHeaderLines(headers), method == kGet ? std::string() : text},
                   answer);
  // sendRequest passes this copy to the real-name callback after the call.
  if (code == 433) record->response = *answer;
  return code;
}

// The credential step: the caller's headers, with the client's credential as "Login-Credential"
// when the caller gave none and the client holds one.
HeaderMap WithCredential(HeaderMap headers, const std::string& credential) {
  // A credential supplied by the caller wins, even an empty one, since only the presence of the
  // name is tested.
  if (headers.find(kCredentialName) == headers.end() && !credential.empty()) {
    headers[kCredentialName] = credential;
  }
  return headers;
}

}  // namespace

void HttpInterface::requestUrl(const std::string& url, std::string* answer) {
  // Send treats a URL as the service's by the configured and discovered hosts, so discovery has to
  // come first for a discovered host to be recognised and get the credential header.
  EnsureDiscovered();
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  const auto started = std::chrono::steady_clock::now();
  // The caller's URL may lead anywhere; the credential goes only to the service.
  const int32_t code = Send(
      {TransportKind::kGet, url, {GetCredentialHeader()}, std::string(), Destination::kAnyHost},
      answer);
  auto* record = new HttpRequestInfo;
  record->http_code = code;
  record->error_code = code;
  record->response_time = ElapsedMilliseconds(started);
  record->server_url = url;
  reportData(record);
  // This method returns no code, so an empty answer is how the caller sees a failure; error text
  // from the server is dropped.
  if (code != 200) answer->clear();
}

int32_t HttpInterface::requestApi(const std::string& path, const ParamMap& params,
                                  const HeaderMap& headers, int32_t method, bool through_gateway,
                                  bool gateway_list, std::string* answer) {
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  const HeaderMap own_headers = WithCredential(headers, GetLoginCredential());
  if (through_gateway) {
    GatewayRequester requester(kFormContentType, this);
    const std::vector<std::string> base_urls = gateway_list ? ApiBaseUrls() : OpenApiBaseUrls();
    // On the gateway road 0 is a GET and every other method number a POST, so 2 and 3 do not turn
    // into PUT or DELETE there.
    return method == kGet ? requester.GatewayGet(base_urls, path, params, answer, own_headers)
                          : requester.GatewayPost(base_urls, path, params, answer, own_headers);
  }
  // RunNamedRequest returns only a bool, so the lambda leaves the code of its latest attempt here.
  // It stays 0 when no attempt is made.
  int32_t result = 0;
  // DispatchRequestByMethod: the request lambda of each attempt.
  RunNamedRequest(path, path, [&](const std::string& url, HttpRequestInfo* record) {
    // The old `result` goes in as `unchanged`, so an unsupported method such as 7 keeps returning
    // 0 on every attempt.
    result = SendPlainRequest(this, method, url, record, answer, params, own_headers, result);
    // The record reports the status found in the body, while the returned value remains the
    // transport's code.
    record->error_code = ParseResponseStatus(*answer);
    return result;
  });
  return result;
}

int32_t HttpInterface::sendRequest(const std::vector<std::string>& base_urls,
                                   const std::string& path, const ParamMap& params,
                                   const HeaderMap& headers, int32_t method, bool through_gateway,
                                   bool /*unused*/, std::string* answer) {
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  // The caller's base URLs are held to the service's hosts by Send.
  const HeaderMap own_headers = WithCredential(headers, GetLoginCredential());
  if (through_gateway) {
    GatewayRequester requester(kFormContentType, this);
    return method == kGet ? requester.GatewayGet(base_urls, path, params, answer, own_headers)
                          : requester.GatewayPost(base_urls, path, params, answer, own_headers);
  }
  int32_t code = 0;
  for (const std::string& base_url : base_urls) {
    // A fresh record for each attempt, used only to bring back the text of a 433 answer; unlike
    // the gateway road, this loop reports nothing.
    HttpRequestInfo record;
    code =
        SendPlainRequest(this, method, base_url + path, &record, answer, params, own_headers, code);
    if (code == 200) break;
    // Only 200 and 401 end this loop. A 400, which stops the gateway road, goes on to the next
    // base URL here.
    if (code == 401) {
      RunUnauthorizedCallback();
      break;
    }
    if (code == 433) RunRealNameAuthCallback(record.response);
    WEBCLIENT_LOG_ERROR("%s failed, error code is %d", RedactUrl(path).c_str(), code);
  }
  return code;
}

int32_t HttpInterface::postJson(const std::string& path, const std::string& json_text,
                                HeaderMap headers, bool through_gateway, bool gateway_list) {
  // The answer is needed for the exchange but not handed out; callers of postJson get the code
  // alone.
  std::string answer;
  if (through_gateway) {
    GatewayRequester requester(kFormContentType, this);
    return requester.GatewayPostJson(gateway_list ? ApiBaseUrls() : OpenApiBaseUrls(), path,
                                     json_text, &answer,
                                     WithCredential(headers, GetLoginCredential()));
  }
  int32_t code = 0;
  // GetApiUrls returns a copy, and the range-for keeps that temporary alive because its member is
  // bound directly. Going through a function that returns a reference into it would leave the loop
  // with a dangling list.
  for (const std::string& host : GetApiUrls().upload_urls) {
    // On this road the client's credential line is the only header passed on; `headers` counts for
    // the gateway alone. No callback runs and nothing is reported, and the loop goes on after any
    // code but 200.
    code =
        Send({TransportKind::kPostJson, UploadUrl(host, path), {GetCredentialHeader()}, json_text},
             &answer);
    if (code == 200) break;
  }
  return code;
}
