// The HTTP transport over libcurl's easy interface.
#include "webclient/transport/http_transport.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <mutex>
#include <vector>

#include "base/files/scoped_file.h"
#include "base/strings/log_line_escape.h"
#include "webclient/files/native_path.h"
#include "webclient/log/interface_log.h"
#include "webclient/log/secret_text.h"
#include "webclient/settings/client_settings.h"
#include "webclient/transport/curl_api.h"
#include "webclient/transport/transport_settings.h"
#include "webclient/transport/url_parts.h"

namespace {

// Turns a request function's arguments into a libcurl exchange and its outcome into one number.
// The request functions fill a RequestSpec with what sets their kind apart and pass it to
// PerformRequest, which makes a fresh easy handle, sets the options, performs and reads the
// status. libcurl keeps bare pointers to the body, the response target, the root PEM and the
// header list, so these have to live until the last perform is over. Exchanges share no handle,
// only the settings, the cookie jar file and the cleanup lock. MeasureDownloadSpeed builds its own
// handle and bypasses PerformRequest.
constexpr int32_t kNoHandle = 2;
// 64 << 20 is 67,108,864 bytes. WriteToString counts what libcurl hands it, so a gzip answer is
// measured after decompression.
constexpr size_t kMaxResponseBytes = size_t{64} << 20;

// Valid once GetCurlApi gave a binding; every request kind checks that first.
const CurlApi& Curl() { return *GetCurlApi(); }
constexpr size_t kFailureTextSize = 1024;

// The mutex is allocated once and never destroyed, so a handle can still be cleaned up while the
// process's static objects are being torn down.
std::mutex& CleanupLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Handles are destroyed one at a time.
void CleanupHandle(CURL* handle) {
  // easy_cleanup is also where libcurl writes the cookie jar, so the lock keeps two threads from
  // writing that file at the same time.
  std::lock_guard<std::mutex> hold(CleanupLock());
  Curl().easy_cleanup(handle);
}

struct HandleDeleter {
  void operator()(CURL* handle) const { CleanupHandle(handle); }
};
using CurlHandle = std::unique_ptr<CURL, HandleDeleter>;

// Frees the whole list from its head; MeasureDownloadSpeed uses it for its resolve entry too.
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { Curl().slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

struct MimeDeleter {
  void operator()(curl_mime* mime) const { Curl().mime_free(mime); }
};

struct BioDeleter {
  void operator()(BIO* bio) const { Curl().bio_free(bio); }
};

// Frees each X509_INFO with its contents, then the stack itself. The casts are there because the
// binding holds OpenSSL's untyped stack functions, not the typed wrappers.
struct InfoStackDeleter {
  void operator()(STACK_OF(X509_INFO) * infos) const {
    Curl().stack_pop_free(reinterpret_cast<OPENSSL_STACK*>(infos),
                          reinterpret_cast<OPENSSL_sk_freefunc>(Curl().x509_info_free));
  }
};

// The body of one exchange; a body above the bound stops the transfer and is not kept.
struct BodyTarget {
  std::string* body;
  bool too_large = false;
};

// libcurl calls this once per chunk, with a size of 1, so returning `count` reports the whole
// chunk as taken. Any other number makes the perform end with CURLE_WRITE_ERROR.
size_t WriteToString(char* data, size_t size, size_t count, void* target) {
  if (data == nullptr || target == nullptr) return static_cast<size_t>(-1);
  auto* body = static_cast<BodyTarget*>(target);
  const size_t bytes = size * count;
  // The string never grows past the bound, so the subtraction cannot wrap. With 67,108,000 bytes
  // held, a chunk of 864 still fits and one of 865 stops the transfer.
  if (bytes > kMaxResponseBytes - body->body->size()) {
    // The flag lets PerformRequest tell this stop from other write errors when it logs.
    body->too_large = true;
    return 0;
  }
  body->body->append(data, bytes);
  return count;
}

// Claims the chunk as consumed so that the transfer goes on; libcurl counts the bytes for the
// speed by itself.
size_t DiscardBody(char* /*data*/, size_t /*size*/, size_t count, void* /*user*/) { return count; }

// Prepares each TLS context libcurl makes: no key log, whatever SSLKEYLOGFILE says (libcurl
// would write the session secrets of credential-bearing exchanges there), and the configured
// roots (`user`, a PEM text or null) added to the store; an unreadable root setting fails the
// handshake.
CURLcode PrepareTlsContext(CURL* /*handle*/, void* ssl_context, void* user) {
  auto* context = static_cast<SSL_CTX*>(ssl_context);
  Curl().ssl_ctx_set_keylog_callback(context, nullptr);
  if (user == nullptr) return CURLE_OK;
  const std::string& pem = *static_cast<const std::string*>(user);
  if (pem.empty()) return CURLE_OK;
  // BIO_new_mem_buf takes its length as an int, so a longer text could not be passed without
  // truncation.
  if (pem.size() > static_cast<size_t>(INT_MAX)) return CURLE_PEER_FAILED_VERIFICATION;
  // The BIO reads the string in place without copying it, so `user` must stay unchanged until the
  // parse below is done.
  std::unique_ptr<BIO, BioDeleter> bio(
      Curl().bio_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  X509_STORE* store = Curl().ssl_ctx_get_cert_store(context);
  if (!bio || store == nullptr) return CURLE_PEER_FAILED_VERIFICATION;
  std::unique_ptr<STACK_OF(X509_INFO), InfoStackDeleter> infos(
      Curl().pem_x509_info_read_bio(bio.get(), nullptr, nullptr, nullptr));
  const auto* stack = reinterpret_cast<const OPENSSL_STACK*>(infos.get());
  // A text without a single PEM block gives an empty stack, which is refused here just like a
  // failed parse.
  if (!infos || Curl().stack_num(stack) <= 0) return CURLE_PEER_FAILED_VERIFICATION;
  for (int i = 0; i < Curl().stack_num(stack); ++i) {
    // An entry may hold a certificate, a CRL or only a key, hence the null checks. The store takes
    // its own reference to what is added, so freeing the stack afterwards leaves the store intact.
    auto* info = static_cast<X509_INFO*>(Curl().stack_value(stack, i));
    // A certificate already in the store is no failure.
    if (info->x509 != nullptr) Curl().x509_store_add_cert(store, info->x509);
    if (info->crl != nullptr) Curl().x509_store_add_crl(store, info->crl);
  }
  return CURLE_OK;
}

// What differs between the request kinds.
struct RequestSpec {
  // For a body of the five bytes "ab", NUL, "cd", kUpToNul sends 2 bytes and kWhole sends 5.
  enum class Body { kNone, kUpToNul, kWhole };
  const char* custom_method = nullptr;
  Body body_kind = Body::kNone;
  // Borrowed from the caller, like `zip_path`; both strings must outlive PerformRequest.
  const std::string* body = nullptr;
  std::vector<std::string> header_lines;
  long connect_timeout = 0;
  long total_timeout = 0;
  bool offer_gzip = false;
  bool no_signal = true;
  std::string ca_file;
  const std::string* zip_path = nullptr;
  CookieJar jar = CookieJar::kUnused;
};

// `root_pem` is stored as a bare pointer and read during the handshake, so it must live until the
// perform returns; null adds no roots.
void SetTlsContextCallback(CURL* handle, const std::string* root_pem) {
  Curl().easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &PrepareTlsContext);
  Curl().easy_setopt(handle, CURLOPT_SSL_CTX_DATA, root_pem);
}

void SetTlsOptions(CURL* handle, const std::string* root_pem) {
  Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, static_cast<long>(kTransportVerifyPeer));
  // 2 makes libcurl require that the certificate names the host of the URL.
  Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  SetTlsContextCallback(handle, root_pem);
}

// libcurl writes the jar through a new file of the old jar's mode, so the jar is made, or
// turned, readable by its owner alone before libcurl reads it: an older build's 0644 jar ends
// 0600 too. A link is followed, as libcurl follows it.
void MakeJarOwnerOnly(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging when the path is a FIFO. Reading rights are enough,
  // because fchmod depends on owning the file, not on how it was opened.
  cr_base::ScopedFD jar(open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat info;
  // Only a regular file is changed, so a jar path such as /dev/null keeps its mode. A failure here
  // is ignored and the exchange goes on.
  if (jar.is_valid() && fstat(jar.get(), &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & 07777) != 0600) {
    fchmod(jar.get(), 0600);
  }
}

// The caller must hold the returned list until the last perform, since libcurl does not copy it.
// Plain string options are copied, so the settings need not live that long.
HeaderList SetCommonOptions(CURL* handle, const TransportSettings& settings,
                            std::vector<std::string> lines, CookieJar jar) {
  // An empty proxy setting also keeps libcurl from taking one from the environment.
  Curl().easy_setopt(handle, CURLOPT_PROXY, settings.proxy.c_str());
  Curl().easy_setopt(handle, CURLOPT_USERAGENT, settings.user_agent.c_str());
  lines.push_back("Client-Build-Version:" + settings.build_version);
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    // A failed append returns null and leaves the old list as it was; the separate variable keeps
    // that list reachable so it can still be freed.
    curl_slist* grown = Curl().slist_append(list, line.c_str());
    if (grown == nullptr) break;
    list = grown;
  }
  HeaderList owned(list);
  Curl().easy_setopt(handle, CURLOPT_HTTPHEADER, list);
  if (jar == CookieJar::kUsed && !settings.cookie_file.empty()) {
    MakeJarOwnerOnly(settings.cookie_file);
    // COOKIEJAR names the file written at cleanup. COOKIEFILE names the one read at the start and
    // also turns the cookie engine on.
    Curl().easy_setopt(handle, CURLOPT_COOKIEJAR, settings.cookie_file.c_str());
    Curl().easy_setopt(handle, CURLOPT_COOKIEFILE, settings.cookie_file.c_str());
  }
  return owned;
}

void LogRequestTiming(CURL* handle, const std::string& url, const TransportSettings& settings) {
  if (!settings.log_timing) return;
  double total = 0, lookup = 0, connect = 0, handshake = 0;
  Curl().easy_getinfo(handle, CURLINFO_TOTAL_TIME, &total);
  // Exchanges under half a second are not logged. The times read below all count from the start of
  // the transfer: a lookup of 0.05 and a connect of 0.12 mean that connecting itself took 0.07 s.
  if (total < 0.5) return;
  Curl().easy_getinfo(handle, CURLINFO_NAMELOOKUP_TIME, &lookup);
  Curl().easy_getinfo(handle, CURLINFO_CONNECT_TIME, &connect);
  Curl().easy_getinfo(handle, CURLINFO_APPCONNECT_TIME, &handshake);
  // Standard output carries the renderer's picture, so the lines go to standard error.
  fprintf(stderr,
          "URL: %s, time detail info:\n  total time: %lfs,\n  name lookup time: %lfs,\n"
          "  connect time: %lfs,\n  ssl hand shake time: %lfs\n\n",
          cr_base::EscapeForLogLine(RedactUrl(url)).c_str(), total, lookup, connect, handshake);
}

std::string PerformFailureText(CURLcode code) {
  char text[kFailureTextSize];
  snprintf(text, sizeof(text), "curl_easy_perform() failed:%s\n", Curl().easy_strerror(code));
  return text;
}

// The URL of a redirect answer when it stays on https and on the host and port of `url`.
bool SameHostHttpsRedirect(CURL* handle, const std::string& url, std::string* next) {
  long status = 0;
  Curl().easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;
  if (status < 300 || status > 399 ||
      Curl().easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
      location == nullptr) {
    return false;
  }
  // The text belongs to the handle, so it is copied before the handle is used again.
  const std::string target = location;
  UrlParts from, to;
  if (!ParseUrl(url, &from) || !ParseUrl(target, &to) || to.scheme != "https" ||
      to.host != from.host || to.port != from.port) {
    return false;
  }
  *next = target;
  return true;
}

constexpr int kMaxRedirects = 5;

// The handle is made first and the settings are copied once, so a change made during the exchange
// affects only later ones. The early returns give kNoHandle with an empty response.
int32_t PerformRequest(const std::string& url, const std::string& header_block, RequestSpec spec,
                       std::string* response) {
  response->clear();
  if (GetCurlApi() == nullptr) return kNoHandle;
  CurlHandle handle(Curl().easy_init());
  if (!handle) return kNoHandle;
  CURL* h = handle.get();
  const TransportSettings settings = GetTransportSettings();
  const std::string root_pem = GetClientSettings().root_certs_pem;

  // Each line of the block becomes an entry of its own.
  std::vector<std::string> lines = SplitHeaderBlock(header_block);
  // Lines the kind puts before the caller's block sit in front of it already.
  lines.insert(lines.end(), spec.header_lines.begin(), spec.header_lines.end());

  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // libcurl would turn user information into an Authorization header of its own.
  Curl().easy_setopt(h, CURLOPT_DISALLOW_USERNAME_IN_URL, 1L);
  // This replaces only the verb; the body options below still make libcurl send the request the
  // way it sends a POST.
  if (spec.custom_method != nullptr)
    Curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, spec.custom_method);
  if (spec.body_kind != RequestSpec::Body::kNone) {
    const std::string& body = *spec.body;
    const size_t length =
        spec.body_kind == RequestSpec::Body::kWhole ? body.size() : strlen(body.c_str());
    Curl().easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    // Without an explicit length libcurl would measure the body with strlen and cut a kWhole body
    // at its first NUL.
    Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
  }
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  if (spec.zip_path != nullptr) {
    mime.reset(Curl().mime_init(h));
    curl_mimepart* part = mime ? Curl().mime_addpart(mime.get()) : nullptr;
    if (part == nullptr) return kNoHandle;
    Curl().mime_name(part, "file");
    Curl().mime_filedata(part, spec.zip_path->c_str());
    Curl().mime_type(part, "application/zip");
    Curl().easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  }
  BodyTarget body_target{response};
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteToString);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &body_target);
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, spec.connect_timeout);
  Curl().easy_setopt(h, CURLOPT_TIMEOUT, spec.total_timeout);
  if (spec.no_signal) Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  if (spec.offer_gzip) Curl().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  if (!spec.ca_file.empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, spec.ca_file.c_str());
  SetTlsOptions(h, &root_pem);
  HeaderList header_list = SetCommonOptions(h, settings, std::move(lines), spec.jar);

  std::string current_url = url;
  int32_t result = 0;
  // Redirects are followed by hand because each target must pass SameHostHttpsRedirect first.
  // Performing again with the same options also posts the form again, where libcurl's own
  // following may turn a POST into a GET. The timeouts apply to each perform separately.
  for (int redirects = 0;; ++redirects) {
    const CURLcode code = Curl().easy_perform(h);
    if (code != CURLE_OK) {
      if (body_target.too_large) {
        WEBCLIENT_LOG_ERROR("answer of %s above %zu bytes: transfer stopped",
                            RedactUrl(current_url).c_str(), kMaxResponseBytes);
      }
      *response = PerformFailureText(code);
      result = code;
      break;
    }
    long status = 0;
    Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result = static_cast<int32_t>(status);
    std::string next;
    // Counts 0 to 4 may follow a redirect, so there are at most six performs. After that, or when
    // a target is refused, the 3xx status and its body are the result.
    if (spec.zip_path == nullptr || redirects >= kMaxRedirects ||
        !SameHostHttpsRedirect(h, current_url, &next)) {
      break;
    }
    current_url = next;
    // Otherwise the redirect's own body would stand in front of the final answer and count towards
    // the size bound.
    response->clear();
    Curl().easy_setopt(h, CURLOPT_URL, current_url.c_str());
  }
  // The timings are read from the handle, so this has to come before the reset.
  LogRequestTiming(h, url, settings);
  // The handle goes first, then the header list and the form.
  handle.reset();
  return result;
}

}  // namespace

std::vector<std::string> SplitHeaderBlock(const std::string& block) {
  std::vector<std::string> lines;
  size_t start = 0;
  // For "A:1", CR LF, CR LF, "B:2" (10 characters), the ends found are 3, 5 and 10. The middle
  // line is empty and skipped, and `start` finishes at 12, past the end, which stops the loop.
  while (start < block.size()) {
    size_t end = block.find("\r\n", start);
    if (end == std::string::npos) end = block.size();
    if (end > start) lines.push_back(block.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

int32_t HttpPost(const std::string& url, const std::string& headers, const std::string& body,
                 std::string* response, const std::string& /*cert_path*/, CookieJar jar) {
  RequestSpec spec;
  spec.jar = jar;
  spec.body_kind = RequestSpec::Body::kUpToNul;
  spec.body = &body;
  spec.connect_timeout = 20;
  spec.total_timeout = 60;
  return PerformRequest(url, headers, std::move(spec), response);
}

int32_t HttpGet(const std::string& url, const std::string& headers, std::string* response,
                const std::string& /*cert_path*/, CookieJar jar) {
  RequestSpec spec;
  spec.jar = jar;
  spec.connect_timeout = 8;
  spec.total_timeout = 15;
  spec.offer_gzip = true;
  return PerformRequest(url, headers, std::move(spec), response);
}

namespace {

int32_t PerformFormWithMethod(const char* method, const std::string& url,
                              const std::string& headers, const std::string& body,
                              std::string* response, const std::string& cert_path, CookieJar jar) {
  RequestSpec spec;
  spec.jar = jar;
  spec.custom_method = method;
  spec.body_kind = RequestSpec::Body::kWhole;
  spec.body = &body;
  // A header with nothing after the colon tells libcurl to leave that header out, so "Expect:"
  // avoids the wait for a 100 Continue answer before the body is sent.
  spec.header_lines = {"Content-Type:application/x-www-form-urlencoded", "Expect:"};
  spec.connect_timeout = 10;
  spec.total_timeout = 10;
  spec.ca_file = NativePath(cert_path);
  return PerformRequest(url, headers, std::move(spec), response);
}

}  // namespace

int32_t HttpPut(const std::string& url, const std::string& headers, const std::string& body,
                std::string* response, const std::string& cert_path, CookieJar jar) {
  return PerformFormWithMethod("PUT", url, headers, body, response, cert_path, jar);
}

int32_t HttpDelete(const std::string& url, const std::string& headers, const std::string& body,
                   std::string* response, const std::string& cert_path, CookieJar jar) {
  return PerformFormWithMethod("DELETE", url, headers, body, response, cert_path, jar);
}

int32_t HttpPostJson(const std::string& url, const std::string& headers, const std::string& body,
                     std::string* response, CookieJar jar) {
  RequestSpec spec;
  spec.jar = jar;
  spec.body_kind = RequestSpec::Body::kUpToNul;
  spec.body = &body;
  spec.header_lines = {"Expect:"};
  spec.connect_timeout = 8;
  spec.total_timeout = 10;
  // The JSON content type goes in front of the caller's block.
  return PerformRequest(url, "Content-Type:application/json;charset=UTF-8\r\n" + headers,
                        std::move(spec), response);
}

int32_t HttpUploadZip(const std::string& url, const std::string& headers,
                      const std::string& file_path, std::string* response,
                      const std::string& /*cert_path*/, CookieJar jar) {
  RequestSpec spec;
  spec.jar = jar;
  spec.header_lines = {"Expect:"};
  spec.connect_timeout = 10;
  spec.total_timeout = 20;
  spec.offer_gzip = true;
  spec.no_signal = false;
  // Setting the path selects the multipart form and is also what enables redirect following in
  // PerformRequest.
  spec.zip_path = &file_path;
  return PerformRequest(url, headers, std::move(spec), response);
}

int32_t MeasureDownloadSpeed(const std::string& url, const std::string& resolve, float seconds,
                             int32_t* speed_kib) {
  if (GetCurlApi() == nullptr) return kNoHandle;
  CurlHandle handle(Curl().easy_init());
  if (!handle) return kNoHandle;
  CURL* h = handle.get();
  HeaderList resolve_list(Curl().slist_append(nullptr, resolve.c_str()));
  // 2.5 seconds become 2500 ms, used both for connecting and for the whole transfer.
  const long milliseconds = static_cast<long>(seconds * 1000);
  // The entry fills libcurl's DNS cache for this handle, so the connection goes to the given
  // address while the Host header and TLS name stay those of the URL.
  Curl().easy_setopt(h, CURLOPT_RESOLVE, resolve_list.get());
  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(h, CURLOPT_DISALLOW_USERNAME_IN_URL, 1L);
  Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &DiscardBody);
  Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_RANGE, "-15728640");
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
  Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, milliseconds);
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
  // No key log here either; nothing is verified, so no roots are added.
  SetTlsContextCallback(h, nullptr);
  Curl().easy_setopt(h, CURLOPT_PROXY, "");
  const CURLcode code = Curl().easy_perform(h);
  // Running out of time is an expected end on a slow link: the speed is then the mean over what
  // arrived until the limit.
  if (code != CURLE_OK && code != CURLE_OPERATION_TIMEDOUT) return code;
  curl_off_t speed = 0;  // bytes per second
  const CURLcode read = Curl().easy_getinfo(h, CURLINFO_SPEED_DOWNLOAD_T, &speed);
  // 3,145,728 bytes per second are stored as 3072; the division drops the remainder.
  if (read == CURLE_OK) *speed_kib = static_cast<int32_t>(static_cast<uint32_t>(speed / 1024));
  return read;
}
