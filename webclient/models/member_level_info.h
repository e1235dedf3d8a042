// MemberLevelInfo: the member's level and its description.
#pragma once

#include <string>

#include "base/json/json_object.h"

// Fills its members through a registry keyed by class name: each default initializer registers a
// key with the member's offset, and its result becomes the starting value.
class MemberLevelInfo : public json::Object {
 public:
  static constexpr char kClassName[] = "MemberLevelInfo";
  const char* GetClassName() const override { return kClassName; }

  // Only the member's address is used here, since its value does not exist yet.
  std::string member_level_desc = json::RegisterObjectField<std::string>(
      kClassName, "member_level_desc", json::MemberOffset(this, &member_level_desc));
  int member_level = json::RegisterObjectField<int>(kClassName, "member_level",
                                                    json::MemberOffset(this, &member_level));
};
