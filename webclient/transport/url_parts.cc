// ParseUrl over libcurl's URL API.
#include "webclient/transport/url_parts.h"

#include <cctype>
#include <memory>

#include "webclient/transport/curl_api.h"

namespace {

// Splits a URL with libcurl's own parser, so that checks made on the parts agree with what a later
// transfer will connect to.
struct UrlDeleter {
  void operator()(CURLU* url) const { GetCurlApi()->url_cleanup(url); }
};

}  // namespace

bool ParseUrl(const std::string& url, UrlParts* parts) {
  const CurlApi* curl = GetCurlApi();
  if (curl == nullptr) return false;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl->url());
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  // libcurl allocates each part, so it is copied and then freed. A null `out` only asks whether
  // the part exists.
  auto part = [&](CURLUPart which, std::string* out) {
    char* value = nullptr;
    if (curl->url_get(parsed.get(), which, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return false;
    if (out != nullptr) *out = value;
    curl->free(value);
    return true;
  };
  *parts = UrlParts();
  // All three parts are required; on failure `parts` may be partly filled.
  if (!part(CURLUPART_SCHEME, &parts->scheme) || !part(CURLUPART_HOST, &parts->host) ||
      !part(CURLUPART_PORT, &parts->port)) {
    return false;
  }
  // Lets callers compare the scheme with "https" directly.
  for (char& c : parts->scheme) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  parts->has_user = part(CURLUPART_USER, nullptr) || part(CURLUPART_PASSWORD, nullptr);
  return true;
}
