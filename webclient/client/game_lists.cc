// HttpInterface: the game list with its encrypted cache, the keyword search, the process black
// list and the games' scan data.
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <list>
#include <vector>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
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

// The search answer read as it is parsed, without a tree: the root must be an array of
// integers of 32 bits, and no more than kMaxAnswerItems ids are ever kept.
class GameIdReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, GameIdReader> {
 public:
  bool Int(int value) { return Element(true, value); }
  bool Uint(unsigned value) {
    return value <= static_cast<unsigned>(INT32_MAX) ? Element(true, static_cast<int>(value))
                                                     : Default();
  }
  // Every other scalar, and the names of objects' members, which no element is.
  bool Default() { return Element(false, 0); }
  bool StartObject() { return Open(false); }
  bool EndObject(rapidjson::SizeType /*members*/) { return Close(); }
  bool StartArray() { return Open(true); }
  bool EndArray(rapidjson::SizeType /*elements*/) { return Close(); }

  // "" or the reason the answer fails, checked as a value tree would be: the text, the root,
  // the number of elements, then each element in order. Past the first three checks the ids
  // before the first element that is no integer are appended.
  std::string Finish(bool parsed, std::list<int32_t>* game_ids) const {
    if (!parsed) return "Invalid json.";
    if (!list_) return "Value is not a list.";
    if (elements_ > kMaxAnswerItems) return "Too many values.";
    game_ids->insert(game_ids->end(), ids_.begin(), ids_.end());
    return no_integer_ ? "Parse value failed." : "";
  }

 private:
  bool Open(bool array) {
    if (array && depth_ == 0) {
      list_ = true;
    } else {
      Element(false, 0);
    }
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  bool Element(bool integer, int value) {
    if (!list_ || depth_ != 1) return true;
    ++elements_;
    no_integer_ |= !integer;
    if (!no_integer_ && elements_ <= kMaxAnswerItems) ids_.push_back(value);
    return true;
  }

  size_t depth_ = 0;
  bool list_ = false;
  size_t elements_ = 0;
  bool no_integer_ = false;
  std::vector<int32_t> ids_;
};

// The game ids of a search answer, appended in order; "" or the reason it stopped.
std::string ReadGameIds(const std::string& answer, std::list<int32_t>* game_ids) {
  // As the client's value reader takes a text: up to its first NUL byte, after a byte-order
  // mark, comments allowed, UTF-8 checked.
  const char* text = answer.c_str();
  if (answer.compare(0, 3, "\xEF\xBB\xBF") == 0) text += 3;
  rapidjson::StringStream stream(text);
  GameIdReader ids;
  rapidjson::Reader reader;
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
                              rapidjson::kParseValidateEncodingFlag;
  const bool parsed = !reader.Parse<kFlags>(stream, ids).IsError();
  return ids.Finish(parsed, game_ids);
}

// The lines of the black list, trimmed, appended as SplitString splits a text (an empty last
// line counts only after others); false, with nothing appended, above kMaxAnswerItems lines.
// The lines are counted before any is made, and each is converted alone.
bool AppendBlackListLines(const std::string& text, std::vector<std::wstring>* lines) {
  const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (count > kMaxAnswerItems) return false;
  lines->reserve(lines->size() + count);
  for (size_t start = 0;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::wstring line = cr_base::UTF8ToWide(cr_base::StringPiece(text.data() + start, end - start));
    cr_base::TrimWhitespace(line, cr_base::TRIM_ALL, &line);
    if (end < text.size() || !lines->empty() || !line.empty()) lines->push_back(std::move(line));
    if (end == text.size()) return true;
    start = end + 1;
  }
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
  if (!AppendBlackListLines(answer, lines)) {
    WEBCLIENT_LOG_ERROR("process black list above %zu lines: refused", kMaxAnswerItems);
    return false;
  }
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
