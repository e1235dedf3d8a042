// LoginStatusInfo's registrations and its conversion.
#include "webclient/models/login_status_info.h"

#include <stdlib.h>
#include <time.h>

#include <limits>

namespace {

// The service's clock runs eight hours ahead of UTC.
constexpr int64_t kServiceZoneSeconds = 28800;

// The leading decimal number of the text as atoi reads it, held to the int32 range.
int32_t LeadingNumber(const std::string& text) {
  // strtoll stops at the first character that is not part of the number and saturates on overflow:
  // "12abc" gives 12 and "abc" gives 0.
  const long long number = strtoll(text.c_str(), nullptr, 10);
  // The limits are checked before narrowing, so 3000000000 becomes 2147483647 instead of wrapping.
  if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

}  // namespace

std::string FormatServiceTime(int64_t seconds) {
  // Signed overflow is undefined, so a value too large for the shift is refused before the
  // addition.
  if (seconds > std::numeric_limits<int64_t>::max() - kServiceZoneSeconds) return std::string();
  const time_t shifted = static_cast<time_t>(seconds + kServiceZoneSeconds);
  struct tm calendar;
  // Reading the shifted time as UTC gives the service's calendar whatever the machine's own zone:
  // 0 becomes 1970-01-01 08:00:00. The call fails when the year does not fit.
  if (gmtime_r(&shifted, &calendar) == nullptr) return std::string();
  char text[64];
  if (strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &calendar) == 0) return std::string();
  return text;
}

LoginStatusInfo::LoginStatusInfo() {
  // Dots in a key lead through nested objects, so these values are looked up inside "member".
  RegisterBasicField("member.member_pay_flag", &member_pay_flag, true);
  RegisterBasicField("member.member_name", &member_name, true);
  RegisterBasicField("member.login_credential", &login_credential, false);
  RegisterBasicField("member.mobile", &mobile, true);
  RegisterBasicField("member.member_id", &member_id, true);
  RegisterDictListField("member.accounts", &accounts, true);
  RegisterBasicField("member.portrait.pay_guide", &pay_guide, false);
}

LoginStatus LoginStatusInfo::ToLoginStatus() const {
  LoginStatus record;
  record.member_pay_flag = member_pay_flag;
  record.member_name = member_name;
  record.mobile = mobile;
  record.login_credential = login_credential;
  record.member_id = member_id;
  record.pay_guide = pay_guide;
  for (const auto& account : accounts) {
    // A later account of the same type overwrites this time, so the last one wins.
    if (account->account_type == "PC_USER")
      record.pc_user_time = FormatServiceTime(account->amount);
    // With several such accounts the amount is the last one's, while the children of all of them
    // are collected.
    if (account->account_type == "PC_TIMING") {
      record.pc_timing_amount = account->amount;
      for (const auto& child : account->child_accounts) {
        record.pc_timing_children.emplace_back(child->amount, child->expire_at);
      }
    }
    if (account->account_type == "SPECIAL_MONTH") {
      for (const auto& child : account->child_accounts) {
        std::string text = FormatServiceTime(child->amount);
        // A child whose time cannot be formatted is left out rather than listed with an empty
        // text.
        if (!text.empty()) {
          // A child of type "3" with amount 0 is stored as 3 and "1970-01-01 08:00:00".
          record.special_month_list.emplace_back(LeadingNumber(child->account_type),
                                                 std::move(text));
        }
      }
    }
  }
  return record;
}
