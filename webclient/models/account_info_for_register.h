// AccountInfoForRegister: one account role of a newly registered member.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

class AccountInfoForRegister : public JsonSerializable {
 public:
  AccountInfoForRegister();

  std::string acct_role;
  std::string role_expire_time;
  std::string role_freeze_time;
};

// A new default record, for list members.
JsonSerializable* CreateAccountInfoForRegister();
