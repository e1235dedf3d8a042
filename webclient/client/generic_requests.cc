// The general-purpose request operations: requestUrl, requestApi, sendRequest and postJson.
#include <chrono>

#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/named_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/transport/http_transport.h"

namespace {

constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
constexpr char kCredentialName[] = "Login-Credential";

enum Method { kGet = 0, kPostForm = 1, kPut = 2, kDelete = 3 };

// One plain request for one URL; the query or body text goes to the record, and the answer too
// for HTTP 433. Values are percent-encoded. Any other method sends nothing and gives
// `unchanged`.
int32_t SendPlainRequest(HttpInterface* client, int32_t method, const std::string& url,
                         HttpRequestInfo* record, std::string* answer, ParamMap params,
                         HeaderMap headers, int32_t unchanged) {
  int32_t code = unchanged;
  const std::string& cert = client->certificate_path();
  if (method == kGet || method == kPostForm) {
    const std::string query = BuildQueryString(params, true);
    record->request_param = query;
    const std::string header_text = JoinHeaderLines(headers, "\r\n");
    code = method == kGet ? HttpGet(url + "?" + query, header_text, answer, cert)
                          : HttpPost(url, header_text, query, answer, cert);
  } else if (method == kPut || method == kDelete) {
    params["version"] = client->client_version();
    params["client_type"] = std::to_string(client->client_type());
    // The client's own credential goes only to the service's hosts.
    if (headers.find(kCredentialName) == headers.end()) {
      headers[kCredentialName] =
          client->IsServiceUrl(url) ? client->GetLoginCredential() : std::string();
    }
    const std::string body = BuildQueryString(params, true);
    record->request_param = body;
    const std::string header_text = JoinHeaderLines(headers, "\r\n");
    code = method == kPut ? HttpPut(url, header_text, body, answer, cert)
                          : HttpDelete(url, header_text, body, answer, cert);
  } else {
    return unchanged;
  }
  if (code == 433) record->response = *answer;
  return code;
}

}  // namespace

void HttpInterface::requestUrl(const std::string& url, std::string* answer) {
  EnsureDiscovered();
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  const auto started = std::chrono::steady_clock::now();
  const int32_t code = HttpGet(url, CredentialHeaderFor(url), answer, certificate_path_);
  auto* record = new HttpRequestInfo;
  record->http_code = code;
  record->error_code = code;
  record->response_time =
      static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - started)
                               .count());
  record->server_url = url;
  reportData(record);
  if (code != 200) answer->clear();
}

int32_t HttpInterface::requestApi(const std::string& path, const ParamMap& params,
                                  const HeaderMap& headers, int32_t method, bool through_gateway,
                                  bool gateway_list, std::string* answer) {
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  HeaderMap own_headers = headers;
  const std::string credential = GetLoginCredential();
  if (own_headers.find(kCredentialName) == own_headers.end() && !credential.empty()) {
    own_headers[kCredentialName] = credential;
  }
  if (through_gateway) {
    GatewayRequester requester(kFormContentType, this);
    const std::vector<std::string> base_urls = gateway_list ? ApiBaseUrls() : OpenApiBaseUrls();
    return method == kGet ? requester.GatewayGet(base_urls, path, params, answer, own_headers)
                          : requester.GatewayPost(base_urls, path, params, answer, own_headers);
  }
  int32_t result = 0;
  // DispatchRequestByMethod: the request lambda of each attempt.
  RunNamedRequest(path, path, [&](const std::string& url, HttpRequestInfo* record) {
    result = SendPlainRequest(this, method, url, record, answer, params, own_headers, result);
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
  HeaderMap own_headers = headers;
  const std::string credential = GetLoginCredential();
  // The caller's base URLs may lead anywhere: the client's credential joins only when every one
  // of them is the service's.
  bool all_service = true;
  for (const std::string& base_url : base_urls) all_service &= IsServiceUrl(base_url + path);
  if (own_headers.find(kCredentialName) == own_headers.end() && !credential.empty() &&
      all_service) {
    own_headers[kCredentialName] = credential;
  }
  if (through_gateway) {
    GatewayRequester requester(kFormContentType, this);
    return method == kGet ? requester.GatewayGet(base_urls, path, params, answer, own_headers)
                          : requester.GatewayPost(base_urls, path, params, answer, own_headers);
  }
  int32_t code = 0;
  for (const std::string& base_url : base_urls) {
    HttpRequestInfo record;
    code =
        SendPlainRequest(this, method, base_url + path, &record, answer, params, own_headers, code);
    if (code == 200) break;
    if (code == 401) {
      RunUnauthorizedCallback();
      break;
    }
    if (code == 433) RunRealNameAuthCallback(record.response);
    WEBCLIENT_LOG_ERROR("%s failed, error code is %d", path.c_str(), code);
  }
  return code;
}

int32_t HttpInterface::postJson(const std::string& path, const std::string& json_text,
                                HeaderMap headers, bool through_gateway, bool gateway_list) {
  std::string answer;
  if (through_gateway) {
    const std::string credential = GetLoginCredential();
    if (headers.find(kCredentialName) == headers.end() && !credential.empty()) {
      headers[kCredentialName] = credential;
    }
    GatewayRequester requester(kFormContentType, this);
    return requester.GatewayPostJson(gateway_list ? ApiBaseUrls() : OpenApiBaseUrls(), path,
                                     json_text, &answer, headers);
  }
  int32_t code = 0;
  for (const std::string& host : GetApiUrls().upload_urls) {
    // A host without a scheme is reached over https.
    const std::string url =
        (host.find("://") == std::string::npos ? "https://" + host : host) + path;
    code = HttpPostJson(url, CredentialHeaderFor(url), json_text, &answer);
    if (code == 200) break;
  }
  return code;
}
