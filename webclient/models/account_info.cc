// AccountInfo's registrations.
#include "webclient/models/account_info.h"

// Registers each member's address under its JSON name, with `true` for the three strings; child
// accounts are AccountInfo records too, so accounts can nest.
AccountInfo::AccountInfo() {
  RegisterBasicField("account_status", &account_status, true);
  RegisterBasicField("account_type", &account_type, true);
  RegisterBasicField("duration_type", &duration_type, true);
  RegisterDictListField("child_accounts", &child_accounts, false);
  RegisterBasicField("amount", &amount, false);
  RegisterBasicField("expire_at", &expire_at, false);
}

JsonSerializable* CreateAccountInfo() { return new AccountInfo; }
