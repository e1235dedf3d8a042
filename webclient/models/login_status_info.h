// LoginStatusInfo: the answer of the login-status query, and its conversion into LoginStatus.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "base/json/json_serializable.h"
#include "webclient/models/account_info.h"
#include "webclient/models/login_status.h"

class LoginStatusInfo : public JsonSerializable {
 public:
  LoginStatusInfo();

  // A fresh record from the members: the "PC_USER" account's time, the "PC_TIMING" amount and
  // children, and the "SPECIAL_MONTH" children.
  virtual LoginStatus ToLoginStatus() const;

  std::string login_credential;
  std::string member_name;
  int member_pay_flag = 0;
  std::string mobile;
  std::string member_id;
  std::list<std::unique_ptr<AccountInfo>> accounts;
  std::string pay_guide;
};

// Seconds since 1970 shown in the service's time zone (UTC+8), "%Y-%m-%d %H:%M:%S"; "" when the
// time cannot be shown.
std::string FormatServiceTime(int64_t seconds);
