// PlatInfo: one game platform.
#pragma once

#include <stdint.h>

#include <string>

// Plain record of one platform: showorder starts at 0 and the other members are texts that start
// empty.
struct PlatInfo {
  int32_t showorder = 0;
  std::string platname;
  std::string plattag;
  std::string platprocess;
  std::string platdomain;
  std::string platdestdomain;
  std::string platbtnshow;
  std::string platbtntipsshow;
  std::string plat_icon_url;
};
