// ActivityAdInfo: one operational activity of the client.
#pragma once

#include <stdint.h>

#include <string>

struct ActivityAdInfo {
  std::string img_url;
  std::string activity_name;
  std::string activity_short_desc;
  std::string redirect_url;
  std::string begin_time;
  std::string end_time;
  int32_t expired = 0;
  int32_t act_id = 0;
};
