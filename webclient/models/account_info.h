// AccountInfo: one account of a member, with its child accounts.
#pragma once

#include <stdint.h>

#include <list>
#include <memory>
#include <string>

#include "base/json/json_serializable.h"

class AccountInfo : public JsonSerializable {
 public:
  AccountInfo();

  std::string account_status;
  std::string account_type;
  std::string duration_type;
  int64_t amount = 0;
  std::list<std::unique_ptr<AccountInfo>> child_accounts;
  int64_t expire_at = 0;
};

// A new default record, for list members.
JsonSerializable* CreateAccountInfo();
