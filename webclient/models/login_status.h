// LoginStatus: the plain login record that the login operations fill.
#pragma once

#include <stdint.h>

#include <list>
#include <string>
#include <utility>

// Plain record that LoginStatusInfo::ToLoginStatus fills in part: members it does not set, such as
// status and member_level, keep the defaults given here.
struct LoginStatus {
  int32_t status = 0;
  int32_t member_pay_flag = 0;
  int32_t online_amount = 0;
  int32_t is_diff_login = 0;
  int32_t code = 0;
  std::list<std::string> reserved_list;
  std::string pc_user_time;
  std::string remote_addr;
  std::string mobile;
  std::string member_name;
  std::string login_credential;
  std::string member_id;
  int32_t member_level = 0;
  std::string member_level_desc;
  std::string reserved_texts[2];
  int64_t pc_timing_amount = 0;
  // The number read from a child's account type, then its formatted time.
  std::list<std::pair<int32_t, std::string>> special_month_list;
  // Each child's amount, then its expire_at, both unformatted.
  std::list<std::pair<int64_t, int64_t>> pc_timing_children;
  std::string pay_guide;
};
