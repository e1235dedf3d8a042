// HttpInterface::getInterfaceDomain: the API servers, upload hosts and endpoint paths, asked of
// the discovery endpoint on first need.
#include <rapidjson/document.h>

#include <algorithm>

#include "base/synchronization/lock.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/settings/client_settings.h"
#include "webclient/settings/process_switches.h"

namespace {

constexpr char kDiscoveryPath[] = "/api/client/get_api_urls";
// In bytes: a failed answer of 1023 bytes is logged in full, one of 1024 only as too long.
constexpr size_t kShortAnswer = 1024;

// The value of a switch that names a host of the service, which gets the credential: honoured
// only in the test environment, otherwise ignored with a log line.
std::string TestEnvironmentSwitch(const char* name) {
  const std::string value = ProcessSwitchValue(name);
  if (value.empty() || HasProcessSwitch("enable-test-environment")) return value;
  WEBCLIENT_LOG_INFO("%s ignored: it needs enable-test-environment", name);
  return std::string();
}

// The order is the order of the attempts. A forced host or the test environment gives a single
// address, so there is no fallback then; otherwise there are three.
std::vector<std::string> DiscoveryUrls() {
  // The discovery host also names the trusted servers.
  const std::string forced = TestEnvironmentSwitch("force-image-url");
  if (!forced.empty()) return {"https://" + forced + kDiscoveryPath};
  const ClientSettings s = GetClientSettings();
  if (HasProcessSwitch("enable-test-environment")) {
    return {"http://" + s.test_discovery_address + kDiscoveryPath};
  }
  return {"https://" + s.discovery_host_1 + kDiscoveryPath,
          "https://" + s.discovery_host_2 + kDiscoveryPath,
          "https://" + s.discovery_address + kDiscoveryPath};
}

// The string elements of an array, in order; others are skipped.
std::vector<std::string> StringElements(const rapidjson::Value& array) {
  std::vector<std::string> strings;
  for (const auto& element : array.GetArray()) {
    if (element.IsString()) strings.emplace_back(element.GetString(), element.GetStringLength());
  }
  return strings;
}

// The record from "data"; `answered_url` is the discovery URL that gave it.
ApiUrls ReadDiscoveryData(const rapidjson::Value& data, const std::string& answered_url) {
  ApiUrls record;
  if (data.HasMember("servers") && data["servers"].IsArray()) {
    // Looked at only when the answer has a "servers" array, so the switch replaces the servers of
    // a good answer but cannot stand in for a missing list.
    const std::string forced = TestEnvironmentSwitch("force-api-domain");
    if (!forced.empty()) {
      record.server_urls = {forced};
      WEBCLIENT_LOG_INFO("Has force-api-domain command line, will use domain: %s", forced.c_str());
    } else {
      record.server_urls = StringElements(data["servers"]);
      // The servers keep the order of the answer only if the discovery URL that gave it contains
      // "fast". Otherwise they are sorted by text, so "b.example", "a.example" becomes
      // "a.example", "b.example".
      if (answered_url.find("fast") == std::string::npos) {
        std::sort(record.server_urls.begin(), record.server_urls.end());
      }
    }
  }
  if (data.HasMember("upload_url") && data["upload_url"].IsArray()) {
    record.upload_urls = StringElements(data["upload_url"]);
  }
  // Covers an absent list, a value that is no array and an array without strings alike, so a
  // record built here has at least one upload host entry.
  if (record.upload_urls.empty()) record.upload_urls = {GetClientSettings().default_upload_host};
  if (data.HasMember("api_urls") && data["api_urls"].IsObject()) {
    const rapidjson::Value& paths = data["api_urls"];
    // Each table entry pairs a JSON key with a pointer to the member of ApiUrls that takes its
    // value. A missing path leaves that member empty, which callers such as RunReservation test
    // before they send.
    for (const ApiUrlPath& path : kApiUrlPaths) {
      auto found = paths.FindMember(path.key);
      if (found != paths.MemberEnd() && found->value.IsString()) {
        record.*path.field = std::string(found->value.GetString(), found->value.GetStringLength());
      } else {
        WEBCLIENT_LOG_INFO("%s", path.missing_message);
      }
    }
  }
  return record;
}

}  // namespace

// A failure is not reported here, so callers must still check the path they take from the record.
void HttpInterface::EnsureDiscovered() {
  if (!GetApiUrls().discovered()) getInterfaceDomain(nullptr);
}

ApiUrls HttpInterface::getInterfaceDomain(int32_t* code) {
  // Held through the whole exchange: threads that arrive meanwhile wait, then find the stored
  // record and return without asking again. The lock is not recursive, so nothing called below may
  // come back into this method.
  cr_base::AutoLock hold(discovery_lock_);
  ApiUrls current = GetApiUrls();
  // This return leaves *code untouched, so a caller that reads it must set it beforehand.
  if (current.discovered()) return current;

  const std::string body =
      "client_type=" + std::to_string(client_type_) + "&version=" + PercentEncode(client_version());
  int32_t last = 0;
  std::string response;
  std::string answered_url;
  for (const std::string& url : DiscoveryUrls()) {
    last = Send({TransportKind::kPost, url, {GetCredentialHeader()}, body}, &response);
    answered_url = url;
    // 60: the peer's certificate failed; no other address is tried.
    if (last == 200 || last == 60) break;
  }
  // Set before the answer is read, so a code of 200 can come with an empty record when the text is
  // malformed or its status is not 0.
  if (code != nullptr) *code = last;
  if (last != 200) {
    if (response.size() < kShortAnswer) {
      WEBCLIENT_LOG_ERROR("getInterfaceDomain error result==%s", response.c_str());
    } else {
      WEBCLIENT_LOG_ERROR("getInterfaceDomain error result---too long");
    }
    // The empty record replaces the stored one, so what GetApiUrls gives afterwards agrees with
    // what is returned here.
    StoreApiUrls(ApiUrls());
    return ApiUrls();
  }
  rapidjson::Document document;
  // Each test guards the next, as member access needs an object and GetInt an integer. The status
  // must be the number 0; the text "0" fails.
  if (!ParseJsonAnswer(response, &document) || !document.IsObject() ||
      !document.HasMember("status") || !document["status"].IsInt() ||
      document["status"].GetInt() != 0) {
    StoreApiUrls(ApiUrls());
    return ApiUrls();
  }
  // With status 0 but no "data" object this stays empty, without even the default upload host, and
  // is stored that way.
  ApiUrls record;
  if (document.HasMember("data") && document["data"].IsObject()) {
    record = ReadDiscoveryData(document["data"], answered_url);
  }
  StoreApiUrls(record);
  return record;
}
