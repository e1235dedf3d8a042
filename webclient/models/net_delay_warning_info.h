// NetDelayWarningInfo: a network-delay alarm of an acceleration.
#pragma once

#include <stdint.h>

#include <string>

struct NetDelayWarningInfo {
  std::string networking_way;
  std::string alarm_time;
  std::string alarm_segment;
  std::string node;
  int32_t delay = 0;        // milliseconds
  int32_t packet_loss = 0;  // percent
  int32_t way_code = 1;     // 1 to 3
  int32_t mode_code = 0;
};
