// RegisterResponse's registrations.
#include "webclient/models/register_response.h"

// Every key is required, so an answer that lacks even one, such as email, fails to parse. Each
// acct_info dictionary becomes its own AccountInfoForRegister.
RegisterResponse::RegisterResponse() {
  RegisterBasicField("email", &email, true);
  RegisterBasicField("member_name", &member_name, true);
  RegisterBasicField("login_credential", &login_credential, true);
  RegisterBasicField("mobile", &mobile, true);
  RegisterBasicField("uid", &uid, true);
  RegisterBasicField("user_type", &user_type, true);
  RegisterDictListField("acct_info", &acct_info, true);
}
