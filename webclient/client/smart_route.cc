// HttpInterface: the smart-route table with its encrypted cache, and the split-flow
// configuration of a game, whose pieces come encrypted.
#include <rapidjson/document.h>

#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/named_requests.h"
#include "webclient/client/query_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/client/smart_route_table.h"
#include "webclient/files/cache_file_names.h"
#include "webclient/files/encrypted_file.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/get_game_divert_config_response.h"
#include "webclient/signing/payload_crypto.h"

namespace {

// Fetches two kinds of routing data. The route table is asked of the service, written to an
// encrypted file when it is large enough, and read back from that file when the service gives
// nothing usable. A game's split-flow configuration is fetched with the login credential and
// handed out as received; its encrypted pieces are opened afterwards by parseDivertInfo, into a
// model, or by decryptDivertInfo, as text.
constexpr char kFormType[] = "application/x-www-form-urlencoded";
// A table needs more entries than this to be used, and more text than this to be cached.
constexpr int32_t kUsableEntries = 10;
constexpr size_t kCacheableTable = 200;

// The divert service's statuses.
constexpr int32_t kNoDivertData = -3;
constexpr int32_t kDivertUnchanged = -2;

// The decrypted text up to its first NUL, which ends the payload's zero padding.
std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

// The caller's string serves as the download buffer, the cache buffer and the returned reference,
// so its earlier content is not kept. The count always belongs to the text that is returned.
std::string& HttpInterface::getSmartRouteTable(std::string& table, int32_t& count) {
  EnsureDiscovered();
  std::string suffix = "?";
  suffix += VersionQuery(client_type_, client_version());
  const HeaderLines header = {GetCredentialHeader()};
  // Declared outside the lambda so that the count from the attempts is still there for the check
  // after the request.
  int32_t entries = 0;
  const bool answered = RunNamedRequest(
      "getSmartRouteTable", GetApiUrls().smart_route,
      [&](const std::string& url, HttpRequestInfo* record) {
        const int32_t code = Send({TransportKind::kGet, url + suffix, header}, &table);
        if (code == 200) {
          entries = CountSmartRouteEntries(table);
          if (entries > kUsableEntries && table.size() > kCacheableTable) {
            WriteEncryptedFile(table, smartRoute);
          }
        }
        record->request_param = suffix;
        FinishNamedAttempt(code, table, record);
        return code;
      });
  // An answered request with ten entries or fewer falls back to the file too. The table is cleared
  // first so that an error body or a short table does not remain. The cached table is returned
  // with its count even if that count is low, so the caller has to look at it.
  if (!answered || entries <= kUsableEntries) {
    WEBCLIENT_LOG_ERROR("from net get smart route table failed,smartrouteint=====%d\n", entries);
    table.clear();
    ReadEncryptedFile(smartRoute, &table);
    entries = CountSmartRouteEntries(table);
    WEBCLIENT_LOG_ERROR("from file get smart route table failed,smartrouteint=====%d\n", entries);
  }
  count = entries;
  return table;
}

// Returns 0 when there is no login or the request or its parsing fails, 1 when the service has no
// data, 2 when the caller's version is still current, and 3 when a new configuration was handed
// out. The version and the split flow are written only with 3.
int32_t HttpInterface::getGameZoneDivert(int32_t game_id, int32_t client_type,
                                         const std::string& conf_version,
                                         const std::string& split_flow_flag,
                                         std::string* split_flow, std::string* conf_version_out,
                                         std::map<std::string, std::string>* geo_sites) {
  const std::string credential = GetLoginCredential();
  if (credential.empty()) return 0;
  // The client's own type and other types use different paths, and the version parameter is named
  // differently for each, so the two choices have to change together.
  const bool own_type = client_type == client_type_;
  std::string answer;
  GatewayRequester requester(kFormType, this);
  const int32_t code = requester.GatewayGet(
      ApiBaseUrls(),
      own_type ? "/api/jxn_assist_wzt/v3/pc_split_flow"
               : "/api/jxn_assist_wzt/v3/all_plat/split_flow",
      {{"game_id", std::to_string(game_id)},
       {"split_flow_flag", split_flow_flag.empty() ? "default" : split_flow_flag},
       {own_type ? "old_version" : "conf_version", conf_version},
       {"client_type", std::to_string(client_type)}},
      &answer, {{"Login-Credential", credential}});
  if (code != 200) return 0;
  if (answer.empty()) {
    WEBCLIENT_LOG_ERROR("get getGameZoneDivert success but response is empty");
    return 0;
  }
  rapidjson::Document document;
  ParseJsonAnswer(answer, &document);
  // The map is replaced only if the array is present; otherwise it keeps its content. Members of
  // all the objects go into one map, so a repeated name keeps its last value. This happens before
  // the status is looked at, so the map can change even when the result is not 3.
  if (const rapidjson::Value* sites = FindArray(document, "geo_site_info");
      sites != nullptr && geo_sites != nullptr) {
    geo_sites->clear();
    for (const auto& site : sites->GetArray()) {
      if (!site.IsObject()) continue;
      for (const auto& member : site.GetObject()) {
        if (member.value.IsString()) (*geo_sites)[TextOf(member.name)] = TextOf(member.value);
      }
    }
  }
  GetGameDivertConfigResponse response;
  if (!response.FromJson(answer)) {
    WEBCLIENT_LOG_ERROR("parse getGameZoneDivert failed, error is %s",
                        response.GetParseError().c_str());
    return 0;
  }
  if (response.status == kNoDivertData) {
    WEBCLIENT_LOG_ERROR("getGameZoneDivert no data");
    return 1;
  }
  if (response.status == kDivertUnchanged) return 2;
  if (conf_version_out != nullptr) *conf_version_out = response.conf_version;
  // The text is moved out, so the response's split flow must not be read after this.
  if (split_flow != nullptr) *split_flow = std::move(response.split_flow);
  return 3;
}

bool HttpInterface::parseDivertInfo(const std::string& encrypted, JsonSerializable* model) {
  std::string plain;
  if (!DecryptResponseText(encrypted, &plain)) {
    WEBCLIENT_LOG_ERROR("parseDivertInfo:: AES Decode falied");
    return false;
  }
  if (model == nullptr) return false;
  // Text without a NUL is passed whole, since substr then takes everything.
  if (model->FromJson(UpToNul(plain))) return true;
  WEBCLIENT_LOG_ERROR("parse diver config json failed, error is %s",
                      model->GetParseError().c_str());
  return false;
}

bool HttpInterface::decryptDivertInfo(const std::string& encrypted, std::string* plain) {
  std::string text;
  const bool ok = DecryptResponseText(encrypted, &text);
  // Written even when decryption fails, so the caller must go by the result and not by the text.
  if (plain != nullptr) *plain = UpToNul(text);
  return ok;
}
