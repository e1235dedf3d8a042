// APIErrorResponse: the error answer of the registration, member and upload operations.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

class APIErrorResponse : public JsonSerializable {
 public:
  APIErrorResponse();

  int error_code = 0;
  std::string error_msg;
  std::string biz_code;
};
