// ActionEventInfo: one user action of an action-event report.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

struct ActionEventInfo {
  std::string action_name;
  std::string unused;
  int64_t action_time = 0;
  std::map<std::string, int32_t> int_extras;
  std::map<std::string, std::string> text_extras;
};
