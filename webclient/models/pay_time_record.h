// PayTimeRecord: one entry of the member's paid-time history.
#pragma once

#include <stdint.h>

#include <string>

struct PayTimeRecord {
  std::string faulttype;
  int32_t faulttype_code = 0;
  std::string newExpireTime;
  std::string oldExpireTime;
  std::string record_time;
  int32_t faulttime = 0;
  int32_t gift_time = 0;
  int32_t Tgift_time = 0;
  std::string msg;
  std::string id;
};
