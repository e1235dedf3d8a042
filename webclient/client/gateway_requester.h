// GatewayRequester: signed and traced requests to the API gateway over a list of base URLs.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "webclient/signing/gateway_signing.h"

class HttpInterface;

// "<yyyymmddhhmmss>-<device id>-<8 GUID digits>-<0000..9999>-0000-00" from the local time.
std::string MakeTraceId(const std::string& guid, const std::string& device_id);

// Each call tries the base URLs in order until one answers 200, and stops early on 400, 401,
// 433 and 434. The result is the code of the last attempt, 0 for an empty list.
class GatewayRequester {
 public:
  GatewayRequester(std::string content_type, HttpInterface* client);

  int32_t GatewayGet(const std::vector<std::string>& base_urls, const std::string& path,
                     const ParamMap& params, std::string* response, const HeaderMap& headers);
  int32_t GatewayPost(const std::vector<std::string>& base_urls, const std::string& path,
                      const ParamMap& params, std::string* response, const HeaderMap& headers);
  // Not reported; the transport sends its own JSON content type.
  int32_t GatewayPostJson(const std::vector<std::string>& base_urls, const std::string& path,
                          const std::string& body, std::string* response, const HeaderMap& headers);

 private:
  enum class Kind { kGet, kPost, kPostJson };
  int32_t Send(Kind kind, const std::vector<std::string>& base_urls, const std::string& path,
               const ParamMap& params, const std::string& json_body, std::string* response,
               const HeaderMap& headers);

  std::string content_type_;
  HttpInterface* client_;
};
