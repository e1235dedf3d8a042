// GameBannerInfo: one banner of a game, bound through the class-name registry.
#pragma once

#include <list>
#include <string>

#include "base/json/json_object.h"

class GameBannerInfo : public json::Object {
 public:
  static constexpr char kClassName[] = "GameBannerInfo";
  const char* GetClassName() const override { return kClassName; }

  int id = json::RegisterObjectField<int>(kClassName, "id", json::MemberOffset(this, &id));
  int game_id =
      json::RegisterObjectField<int>(kClassName, "game_id", json::MemberOffset(this, &game_id));
  std::wstring name =
      json::RegisterObjectField<std::wstring>(kClassName, "name", json::MemberOffset(this, &name));
  std::wstring create_at = json::RegisterObjectField<std::wstring>(
      kClassName, "create_at", json::MemberOffset(this, &create_at));
  std::wstring jump_way = json::RegisterObjectField<std::wstring>(
      kClassName, "jump_way", json::MemberOffset(this, &jump_way));
  std::wstring jump_content = json::RegisterObjectField<std::wstring>(
      kClassName, "jump_content", json::MemberOffset(this, &jump_content));
  std::wstring image = json::RegisterObjectField<std::wstring>(kClassName, "image",
                                                               json::MemberOffset(this, &image));
};

// The banners of a list value, appended in order. A non-dictionary element ends the list
// (true); a banner that does not fill gives false with its reason in `error` (may be null).
// False for a value that is not a list or is longer than kMaxAnswerItems.
bool ParseRecordList(const cr_base::Value* value, std::list<GameBannerInfo>* out,
                     std::string* error);
