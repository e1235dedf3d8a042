// AccountInfoForRegister's registrations.
#include "webclient/models/account_info_for_register.h"

// Ties three members to their JSON names by address, each with `true`, and offers a factory whose
// caller receives the new record.
AccountInfoForRegister::AccountInfoForRegister() {
  RegisterBasicField("acct_role", &acct_role, true);
  RegisterBasicField("role_expire_time", &role_expire_time, true);
  RegisterBasicField("role_freeze_time", &role_freeze_time, true);
}

JsonSerializable* CreateAccountInfoForRegister() { return new AccountInfoForRegister; }
