// HttpInterface: the game list with its encrypted cache, the keyword search, the process black
// list and the games' scan data.
#include <exception>
#include <memory>

#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/strings/sys_string_conversions.h"
#include "base/values.h"
#include "webclient/client/gateway_requester.h"
#include "webclient/client/http_interface.h"
#include "webclient/client/json_fields.h"
#include "webclient/client/query_requests.h"
#include "webclient/files/cache_file_names.h"
#include "webclient/files/encrypted_file.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/black_process_reponse.h"
#include "webclient/settings/process_switches.h"

namespace {

constexpr char kFormType[] = "application/x-www-form-urlencoded";
// Answers this short are no game list.
constexpr size_t kShortAnswer = 5;
// Only a list longer than this replaces the cached copy.
constexpr size_t kCacheableAnswer = 200;

// The game ids of a search answer, appended in order; "" or the reason it stopped.
std::string ReadGameIds(const std::string& answer, std::list<int32_t>* game_ids) {
  std::unique_ptr<cr_base::Value> root(cr_base::JSONReader::Read(answer));
  if (!root) return "Invalid json.";
  const cr_base::ListValue* list = nullptr;
  if (!root->GetAsList(&list)) return "Value is not a list.";
  if (list->GetSize() > kMaxAnswerItems) return "Too many values.";
  for (const auto& element : *list) {
    int id = 0;
    if (!element->IsType(cr_base::Value::TYPE_INTEGER) || !element->GetAsInteger(&id)) {
      return "Parse value failed.";
    }
    game_ids->push_back(id);
  }
  return std::string();
}

}  // namespace

bool HttpInterface::getGameListSummary(int32_t mode, std::string* answer) {
  std::string scratch;
  if (answer == nullptr) answer = &scratch;
  int32_t code = 0;
  if (mode == 0) {
    EnsureDiscovered();
    GatewayRequester requester(kFormType, this);
    code = requester.GatewayGet(
        ApiBaseUrls(), "/api/jxn_assist_wzt/v5/get_wzt_pc_all_game_list",
        {{"client_type", std::to_string(client_type_)}, {"version", client_version()}}, answer,
        HeaderMap());
  } else if (mode == 1) {
    try {
      ReadEncryptedFile(gameList, answer);
    } catch (const std::exception&) {
      WEBCLIENT_LOG_ERROR("gameListFile exception");
      return false;
    }
    code = 200;
  }
  if (code == 200 && answer->size() > kShortAnswer) {
    if (mode == 0 && !HasProcessSwitch("enable-test-environment") &&
        answer->size() > kCacheableAnswer) {
      WriteEncryptedFile(*answer, gameList);
    }
    return true;
  }
  if (mode == 0) {
    const std::string error = std::to_string(code) + ": " + *answer;
    WEBCLIENT_LOG_ERROR("from net %s strResponse.length()=%d", error.c_str(),
                        static_cast<int>(answer->size()));
  }
  return false;
}

bool HttpInterface::getSearchResult(const std::string& keyword, std::list<int32_t>* game_ids) {
  std::string answer;
  GatewayRequester requester(kFormType, this);
  if (requester.GatewayGet(ApiBaseUrls(),
                           "/api/jxn_assist_wzt/v1/game/pc_wzt_game_list/search/by_keyword",
                           {{"keyword", keyword}}, &answer, HeaderMap()) != 200) {
    return false;
  }
  std::list<int32_t> scratch;
  const std::string error = ReadGameIds(answer, game_ids != nullptr ? game_ids : &scratch);
  if (error.empty()) return true;
  WEBCLIENT_LOG_ERROR("getSearchResult parse json failed: %s ", error.c_str());
  return false;
}

bool HttpInterface::getProcessBlackList(const std::string& version, std::string* version_out,
                                        std::vector<std::wstring>* lines) {
  if (lines == nullptr) return false;
  std::string answer;
  GatewayRequester requester(kFormType, this);
  if (requester.GatewayGet(ApiBaseUrls(), "/api/jxn_assist_wzt/v1/pc/process_black_list",
                           {{"version", version}}, &answer,
                           {{"Login-Credential", GetLoginCredential()}}) != 200) {
    return false;
  }
  BlackProcessReponse model;
  if (!model.FromString(answer, nullptr) || model.config_url.empty()) return false;
  // The list's own host gets nothing of the client.
  answer.clear();
  if (Send({TransportKind::kGet, model.config_url, {}, std::string(), Destination::kAnyHost},
           &answer) != 200 ||
      answer.empty()) {
    return false;
  }
  cr_base::SplitString(cr_base::SysUTF8ToWide(answer), L'\n', lines);
  if (version_out != nullptr) *version_out = model.version;
  return !lines->empty();
}

bool HttpInterface::getGameScanInfo(JsonSerializable* model) {
  EnsureDiscovered();
  std::string answer;
  if (model == nullptr || !RunNamedRequest("getGameScanInfo", GetApiUrls().game_scan_data,
                                           MakeGetLambda(this, {GetCredentialHeader()},
                                                         std::string(), std::string(), &answer))) {
    return false;
  }
  if (model->FromJson(answer)) return true;
  WEBCLIENT_LOG_ERROR("getScanInfo parse json failed, error msg: ");
  return false;
}
