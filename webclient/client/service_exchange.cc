// HttpInterface::Send and IsServiceUrl: the one gate between the request layers and the
// transport, which keeps the credential and the gateway signature on the service's hosts.
#include <strings.h>

#include <algorithm>

#include "webclient/client/http_interface.h"
#include "webclient/log/interface_log.h"
#include "webclient/log/secret_text.h"
#include "webclient/settings/client_settings.h"
#include "webclient/settings/process_switches.h"
#include "webclient/signing/gateway_signing.h"
#include "webclient/transport/http_transport.h"
#include "webclient/transport/url_parts.h"

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Where the authority of "scheme://authority..." ends: at the path, the query, the fragment
// or a backslash; npos without "://".
size_t AuthorityEnd(const std::string& url, size_t* authority) {
  const size_t separator = url.find("://");
  if (separator == std::string::npos) return std::string::npos;
  *authority = separator + 3;
  return std::min(url.find_first_of("/?#\\", *authority), url.size());
}

bool HasUserInformation(const std::string& url, const UrlParts& parts) {
  size_t authority = 0;
  const size_t end = AuthorityEnd(url, &authority);
  return parts.has_user || (end != std::string::npos && url.find('@', authority) < end);
}

// What follows the authority is a path that starts with "/" and holds no "@", no backslash and
// no second "//" authority (its query included).
bool HasPlainPath(const std::string& url) {
  size_t authority = 0;
  const size_t end = AuthorityEnd(url, &authority);
  if (end == std::string::npos || end == url.size()) return false;
  const std::string rest = url.substr(end);
  return rest[0] == '/' && rest.find_first_of("@\\") == std::string::npos &&
         rest.find("//") == std::string::npos;
}

// A host entry ("host", "host:port", or with a scheme or a path) names the URL's host and port;
// an entry without a port stands for the default port of the URL's scheme.
bool EntryNames(const std::string& entry, const UrlParts& url) {
  if (entry.empty()) return false;
  std::string authority = entry;
  const size_t separator = authority.find("://");
  if (separator != std::string::npos) authority.erase(0, separator + 3);
  authority.erase(std::min(authority.find_first_of("/?#"), authority.size()));
  UrlParts named;
  return ParseUrl(url.scheme + "://" + authority, &named) && !named.has_user &&
         EqualsIgnoringCase(named.host, url.host) && named.port == url.port;
}

bool AnyEntryNames(const std::vector<std::string>& entries, const UrlParts& url) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& entry) { return EntryNames(entry, url); });
}

// Any byte below 0x20, and DEL.
bool HoldsControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool HttpInterface::IsServiceUrl(const std::string& url) const {
  UrlParts parts;
  if (!ParseUrl(url, &parts) || HasUserInformation(url, parts) || !HasPlainPath(url)) {
    return false;
  }
  const ClientSettings s = GetClientSettings();
  if (HasProcessSwitch("enable-test-environment") &&
      (parts.scheme == "http" || parts.scheme == "https") &&
      AnyEntryNames({s.test_discovery_address, s.test_api_host, s.test_api_host_2, s.test_env_host,
                     s.test_web_site, s.test_pc_web_front, s.test_pc_app_front,
                     ProcessSwitchValue("force-image-url")},
                    parts)) {
    return true;
  }
  if (parts.scheme != "https") return false;
  const ApiUrls record = GetApiUrls();
  return AnyEntryNames({s.discovery_host_1, s.discovery_host_2, s.discovery_address,
                        s.default_upload_host, s.api_host, s.api_fast_host, s.open_api_host,
                        s.web_site, s.pc_web_front, s.pc_app_front},
                       parts) ||
         AnyEntryNames(record.server_urls, parts) || AnyEntryNames(record.upload_urls, parts);
}

int32_t HttpInterface::Send(const Exchange& exchange, std::string* response) {
  std::string scratch;
  if (response == nullptr) response = &scratch;
  const bool service = IsServiceUrl(exchange.url);
  UrlParts parts;
  const char* refusal = nullptr;
  if (!ParseUrl(exchange.url, &parts)) {
    refusal = "not a URL";
  } else if (HasUserInformation(exchange.url, parts)) {
    refusal = "the URL carries user information";
  } else if (std::any_of(exchange.header_lines.begin(), exchange.header_lines.end(),
                         HoldsControlCharacter)) {
    refusal = "a header line holds a control character";
  } else if (!service && exchange.destination == Destination::kService) {
    refusal = "not a URL of the service";
  }
  if (refusal != nullptr) {
    WEBCLIENT_LOG_ERROR("request to %s refused: %s", RedactUrl(exchange.url).c_str(), refusal);
    *response = std::string("request refused: ") + refusal + "\n";
    return kRefusedCode;
  }
  // Elsewhere than the service, an exchange for any host goes bare.
  const std::string header_text =
      service ? JoinLines(exchange.header_lines, "\r\n") : std::string();
  const std::string cert = service ? certificate_path() : std::string();
  // The service's cookies stay with the service, and no other host's enter the jar.
  const CookieJar jar = service ? CookieJar::kUsed : CookieJar::kUnused;
  const std::string& url = exchange.url;
  switch (exchange.kind) {
    case TransportKind::kGet:
      return HttpGet(url, header_text, response, cert, jar);
    case TransportKind::kPost:
      return HttpPost(url, header_text, exchange.body, response, cert, jar);
    case TransportKind::kPut:
      return HttpPut(url, header_text, exchange.body, response, cert, jar);
    case TransportKind::kDelete:
      return HttpDelete(url, header_text, exchange.body, response, cert, jar);
    case TransportKind::kPostJson:
      return HttpPostJson(url, header_text, exchange.body, response, jar);
    case TransportKind::kUploadZip:
      return HttpUploadZip(url, header_text, exchange.body, response, cert, jar);
  }
  return kRefusedCode;
}
