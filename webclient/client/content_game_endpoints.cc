// Game recommendations, pre-release ranks, reservations and the application for a new game.
#include <memory>

#include "base/json/json_object.h"
#include "base/json/json_reader.h"
#include "base/json/json_serializable.h"
#include "webclient/client/content_requests.h"
#include "webclient/client/response_status.h"
#include "webclient/log/interface_log.h"
#include "webclient/models/game_banner_info.h"
#include "webclient/models/game_recommend_info.h"
#include "webclient/models/one_more_game_content.h"
#include "webclient/models/pre_online_game_info.h"
#include "webclient/models/record_list.h"
#include "webclient/models/records_content.h"

namespace {

// {"records": [...]} read straight into the caller's list.
template <typename T>
class RecordsOf : public JsonSerializable {
 public:
  // The caller's list is registered by pointer, so FromJson fills it directly and no copy follows.
  // The list must therefore outlive this object.
  explicit RecordsOf(std::list<std::unique_ptr<T>>* list) {
    RegisterDictListField<T>("records", list, false);
  }
};

// Both lines are used as format strings: code_line must take one integer, and parse_line one C
// string. T is deduced from the list, so the endpoints below pass only their path and their texts.
template <typename T>
bool ReadRecordsAnswer(HttpInterface* client, const std::string& path,
                       std::list<std::unique_ptr<T>>* list, const char* parse_line,
                       const char* code_line) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(client, GatewayMethod::kGet, path, {}, &answer);
  if (code != 200) {
    WEBCLIENT_LOG_ERROR(code_line, code);
    return false;
  }
  // The list is checked only after the exchange, so a null list costs a request and gives false
  // without a log line.
  if (list == nullptr) return false;
  RecordsOf<T> content(list);
  if (content.FromJson(answer)) return true;
  WEBCLIENT_LOG_ERROR(parse_line, content.GetParseError().c_str());
  return false;
}

// The name is encoded because a raw & or = in it would start another form field. Member "a&b" with
// game 7 gives app_type=pc&member_name=a%26b&game_id=7.
std::string ReserveBody(const std::string& member_name, int32_t game_id) {
  return "app_type=pc&member_name=" + PercentEncode(member_name) +
         "&game_id=" + std::to_string(game_id);
}

// The reservation requests: true when the service answers status 0.
bool RunReservation(HttpInterface* client, const char* name, const std::string& path,
                    int32_t game_id, const char* parse_line) {
  // Without a path the request would go to the server's root.
  if (path.empty()) return false;
  // The attempt writes into answer and code through pointers to these locals, so it must not be
  // kept or run after this function returns.
  std::string answer;
  int32_t code = 0;
  if (!client->RunNamedRequest(
          name, path,
          MakeNamedFormPostLambda(client, ReserveBody(client->GetMemberName(), game_id), &answer,
                                  &code))) {
    return false;
  }
  int32_t status = 0;
  std::string error;
  // A readable status other than 0 is a refusal by the service and gives false with no log line;
  // only an answer without a readable status is logged. So {"status": 0} gives true and {"status":
  // 3} a silent false.
  if (GetIntByKey(answer, "status", &status, &error)) return status == 0;
  WEBCLIENT_LOG_ERROR("%s%s", parse_line, error.c_str());
  return false;
}

}  // namespace

bool HttpInterface::getHappyAddOneGames(std::list<std::unique_ptr<OneMoreGameContent>>* list) {
  return ReadRecordsAnswer(this, "/api/common_bll/v1/happy_add_one", list,
                           "getHappyAddOneGames parse json failed, error msg: %s",
                           "getHappyAddOneGames failed, code is: %d ");
}

// The position is part of the path, so position 12 asks for
// /api/common_bll/v1/operation_position/12. No credential is sent, unlike in the overload for one
// game below.
bool HttpInterface::getGameRecommendInfo(int32_t position_id,
                                         std::list<std::unique_ptr<GameRecommendInfo>>* list) {
  return ReadRecordsAnswer(this,
                           "/api/common_bll/v1/operation_position/" + std::to_string(position_id),
                           list, "getGameRecommendInfo parse json failed, error msg: %s",
                           "getGameRecommendInfo failed, code is: %d ");
}

// Chosen over the overload above by the type of the list alone, since both take an integer first.
// This one holds records by value and sends the stored credential.
bool HttpInterface::getGameRecommendInfo(int32_t game_id, std::list<GameBannerInfo>* list) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet,
      "/api/common_bll/v1/game_detail_operation_position/" + std::to_string(game_id), {}, &answer,
      CredentialHeaders(GetLoginCredential()));
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getGameRecommendInfo failed, code is: %d ", code);
    return false;
  }
  // Parsing has two stages: RecordsContent takes the envelope, then ParseRecordList turns its
  // records into list entries. Either stage may supply the error text; with a null list neither
  // does, and the logged reason is empty.
  RecordsContent content;
  std::string error;
  if (!content.FromJson(answer)) {
    error = content.GetParseError();
  } else if (list != nullptr && ParseRecordList(content.records.get(), list, &error)) {
    return true;
  }
  WEBCLIENT_LOG_ERROR("getGameRecommendInfo parse json failed, error msg: %s", error.c_str());
  return false;
}

// Uses the credential passed in, not the stored one; an empty one sends no header. pop_window
// changes only the path, and both paths get the same two parameters.
bool HttpInterface::getGameAlterInfo(int32_t game_id, const std::string& area_server_id,
                                     const std::string& credential, json::Object* model,
                                     bool pop_window) {
  std::string answer;
  const int32_t code = ContentGatewayRequest(
      this, GatewayMethod::kGet,
      pop_window ? "/api/common_bll/v1/pc_game/pop_window_alter"
                 : "/api/common_bll/v2/pc_game/alter",
      {{"game_id", std::to_string(game_id)}, {"area_server_id", area_server_id}}, &answer,
      CredentialHeaders(credential));
  if (code != 200) {
    WEBCLIENT_LOG_ERROR("getGameAlterInfo failed, code is: %d ", code);
    return false;
  }
  std::string error;
  // A null model ends in the parse error line too, with an empty reason, after the request has
  // been made.
  if (model != nullptr && model->FromString(answer, &error)) return true;
  WEBCLIENT_LOG_ERROR("getGameAlterInfo parse json failed, error msg: %s", error.c_str());
  return false;
}

bool HttpInterface::getPregameRankList(std::list<std::unique_ptr<PreOnlineGameInfo>>* list) {
  const std::string path = GetApiUrls().get_pregame_rank_list;
  // Both checks come before the request, so a missing path or a null list sends nothing.
  if (path.empty() || list == nullptr) return false;
  std::string answer;
  int32_t code = 0;
  if (!RunNamedRequest(
          "getPregameRankList", path,
          MakeNamedGetLambda(this, "?app_type=pc&member_name=" + PercentEncode(GetMemberName()),
                             &answer, &code))) {
    return false;
  }
  std::unique_ptr<cr_base::Value> root(cr_base::JSONReader::Read(answer));
  // This text stands when the reader returns no tree, because ParseRecordListByKey is then never
  // called and cannot set a reason of its own.
  std::string error = "Invalid json.";
  if (root && ParseRecordListByKey(root.get(), "data", list, &error)) return true;
  WEBCLIENT_LOG_ERROR("getPregameRankList parse json failed, error msg: %s", error.c_str());
  return false;
}

// Differs from cancelReserveGame only in the endpoint path and the log texts; the form body and
// the reading of the status are shared in RunReservation.
bool HttpInterface::reserveGame(int32_t game_id) {
  return RunReservation(this, "reserveGame", GetApiUrls().new_save_reserve_game, game_id,
                        "reserveGame parse json failed, error msg: ");
}

bool HttpInterface::cancelReserveGame(int32_t game_id) {
  return RunReservation(this, "cancelReserveGame", GetApiUrls().cancel_member_reserve_game, game_id,
                        "cancelReserveGame parse json failed, error msg: ");
}

bool HttpInterface::submitClientContentInfo(const std::string& credential,
                                            const std::string& content, const ParamMap& extra) {
  // Insertion leaves keys that are already present alone. An extra client_type of "Phone" is
  // dropped and "PC" is sent, while an extra under a new name is added.
  ParamMap params = {{"apply_content", content}, {"client_type", "PC"}, {"is_allow_tell", "1"}};
  // The fixed values win over extras of the same name.
  params.insert(extra.begin(), extra.end());
  std::string answer;
  const int32_t code =
      ContentGatewayRequest(this, GatewayMethod::kPost, "/api/common_bll/v1/new_game_apply", params,
                            &answer, CredentialHeaders(credential));
  // The code alone decides. The answer's text is neither parsed nor logged, so a reason given by
  // the service does not reach the caller.
  if (code == 200) return true;
  WEBCLIENT_LOG_ERROR("submitClientContentInfo failed, code is: %d ", code);
  return false;
}
