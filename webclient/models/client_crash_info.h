// ClientCrashInfo: what the crash report sends.
#pragma once

#include <stdint.h>

#include <string>

struct ClientCrashInfo {
  std::string crash_model;
  int32_t mode_code = 0;
  int32_t way_code = 0;
  std::string mode_name;
  std::string way_name;
  std::string unused;
  std::string extra_msg;
};
