// HttpInterface: construction, the settings operations and the shared state read under locks.
#include "webclient/client/http_interface.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
// Has to be defined before md5.h is included: Crypto++ offers MD5 under the name CryptoPP::Weak,
// used by Md5Hex, only with this macro.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <string.h>

#include <memory>

#include "base/strings/sys_string_conversions.h"
#include "webclient/client/url_splitter.h"
#include "webclient/files/data_folder.h"
#include "webclient/log/interface_log.h"
#include "webclient/signing/server_clock.h"

namespace {

// The fixed character arrays of the client hold at most 99 characters.
constexpr size_t kTextLimit = 99;

// Gives an empty string for null and otherwise at most the first 99 bytes, so a text of 120 bytes
// loses its last 21. strnlen also stops the read at the limit when no terminator comes earlier.
std::string CutText(const char* text) {
  if (text == nullptr) return std::string();
  return std::string(text, strnlen(text, kTextLimit));
}

}  // namespace

std::string Md5Hex(const std::string& text) {
  CryptoPP::Weak::MD5 md5;
  std::string hex;
  // The `true` pumps the whole text through the chain inside the constructor, so `hex` is complete
  // after this statement. Each filter owns the one attached to it, which is why they are created
  // with new, while `md5` and `hex` are held by reference and must outlive the source. The `false`
  // selects lowercase digits.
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

// Changes all three strings under one lock, so a reader never meets a new credential beside an old
// header. Unlike the member name, the credential is not cut to 99 bytes.
void HttpInterface::setLoginCredential(const char* credential) {
  std::lock_guard<std::mutex> hold(credential_lock_);
  login_credential_ = credential == nullptr ? std::string() : std::string(credential);
  credential_header_ = "Login-Credential: " + login_credential_;
  // Clearing the credential keeps the previous line here: after "abc" and then null,
  // credential_header_ is "Login-Credential: " with nothing behind it, while
  // last_credential_header_ is still "Login-Credential: abc".
  if (!login_credential_.empty()) last_credential_header_ = credential_header_;
}

void HttpInterface::setUnauthorizedCallback(UnauthorizedCallback callback) {
  // Capturing by reference and moving is fine because ChangeProfile runs the lambda exactly once,
  // before it returns.
  ChangeProfile([&](ClientProfile* p) { p->unauthorized_callback = std::move(callback); });
}

void HttpInterface::setRealNameAuthCallback(RealNameAuthCallback callback) {
  ChangeProfile([&](ClientProfile* p) { p->real_name_auth_callback = std::move(callback); });
}

void HttpInterface::setUserType(int32_t user_type) {
  ChangeProfile([&](ClientProfile* p) { p->user_type = user_type; });
}

void HttpInterface::setDataPath(const std::string& path, bool run_as_admin) {
  const std::wstring folder = cr_base::SysUTF8ToWide(path);
  SetClientDataFolder(folder);
  // A log that already exists is left alone, so a later call with another path changes the data
  // folder and the profile without setting the log up again.
  if (GetInterfaceLog() == nullptr) InitInterfaceLog(folder);
  ChangeProfile([&](ClientProfile* p) {
    p->data_path = path;
    p->certificate_path = path + "\\cert\\Global.cer";
    p->run_as_admin = run_as_admin;
  });
}

void HttpInterface::setOsInfo(const char* os) {
  ChangeProfile([&](ClientProfile* p) { p->os = CutText(os); });
}

void HttpInterface::setMacAddress(const char* mac, std::string device_note) {
  ChangeProfile([&](ClientProfile* p) {
    p->mac = CutText(mac);
    p->device_note = std::move(device_note);
    // Derived from the shortened text, so addresses that agree in their first 99 bytes give the
    // same device ID. GatewayRequester puts this ID into every Trace-Id.
    p->device_id = Md5Hex(p->mac);
  });
}

void HttpInterface::setCpuInfo(const std::string& cpu) {
  ChangeProfile([&](ClientProfile* p) { p->cpu = CutText(cpu.c_str()); });
}

void HttpInterface::setClientVersion(const char* version) {
  ChangeProfile([&](ClientProfile* p) {
    p->client_version = CutText(version);
    // Resets the full version to the bare one, so setBuildNumber has to be called after this for
    // the build to appear in it.
    p->full_version = p->client_version;
  });
}

void HttpInterface::setBuildNumber(int32_t build) {
  ChangeProfile([&](ClientProfile* p) {
    p->build_number = build;
    // Built from client_version and not from full_version, so repeated calls replace the build
    // instead of appending: "3.2" with build 45 gives "3.2.45", and then with 46 "3.2.46".
    p->full_version = p->client_version + "." + std::to_string(build);
  });
}

void HttpInterface::setClientChannel(const std::string& channel) {
  ChangeProfile([&](ClientProfile* p) { p->client_channel = channel; });
}

void HttpInterface::setCpuCount(int32_t count) {
  ChangeProfile([&](ClientProfile* p) { p->cpu_count = count; });
}

void HttpInterface::setReportClientType(int32_t client_type) {
  ChangeProfile([&](ClientProfile* p) { p->report_client_type = client_type; });
}

void HttpInterface::setSpeedModeNames(const std::map<int32_t, std::wstring>& names) {
  ChangeProfile([&](ClientProfile* p) {
    for (const auto& [number, name] : names) {
      // emplace leaves an existing number as it is, so a later call can add names but not change
      // one.
      p->speed_mode_names.emplace(number, cr_base::SysWideToUTF8(name));
    }
  });
}

// The lock covers only the copying of the pointer. The snapshot itself is const and stays alive as
// long as the caller holds it, whatever the setters do meanwhile.
std::shared_ptr<const ClientProfile> HttpInterface::Profile() const {
  std::lock_guard<std::mutex> hold(profile_lock_);
  return profile_;
}

// Copy, edit and swap all happen under the lock, so two setters running at once cannot lose each
// other's change. `change` must not call Profile() or another profile setter, because std::mutex
// is not recursive and the thread would block on itself.
void HttpInterface::ChangeProfile(const std::function<void(ClientProfile*)>& change) {
  std::lock_guard<std::mutex> hold(profile_lock_);
  auto changed = std::make_shared<ClientProfile>(*profile_);
  change(changed.get());
  profile_ = std::move(changed);
}

bool HttpInterface::startReportThread() { return report_thread_.Start(); }

// The object must have been created with new and must not be used after this call; the destructor
// stops the report thread.
void HttpInterface::release() { delete this; }

std::string HttpInterface::getWebBaseUrl() { return WebBaseUrl(); }

std::string HttpInterface::getPcWebBaseUrl() { return PcWebBaseUrl(); }

std::vector<std::string> HttpInterface::getOpenApiBaseUrls() { return OpenApiBaseUrls(); }

std::string HttpInterface::getPcAppFrontBaseUrl() { return PcAppFrontBaseUrl(); }

// Returns a copy, as do the getters below, because a reference would be read after the lock is
// released.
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

// The callbacks run on a copy, so a setter meanwhile cannot pull them away.
void HttpInterface::RunUnauthorizedCallback() {
  const UnauthorizedCallback callback = Profile()->unauthorized_callback;
  // Without a credential a 401 runs nothing. No lock is held during the call, so the callback may
  // itself use setters such as setLoginCredential.
  if (!GetLoginCredential().empty() && callback) callback();
}

void HttpInterface::RunRealNameAuthCallback(const std::string& body) {
  const RealNameAuthCallback callback = Profile()->real_name_auth_callback;
  REAL_AUTH_MSG message;
  // A body that does not parse runs no callback. The message lives on this stack frame, so a
  // callback must copy what it wants to keep.
  if (message.FromJson(body) && callback) callback(message);
}
