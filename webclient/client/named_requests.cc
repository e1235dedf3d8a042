// Named requests: each discovered server in turn, every attempt reported.
#include "webclient/client/named_requests.h"

#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/log/secret_text.h"
#include "webclient/signing/gateway_signing.h"

// Runs a request against the discovered servers in turn until one answers 200 or 401, and fills a
// report record for each attempt. The caller supplies a lambda that sends to a full URL;
// RunNamedRequest builds that URL, adds code, timing and server to the record and passes it to
// reportData. For 433 the lambda leaves the answer in the record, from where the loop takes it for
// the real-name callback.
void FinishNamedAttempt(int32_t code, const std::string& answer, HttpRequestInfo* record) {
  record->error_code = ParseResponseStatus(answer);
  if (code == 433) record->response = answer;
}

HttpInterface::RequestLambda MakeFormPostLambda(HttpInterface* client,
                                                HttpInterface::HeaderLines header_lines,
                                                std::string body) {
  // Headers and body are copied into the lambda, so it can be called once per server. The client
  // is held as a plain pointer and must outlive it.
  return [client, header_lines, body](const std::string& url, HttpRequestInfo* record) {
    std::string answer;
    const int32_t code =
        client->Send({HttpInterface::TransportKind::kPost, url, header_lines, body}, &answer);
    record->request_param = body;
    FinishNamedAttempt(code, answer, record);
    return code;
  };
}

bool HttpInterface::RunNamedRequest(const std::string& name, const std::string& path,
                                    RequestLambda request) {
  EnsureDiscovered();
  // The list is read afresh before each server, so a list replaced meanwhile is followed.
  for (size_t index = 0;; ++index) {
    const std::vector<std::string> servers = GetApiUrls().server_urls;
    if (index >= servers.size()) break;
    const std::string& server = servers[index];
    const auto started = std::chrono::steady_clock::now();
    auto* record = new HttpRequestInfo;
    const int32_t code = request("https://" + server + path, record);
    // Copied out before reportData takes the record, because the callback needs the text
    // afterwards and the record is not touched again.
    const std::string body_433 = code == 433 ? record->response : std::string();
    record->http_code = code;
    record->response_time = ElapsedMilliseconds(started);
    record->request_url = path;
    record->server_url = server;
    reportData(record);
    if (code == 200) return true;
    // 401 ends the run after its callback, with no further server tried. A 433 also runs a
    // callback but then moves on to the next server.
    if (code == 401) {
      RunUnauthorizedCallback();
      return false;
    }
    if (code == 433) RunRealNameAuthCallback(body_433);
    // A caller's path serves as the name of a generic request.
    WEBCLIENT_LOG_ERROR("%s failed, error code is %d", RedactUrl(name).c_str(), code);
  }
  return false;
}

void HttpInterface::forceOffline() {
  EnsureDiscovered();
  if (GetLoginCredential().empty()) return;
  const std::string body =
      "client_type=" + std::to_string(client_type_) + "&version=" + PercentEncode(client_version());
  // The outcome is ignored: the caller is not told whether a server accepted the request.
  RunNamedRequest("forceOffline", GetApiUrls().force_offline,
                  MakeFormPostLambda(this, {GetCredentialHeader()}, body));
}
