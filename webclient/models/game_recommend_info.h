// GameRecommendInfo: one entry of an operation-position list.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

// No key is required.
class GameRecommendInfo : public JsonSerializable {
 public:
  GameRecommendInfo();

  int game_id = 0;
  int operation_position_id = 0;
  int sort_number = 0;
  std::wstring create_at;
  std::wstring name;
  std::wstring jump_way;
  std::wstring jump_content;
  std::wstring image;
  std::wstring title;
  std::wstring subtitle;
};

// A new default record, for list members.
JsonSerializable* CreateGameRecommendInfo();
