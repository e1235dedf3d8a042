// Gateway signing over Crypto++'s HMAC-SHA256.
#include "webclient/signing/gateway_signing.h"

#include <cryptopp/filters.h>
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>
#include <stdio.h>

#include <cstring>

#include "base/base64.h"
#include "webclient/settings/client_settings.h"
#include "webclient/settings/process_switches.h"
#include "webclient/signing/guid_string.h"
#include "webclient/signing/server_clock.h"

namespace {

// Turns a request's method, path and headers into the signed header set of the gateway.
// AddGatewayHeadersWithQuery appends the unencoded query to the path and hands over to
// AddGatewayHeaders, which puts key, time and stage into the caller's map, joins the map to text
// and has SignGatewayRequest sign it. Settings, switches and clock are read at each call, so
// nothing is kept between requests. The order of the map writes matters, because the signature
// covers the map as it stands when it is joined.
const char* GatewayStage() {
  // Looked up first, so the test switch wins when both are given.
  if (HasProcessSwitch("enable-test-environment")) return "TEST";
  if (HasProcessSwitch("enable-pre-environment")) return "PRE";
  return "RELEASE";
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string HmacSha256(const std::string& data, const std::string& key) {
  CryptoPP::HMAC<CryptoPP::SHA256> hmac(reinterpret_cast<const CryptoPP::byte*>(key.data()),
                                        key.size());
  std::string digest;
  // With `true` the source pumps all data inside its constructor, so `digest` is complete on the
  // next line. The source owns the filter and the filter its sink; `hmac` is only referenced and
  // must outlive them.
  CryptoPP::StringSource source(data, true,
                                new CryptoPP::HashFilter(hmac, new CryptoPP::StringSink(digest)));
  return digest;
}

std::string GatewayStringToSign(const std::string& path_with_query, const std::string& method,
                                const std::string& header_text, const std::string& content_type,
                                const std::string& accept) {
  return method + "\n" + accept + "\n" + "\n" + content_type + "\n" + "\n" + header_text + "\n" +
         path_with_query;
}

std::string SignGatewayRequest(const std::string& path_with_query, const std::string& method,
                               const std::string& header_text, const std::string& content_type,
                               const std::string& accept) {
  const std::string digest =
      HmacSha256(GatewayStringToSign(path_with_query, method, header_text, content_type, accept),
                 GetClientSettings().app_secret);
  std::string signature;
  // A failed encoding gives an empty signature, which the caller stores like any other.
  if (!cr_base::Base64Encode(digest, &signature)) signature.clear();
  return signature;
}

void AddGatewayHeaders(const std::string& path_with_query, const std::string& method,
                       HeaderMap* headers, const std::string& content_type) {
  (*headers)["X-Ca-Key"] = GetClientSettings().app_key;
  // Zero means the server time was never set; the local clock then stands in.
  int64_t timestamp = GetServerTime();
  if (timestamp == 0) timestamp = CurrentTimeMs();
  (*headers)["X-Ca-Timestamp"] = std::to_string(timestamp);
  (*headers)["X-Ca-Stage"] = GatewayStage();
  // Taken before the signature, Accept and nonce go in, so these stay outside the signed text. An
  // empty map on entry gives the lines of X-Ca-Key, X-Ca-Stage and X-Ca-Timestamp, in that order.
  const std::string header_text = JoinHeaderLines(*headers, "\n");
  (*headers)["X-Ca-Signature"] =
      SignGatewayRequest(path_with_query, method, header_text, content_type, "*/*");
  (*headers)["Accept"] = "*/*";
  (*headers)["X-Ca-Nonce"] = MakeGuidString();
  (*headers)["X-Ca-Signature-Headers"] = "X-Ca-Timestamp,X-Ca-Key,X-Ca-Stage";
}

void AddGatewayHeadersWithQuery(const std::string& path, const ParamMap& params,
                                const std::string& method, HeaderMap* headers,
                                const std::string& content_type) {
  // Signed unencoded: "/a" with b = "1 2" is signed as "/a?b=1 2".
  const std::string query = BuildQueryString(params, false);
  AddGatewayHeaders(query.empty() ? path : path + "?" + query, method, headers, content_type);
}

std::vector<std::string> MakeHeaderLines(const std::map<std::string, std::string>& map) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : map) lines.push_back(name + ":" + value);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& separator) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += separator;
    text += line;
  }
  return text;
}

std::string JoinHeaderLines(const std::map<std::string, std::string>& map,
                            const std::string& separator) {
  return JoinLines(MakeHeaderLines(map), separator);
}

std::string PercentEncode(const std::string& value) {
  std::string encoded;
  for (const char* p = value.c_str(); *p != 0; ++p) {
    // Unsigned, so that a byte above 0x7F prints as two digits: 0xE4 gives "%E4", which with its
    // NUL fills the four characters of `escape`.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (IsUnreserved(c)) {
      encoded.push_back(static_cast<char>(c));
    } else {
      char escape[4];
      snprintf(escape, sizeof(escape), "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

std::string BuildQueryString(const ParamMap& params, bool encode) {
  std::string query;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (it->second.empty()) continue;
    if (it != params.begin()) query += "&";
    // Names from callers are encoded too, so that no name can start another pair.
    query += encode ? PercentEncode(it->first) + "=" + PercentEncode(it->second)
                    : it->first + "=" + it->second;
  }
  return query;
}
