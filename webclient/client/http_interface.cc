// HttpInterface: construction, the settings operations and the shared state read under locks.
#include "webclient/client/http_interface.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <strings.h>

#include <memory>

#include "base/strings/sys_string_conversions.h"
#include "webclient/client/url_splitter.h"
#include "webclient/files/data_folder.h"
#include "webclient/log/interface_log.h"
#include "webclient/settings/client_settings.h"
#include "webclient/settings/process_switches.h"
#include "webclient/signing/server_clock.h"
#include "webclient/transport/curl_api.h"

namespace {

// The fixed character arrays of the client hold at most 99 characters.
constexpr size_t kTextLimit = 99;

std::string CutText(const char* text) {
  if (text == nullptr) return std::string();
  return std::string(text, strnlen(text, kTextLimit));
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { GetCurlApi()->url_cleanup(url); }
};

// Scheme and "host" or "host:port" of an absolute URL; false when it does not parse or carries
// user information.
bool SplitUrl(const std::string& url, std::string* scheme, std::string* authority) {
  const CurlApi* curl = GetCurlApi();
  if (curl == nullptr) return false;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl->url());
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  auto part = [&](CURLUPart which, std::string* out) {
    char* value = nullptr;
    if (curl->url_get(parsed.get(), which, &value, 0) != CURLUE_OK) return false;
    *out = value;
    curl->free(value);
    return true;
  };
  std::string user, port;
  if (part(CURLUPART_USER, &user) || !part(CURLUPART_SCHEME, scheme) ||
      !part(CURLUPART_HOST, authority)) {
    return false;
  }
  if (part(CURLUPART_PORT, &port)) *authority += ":" + port;
  return true;
}

bool HostListed(const std::string& authority, const std::vector<std::string>& hosts) {
  for (const std::string& host : hosts) {
    if (!host.empty() && EqualsIgnoringCase(authority, host)) return true;
  }
  return false;
}

}  // namespace

std::string Md5Hex(const std::string& text) {
  CryptoPP::Weak::MD5 md5;
  std::string hex;
  CryptoPP::StringSource source(
      text, true,
      new CryptoPP::HashFilter(md5,
                               new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), false)));
  return hex;
}

// libcurl is initialised for the process with the first exchange (GetCurlApi), so that a client
// that never sends costs the process nothing.
HttpInterface::HttpInterface() { url_splitter_ = FindUrlSplitter(); }

HttpInterface::~HttpInterface() {
  // Stops the report thread first: its tasks use this object.
  report_thread_.Stop();
}

int64_t HttpInterface::getServerTime() { return GetServerTime(); }

int64_t HttpInterface::getCurrentTimeMs() { return CurrentTimeMs(); }

void HttpInterface::setMemberName(const char* name) {
  std::lock_guard<std::mutex> hold(member_name_lock_);
  member_name_ = CutText(name);
}

void HttpInterface::setLoginCredential(const char* credential) {
  std::lock_guard<std::mutex> hold(credential_lock_);
  login_credential_ = credential == nullptr ? std::string() : std::string(credential);
  credential_header_ = "Login-Credential: " + login_credential_;
  if (!login_credential_.empty()) last_credential_header_ = credential_header_;
}

void HttpInterface::setUnauthorizedCallback(UnauthorizedCallback callback) {
  unauthorized_callback_ = std::move(callback);
}

void HttpInterface::setRealNameAuthCallback(RealNameAuthCallback callback) {
  real_name_auth_callback_ = std::move(callback);
}

void HttpInterface::setUserType(int32_t user_type) { user_type_ = user_type; }

void HttpInterface::setDataPath(const std::string& path, bool run_as_admin) {
  data_path_ = path;
  const std::wstring folder = cr_base::SysUTF8ToWide(path);
  SetClientDataFolder(folder);
  if (GetInterfaceLog() == nullptr) InitInterfaceLog(folder);
  certificate_path_ = data_path_ + "\\cert\\Global.cer";
  run_as_admin_ = run_as_admin;
}

void HttpInterface::setOsInfo(const char* os) { os_ = CutText(os); }

void HttpInterface::setMacAddress(const char* mac, std::string device_note) {
  mac_ = CutText(mac);
  device_note_ = std::move(device_note);
  device_id_ = Md5Hex(mac_);
}

void HttpInterface::setCpuInfo(const std::string& cpu) { cpu_ = CutText(cpu.c_str()); }

void HttpInterface::setClientVersion(const char* version) {
  client_version_ = CutText(version);
  full_version_ = client_version_;
}

void HttpInterface::setBuildNumber(int32_t build) {
  build_number_ = build;
  full_version_ = client_version_ + "." + std::to_string(build);
}

void HttpInterface::setClientChannel(const std::string& channel) { client_channel_ = channel; }

void HttpInterface::setCpuCount(int32_t count) { cpu_count_ = count; }

void HttpInterface::setReportClientType(int32_t client_type) { report_client_type_ = client_type; }

void HttpInterface::setSpeedModeNames(const std::map<int32_t, std::wstring>& names) {
  for (const auto& [number, name] : names) {
    speed_mode_names_.emplace(number, cr_base::SysWideToUTF8(name));
  }
}

bool HttpInterface::startReportThread() { return report_thread_.Start(); }

void HttpInterface::release() { delete this; }

std::string HttpInterface::getWebBaseUrl() { return WebBaseUrl(); }

std::string HttpInterface::getPcWebBaseUrl() { return PcWebBaseUrl(); }

std::vector<std::string> HttpInterface::getOpenApiBaseUrls() { return OpenApiBaseUrls(); }

std::string HttpInterface::getPcAppFrontBaseUrl() { return PcAppFrontBaseUrl(); }

std::string HttpInterface::GetCredentialHeader() const {
  std::lock_guard<std::mutex> hold(credential_lock_);
  return credential_header_;
}

std::string HttpInterface::GetLoginCredential() const {
  std::lock_guard<std::mutex> hold(credential_lock_);
  return login_credential_;
}

std::string HttpInterface::GetLastCredentialHeader() const {
  std::lock_guard<std::mutex> hold(credential_lock_);
  return last_credential_header_;
}

std::string HttpInterface::GetMemberName() const {
  std::lock_guard<std::mutex> hold(member_name_lock_);
  return member_name_;
}

std::string HttpInterface::GetNetworkingWay() const {
  std::lock_guard<std::mutex> hold(networking_way_lock_);
  return networking_way_;
}

void HttpInterface::SetNetworkingWay(const std::string& way) {
  std::lock_guard<std::mutex> hold(networking_way_lock_);
  networking_way_ = way;
}

ApiUrls HttpInterface::GetApiUrls() const {
  std::lock_guard<std::mutex> hold(api_urls_lock_);
  return api_urls_;
}

void HttpInterface::StoreApiUrls(ApiUrls record) {
  std::lock_guard<std::mutex> hold(api_urls_lock_);
  api_urls_ = std::move(record);
}

void HttpInterface::RunUnauthorizedCallback() {
  if (!GetLoginCredential().empty() && unauthorized_callback_) unauthorized_callback_();
}

void HttpInterface::RunRealNameAuthCallback(const std::string& body) {
  REAL_AUTH_MSG message;
  if (message.FromJson(body) && real_name_auth_callback_) real_name_auth_callback_(message);
}

bool HttpInterface::IsServiceUrl(const std::string& url) const {
  std::string scheme, authority;
  if (!SplitUrl(url, &scheme, &authority)) return false;
  const ClientSettings s = GetClientSettings();
  if (HasProcessSwitch("enable-test-environment") &&
      HostListed(authority,
                 {s.test_discovery_address, s.test_api_host, s.test_api_host_2, s.test_env_host,
                  s.test_web_site, s.test_pc_web_front, s.test_pc_app_front})) {
    return scheme == "http" || scheme == "https";
  }
  if (scheme != "https") return false;
  const ApiUrls record = GetApiUrls();
  return HostListed(authority, {s.discovery_host_1, s.discovery_host_2, s.discovery_address,
                                s.default_upload_host, s.api_host, s.api_fast_host, s.open_api_host,
                                s.web_site, s.pc_web_front, s.pc_app_front}) ||
         HostListed(authority, record.server_urls) || HostListed(authority, record.upload_urls);
}

std::string HttpInterface::CredentialHeaderFor(const std::string& url) const {
  return IsServiceUrl(url) ? GetCredentialHeader() : std::string();
}
