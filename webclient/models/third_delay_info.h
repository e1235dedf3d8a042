// ThirdDelayInfo: one area and its backup delay.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

class ThirdDelayInfo : public JsonSerializable {
 public:
  ThirdDelayInfo();

  std::string area;
  int delay = 0;
};
