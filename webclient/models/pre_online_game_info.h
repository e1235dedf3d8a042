// PreOnlineGameInfo: one game of the pre-release rank list.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

// No key is required.
class PreOnlineGameInfo : public JsonSerializable {
 public:
  PreOnlineGameInfo();

  std::wstring icon_url;
  std::wstring image_url;
  std::wstring game_detail_url;
  std::string release_at;
  int game_rank = 0;
  std::wstring game_name;
  int game_id = 0;
  int reserve_num = 0;
  int reserve_status = 0;
};
