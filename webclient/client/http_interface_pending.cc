// The operations whose endpoints and reports are not built yet: each answers failure (false,
// code 0, an empty result) without sending anything.
#include "webclient/client/http_interface.h"

void HttpInterface::submitAccQualityInformation(AccQualityInfo* /*info*/) {}

void HttpInterface::submitClientCrashInfo(ClientCrashInfo /*info*/) {}

void HttpInterface::submitApiCallInfo(HttpRequestInfo* /*info*/) {}

bool HttpInterface::submitScoreInfoToServer(ScoreInfo /*info*/) { return false; }

void HttpInterface::submitTryAccInformation(TryAccInfo* /*info*/) {}

void HttpInterface::submitNetDelayWarningInfo(NetDelayWarningInfo* /*info*/) {}

void HttpInterface::submitClientIpStatInfo(ClientIpStatInfo* /*info*/) {}

void HttpInterface::submitClientIpStatInfo(ClientDnsInfo* /*info*/) {}

void HttpInterface::submitLoginInfo(const std::string& /*member_name*/) {}

bool HttpInterface::submitActionEvent(std::list<ActionEventInfo>* /*events*/) { return false; }

void HttpInterface::submitMQTTMessageInfo(JsonSerializable& /*message*/) {}

void HttpInterface::submitAppStartUpInfo(AppStartUpInfo /*info*/) {}

void HttpInterface::Easysubmitjson(const std::string& /*path*/,
                                   std::shared_ptr<cr_base::Value> /*value*/,
                                   EasySubmitCallback* /*completion*/) {}

std::string HttpInterface::getUpgradeInfoUrl() { return {}; }

bool HttpInterface::getRecommendAdInfo(const std::string& /*game_ids*/,
                                       JsonSerializable* /*model*/) {
  return false;
}

bool HttpInterface::getActivityAdInfo(std::list<std::unique_ptr<ActivityAdInfo>>* /*list*/) {
  return false;
}

bool HttpInterface::getUserNoticeInfoes(const std::string& /*credential*/,
                                        JsonSerializable* /*model*/) {
  return false;
}

std::pair<std::string, std::string> HttpInterface::getUserNoticeContent(
    const std::string& /*credential*/, int32_t /*record_id*/) {
  return {};
}

bool HttpInterface::GetPersonalBanned(JsonSerializable* /*model*/) { return false; }

bool HttpInterface::checkGrayUpdate(const std::string& /*credential*/) { return false; }

bool HttpInterface::UpLoadFile(const std::string& /*credential*/, const std::string& /*file_path*/,
                               int32_t /*kind*/, JsonSerializable* /*model*/) {
  return false;
}

bool HttpInterface::getGameTips(int32_t /*game_id*/, JsonSerializable* /*model*/) { return false; }

bool HttpInterface::getGameTips(int32_t /*game_id*/, std::string* /*notice*/) { return false; }

bool HttpInterface::GetGameCommentTag(int32_t /*game_id*/, JsonSerializable* /*model*/) {
  return false;
}

bool HttpInterface::getHappyAddOneGames(std::list<std::unique_ptr<OneMoreGameContent>>* /*list*/) {
  return false;
}

bool HttpInterface::getGameRecommendInfo(int32_t /*position_id*/,
                                         std::list<std::unique_ptr<GameRecommendInfo>>* /*list*/) {
  return false;
}

bool HttpInterface::getGameRecommendInfo(int32_t /*game_id*/, std::list<GameBannerInfo>* /*list*/) {
  return false;
}

bool HttpInterface::getGameAlterInfo(int32_t /*game_id*/, const std::string& /*area_server_id*/,
                                     const std::string& /*credential*/, json::Object* /*model*/,
                                     bool /*pop_window*/) {
  return false;
}

bool HttpInterface::GetConfig(json::Object* /*model*/) { return false; }

bool HttpInterface::GetHostDelList(JsonSerializable* /*model*/) { return false; }

int32_t HttpInterface::checkRealName(int32_t /*game_id*/, JsonSerializable* /*model*/) { return 0; }

int32_t HttpInterface::notifyTargetPopup(int32_t /*game_id*/, std::string* /*answer*/) { return 0; }

int32_t HttpInterface::postWithCredential(std::string /*path*/, const ParamMap& /*params*/,
                                          std::string* /*answer*/) {
  return 0;
}

int32_t HttpInterface::getWithCredential(std::string /*path*/, const ParamMap& /*params*/,
                                         std::string* /*answer*/) {
  return 0;
}

bool HttpInterface::getPregameRankList(std::list<std::unique_ptr<PreOnlineGameInfo>>* /*list*/) {
  return false;
}

bool HttpInterface::reserveGame(int32_t /*game_id*/) { return false; }

bool HttpInterface::cancelReserveGame(int32_t /*game_id*/) { return false; }

bool HttpInterface::submitClientContentInfo(const std::string& /*credential*/,
                                            const std::string& /*content*/,
                                            const ParamMap& /*extra*/) {
  return false;
}
