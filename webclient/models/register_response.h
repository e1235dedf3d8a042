// RegisterResponse: the answer of the account registration.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "base/json/json_serializable.h"
#include "webclient/models/account_info_for_register.h"

// Receives the registration answer and owns its account roles through unique_ptr, so it cannot be
// copied, and plain pointers to its roles must not outlive it.
class RegisterResponse : public JsonSerializable {
 public:
  RegisterResponse();

  std::string email;
  std::string member_name;
  std::string login_credential;
  std::string mobile;
  std::string uid;
  int user_type = 0;
  std::list<std::unique_ptr<AccountInfoForRegister>> acct_info;
};
