// GatewayRequester: one loop over the base URLs serves the three request kinds.
#include "webclient/client/gateway_requester.h"

#include <stdio.h>

#include <chrono>

#include "base/rand_util.h"
#include "base/time/time.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/log/secret_text.h"
#include "webclient/signing/guid_string.h"

namespace {

// Indexes the names by enum value, so their order must match Kind in the header; a new kind needs
// its name at the same position, or the read runs past the array.
const char* KindName(int kind) {
  static const char* const kNames[] = {"GatewayGet", "GatewayPost", "GatewayPostJson"};
  return kNames[kind];
}

// Codes after which Send tries no further base URL. 200 is not listed because Send returns it
// before asking here.
bool EndsTheCall(int32_t code) { return code == 400 || code == 401 || code == 433 || code == 434; }

}  // namespace

std::string MakeTraceId(const std::string& guid, const std::string& device_id) {
  cr_base::Time::Exploded now;
  cr_base::Time::Now().LocalExplode(&now);
  char stamp[64];
  snprintf(stamp, sizeof(stamp), "%d%02d%02d%02d%02d%02d", now.year, now.month, now.day_of_month,
           now.hour, now.minute, now.second);
  char random[16];
  snprintf(random, sizeof(random), "%04d", cr_base::RandInt(0, 9999));
  // Takes the characters at positions 1 to 8, so "{1234ABCD-..." gives "1234ABCD". The size test
  // matters because substr throws when the start lies past the end; an empty GUID leaves this part
  // empty instead.
  const std::string guid_part = guid.size() > 1 ? guid.substr(1, 8) : std::string();
  return std::string(stamp) + "-" + device_id + "-" + guid_part + "-" + random + "-0000-00";
}

// The client is borrowed, not deleted here, and must outlive the requester.
GatewayRequester::GatewayRequester(std::string content_type, HttpInterface* client)
    : content_type_(std::move(content_type)), client_(client) {}

int32_t GatewayRequester::GatewayGet(const std::vector<std::string>& base_urls,
                                     const std::string& path, const ParamMap& params,
                                     std::string* response, const HeaderMap& headers) {
  return Send(Kind::kGet, base_urls, path, params, std::string(), response, headers);
}

int32_t GatewayRequester::GatewayPost(const std::vector<std::string>& base_urls,
                                      const std::string& path, const ParamMap& params,
                                      std::string* response, const HeaderMap& headers) {
  return Send(Kind::kPost, base_urls, path, params, std::string(), response, headers);
}

int32_t GatewayRequester::GatewayPostJson(const std::vector<std::string>& base_urls,
                                          const std::string& path, const std::string& body,
                                          std::string* response, const HeaderMap& headers) {
  return Send(Kind::kPostJson, base_urls, path, ParamMap(), body, response, headers);
}

int32_t GatewayRequester::Send(Kind kind, const std::vector<std::string>& base_urls,
                               const std::string& path, const ParamMap& params,
                               const std::string& json_body, std::string* response,
                               const HeaderMap& headers) {
  std::string scratch;
  // Lets a caller pass null while the steps below, which read the answer for status, callback and
  // log, still have a valid string.
  if (response == nullptr) response = &scratch;
  // Made once before the loop, so every attempt of one call carries the same trace ID.
  const std::string trace_id = MakeTraceId(MakeGuidString(), client_->device_id());
  client_->getNtpTime();
  int32_t code = 0;
  for (const std::string& base_url : base_urls) {
    HeaderMap all;
    if (kind == Kind::kPostJson) {
      AddGatewayHeaders(path, "POST", &all, content_type_);
    } else {
      AddGatewayHeadersWithQuery(path, params, kind == Kind::kGet ? "GET" : "POST", &all,
                                 content_type_);
    }
    all["Trace-Id"] = trace_id;
    // The signature headers and the Trace-Id keep their values.
    all.insert(headers.begin(), headers.end());
    // Assignment, unlike the insert above, overwrites, so a Content-Type given by the caller loses
    // to a non-empty content_type_.
    if (kind != Kind::kPostJson && !content_type_.empty()) all["Content-Type"] = content_type_;
    const HttpInterface::HeaderLines header_lines = MakeHeaderLines(all);
    // For a GET this is appended to the URL, for a form POST it is the body; both also put it in
    // the report record.
    const std::string query =
        kind == Kind::kPostJson ? std::string() : BuildQueryString(params, true);
    const auto started = std::chrono::steady_clock::now();
    using Transport = HttpInterface::TransportKind;
    if (kind == Kind::kGet) {
      code =
          client_->Send({Transport::kGet, base_url + path + "?" + query, header_lines}, response);
    } else if (kind == Kind::kPost) {
      code = client_->Send({Transport::kPost, base_url + path, header_lines, query}, response);
    } else {
      code =
          client_->Send({Transport::kPostJson, base_url + path, header_lines, json_body}, response);
    }
    if (kind != Kind::kPostJson) {
      // On the heap because the report thread may work on it after this call has returned; it must
      // not be touched once reportData has it.
      auto* record = new HttpRequestInfo;
      record->http_code = code;
      record->error_code = code;
      record->response_time = ElapsedMilliseconds(started);
      record->request_url = path;
      record->server_url = base_url;
      record->request_param = query;
      // Both codes start as the transport's. A 200 can still carry another status in its body, so
      // only error_code is open to change here, while http_code stays 200.
      if (code == 200) ReadResponseStatus(*response, &record->error_code);
      if (code == 433) record->response = *response;
      client_->reportData(record);
    }
    if (code == 401) client_->RunUnauthorizedCallback();
    if (code == 433) client_->RunRealNameAuthCallback(*response);
    if (code == 200) return 200;
    WEBCLIENT_LOG_ERROR("%s %s, %s result: code is %d, response is %s",
                        KindName(static_cast<int>(kind)), RedactUrl(base_url).c_str(),
                        RedactUrl(path).c_str(), code, response->c_str());
    // Any other code moves on to the next base URL: 500 then 200 gives 200, 500 then 503 gives
    // 503, and 401 at the first URL leaves the second untried.
    if (EndsTheCall(code)) return code;
  }
  return code;
}
