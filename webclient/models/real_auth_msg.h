// REAL_AUTH_MSG: the body of an HTTP 433 answer, handed to the real-name callback.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

// No key is required.
class REAL_AUTH_MSG : public JsonSerializable {
 public:
  REAL_AUTH_MSG();
  // The callback receives a copy; the copy registers its own members.
  REAL_AUTH_MSG(const REAL_AUTH_MSG& other);
  REAL_AUTH_MSG& operator=(const REAL_AUTH_MSG& other);

  std::string win_close;
  std::string biz_code;
  int is_adult = 0;
  std::string error_msg;
  bool is_allow_skip = false;

 private:
  void Register();
};
