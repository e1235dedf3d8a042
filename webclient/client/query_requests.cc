// Request lambdas and texts of the query operations.
#include "webclient/client/query_requests.h"

#include "webclient/client/named_requests.h"
#include "webclient/signing/gateway_signing.h"

// Builds the request lambdas that run once per URL tried, and the query and path texts that go
// into those URLs. A lambda sends through HttpInterface::Send, fills the attempt's record by way
// of FinishNamedAttempt and returns the code, and KeepingCode can wrap it to pass that code on.
// Texts are captured as copies, but the client, the answer and the code are plain pointers, which
// must outlive the lambda.
HttpInterface::RequestLambda MakeGetLambda(HttpInterface* client,
                                           HttpInterface::HeaderLines header_lines,
                                           std::string suffix, std::string request_param,
                                           std::string* answer) {
  return [=](const std::string& url, HttpRequestInfo* record) {
    const int32_t code =
        client->Send({HttpInterface::TransportKind::kGet, url + suffix, header_lines}, answer);
    record->request_param = request_param;
    FinishNamedAttempt(code, *answer, record);
    return code;
  };
}

HttpInterface::RequestLambda MakePostLambda(HttpInterface* client,
                                            HttpInterface::HeaderLines header_lines,
                                            std::string body, std::string request_param,
                                            std::string* answer) {
  return [=](const std::string& url, HttpRequestInfo* record) {
    const int32_t code =
        client->Send({HttpInterface::TransportKind::kPost, url, header_lines, body}, answer);
    // The reported text is the caller's own and separate from the body, so it can differ from what
    // is sent.
    record->request_param = request_param;
    FinishNamedAttempt(code, *answer, record);
    return code;
  };
}

// The code is overwritten by each attempt, so the last one remains; if the lambda is never run, it
// keeps the caller's value.
HttpInterface::RequestLambda KeepingCode(HttpInterface::RequestLambda request, int32_t* code) {
  return [request, code](const std::string& url, HttpRequestInfo* record) {
    *code = request(url, record);
    return *code;
  };
}

// There is no leading "?" here: a caller such as getSmartRouteTable puts it in front.
std::string VersionQuery(int32_t client_type, const std::string& version) {
  return "client_type=" + std::to_string(client_type) + "&version=" + PercentEncode(version);
}

// The whole text must be "." or ".." to be refused for its dots, so "a..b" passes. On false the
// segment is left untouched.
bool EncodePathSegment(const std::string& text, std::string* segment) {
  if (text.empty() || text == "." || text == ".." ||
      text.find_first_of("/\\?#%") != std::string::npos) {
    return false;
  }
  *segment = PercentEncode(text);
  return true;
}
