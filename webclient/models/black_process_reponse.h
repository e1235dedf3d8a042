// BlackProcessReponse: the version of the process black list and where its text lies.
#pragma once

#include <string>

#include "base/json/json_object.h"

class BlackProcessReponse : public json::Object {
 public:
  static constexpr char kClassName[] = "BlackProcessReponse";
  const char* GetClassName() const override { return kClassName; }

  std::string version = json::RegisterObjectField<std::string>(kClassName, "version",
                                                               json::MemberOffset(this, &version));
  std::string config_url = json::RegisterObjectField<std::string>(
      kClassName, "config_url", json::MemberOffset(this, &config_url));
};
