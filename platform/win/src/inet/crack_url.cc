// InternetCrackUrlA: the scheme, host name and port of a URL.
#include <string.h>
#include <strings.h>
#include <wininet.h>

#include <string_view>

namespace {

// Splits a URL into scheme number, host and port by slicing one view of the caller's text.
// InternetCrackUrlA finds "://", looks the scheme up in kSchemes, isolates the authority and takes
// an optional port off its end through ReadPort. Rejections leave through Fail, which sets the
// last error and yields FALSE.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

struct Scheme {
  const char* name;
  INTERNET_SCHEME number;
  INTERNET_PORT default_port;
};

constexpr Scheme kSchemes[] = {
    {"http", INTERNET_SCHEME_HTTP, INTERNET_DEFAULT_HTTP_PORT},
    {"https", INTERNET_SCHEME_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
    {"ftp", INTERNET_SCHEME_FTP, INTERNET_DEFAULT_FTP_PORT},
};

const Scheme* FindScheme(std::string_view name) {
  for (const Scheme& scheme : kSchemes) {
    // The sizes must match first, since comparing only the view's length would let "htt" pass as
    // "http".
    if (name.size() == strlen(scheme.name) &&
        strncasecmp(name.data(), scheme.name, name.size()) == 0) {
      return &scheme;
    }
  }
  return nullptr;
}

// "digits" of 1..65535.
bool ReadPort(std::string_view text, INTERNET_PORT* port) {
  // Five digits keep the value at 99999 or less, so it cannot overflow; "00080" reads as 80.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<INTERNET_PORT>(value);
  return true;
}

}  // namespace

BOOL InternetCrackUrlA(LPCSTR url, DWORD url_length, DWORD /*flags*/, URL_COMPONENTSA* components) {
  if (url == nullptr || components == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const std::string_view whole(url, url_length != 0 ? url_length : strlen(url));
  const size_t separator = whole.find("://");
  if (separator == std::string_view::npos) return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  const Scheme* scheme = FindScheme(whole.substr(0, separator));
  if (scheme == nullptr) return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  std::string_view authority = whole.substr(separator + 3);
  // Cutting here, before the search for '@', keeps an '@' in a path or query from being taken for
  // the end of user information.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A bracketed IPv6 address keeps its colons.
  const size_t close = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  std::string_view host = authority;
  INTERNET_PORT port = scheme->default_port;
  // Only a colon after the closing bracket starts a port: "[::1]:8080" gives host "[::1]" and port
  // 8080, while "[::1]" keeps the default port.
  if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
    host = authority.substr(0, colon);
    if (!ReadPort(authority.substr(colon + 1), &port)) return Fail(ERROR_INTERNET_INVALID_URL);
  }
  if (host.empty()) return Fail(ERROR_INTERNET_INVALID_URL);
  if (components->lpszHostName != nullptr) {
    // The length must also cover the terminator, so one equal to the host's size is refused. The
    // failure reports the size with the terminator, success the size without it.
    if (components->dwHostNameLength <= host.size()) {
      components->dwHostNameLength = static_cast<DWORD>(host.size() + 1);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    memcpy(components->lpszHostName, host.data(), host.size());
    components->lpszHostName[host.size()] = 0;
    components->dwHostNameLength = static_cast<DWORD>(host.size());
  } else if (components->dwHostNameLength != 0) {
    // Without a buffer the caller gets a pointer into its own URL, not terminated after the host,
    // so the length must be used with it.
    components->lpszHostName = const_cast<LPSTR>(host.data());
    components->dwHostNameLength = static_cast<DWORD>(host.size());
  }
  components->nScheme = scheme->number;
  components->nPort = port;
  return TRUE;
}
