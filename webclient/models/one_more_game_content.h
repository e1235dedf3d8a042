// OneMoreGameContent: one entry of the "happy add one" game lists.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

// No key is required.
class OneMoreGameContent : public JsonSerializable {
 public:
  OneMoreGameContent();

  int id = 0;
  std::wstring game_image;
  std::wstring game_icon;
  std::wstring game_name;
  std::wstring game_desc;
  std::wstring region;
  std::wstring start_at;
  std::wstring start_at_custom;
  std::wstring end_at;
  std::wstring end_at_custom;
  std::wstring platform;
  std::wstring receive_remark;
  std::wstring receive_remark_url;
  std::wstring receive_url;
  int receive_is_speedup = 0;
  int receive_speedup_game = 0;
  int is_can_speedup_game = 0;
  int speedup_game_id = 0;
  std::wstring create_at;
};

// A new default record, for list members.
JsonSerializable* CreateOneMoreGameContent();
