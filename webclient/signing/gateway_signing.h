// Gateway request signing: the "X-Ca-" headers, the HMAC-SHA256 signature over the request's
// canonical text, and the header and query texts of the request layers.
#pragma once

#include <map>
#include <string>
#include <vector>

// Ordered by byte-wise comparison of the names.
typedef std::map<std::string, std::string> HeaderMap;
typedef std::map<std::string, std::string> ParamMap;

// Adds "X-Ca-Key", "X-Ca-Timestamp", "X-Ca-Stage", "X-Ca-Signature", "Accept", "X-Ca-Nonce"
// and "X-Ca-Signature-Headers" for the method and the path (with its unencoded query).
void AddGatewayHeaders(const std::string& path_with_query, const std::string& method,
                       HeaderMap* headers, const std::string& content_type);
// Signs the path followed by "?" and the unencoded query of the parameters, when there is one.
void AddGatewayHeadersWithQuery(const std::string& path, const ParamMap& params,
                                const std::string& method, HeaderMap* headers,
                                const std::string& content_type);
// The text that is signed: method, accept, content type, the header text and the path.
std::string GatewayStringToSign(const std::string& path_with_query, const std::string& method,
                                const std::string& header_text, const std::string& content_type,
                                const std::string& accept);
// Base64 of the HMAC-SHA256 of GatewayStringToSign under the application secret.
std::string SignGatewayRequest(const std::string& path_with_query, const std::string& method,
                               const std::string& header_text, const std::string& content_type,
                               const std::string& accept);
// The 32 raw digest bytes.
std::string HmacSha256(const std::string& data, const std::string& key);
// "name:value" per entry, in map order.
std::vector<std::string> MakeHeaderLines(const std::map<std::string, std::string>& map);
// The lines with the separator between them, empty lines left out.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& separator);
// The lines of the map, joined.
std::string JoinHeaderLines(const std::map<std::string, std::string>& map,
                            const std::string& separator);
// "name=value" joined by "&"; entries with empty values are left out (a map whose first entry
// is empty gives a leading "&"). With `encode`, names and values are percent-encoded up to their
// first NUL.
std::string BuildQueryString(const ParamMap& params, bool encode);
// Unreserved bytes stay; every other byte becomes "%XX" (upper-case hexadecimal).
std::string PercentEncode(const std::string& value);
