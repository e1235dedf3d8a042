// HttpJsonResponse: the generic answer of the backup-delay query, a status and any "delay" value.
#pragma once

#include <memory>

#include "base/json/json_serializable.h"

class HttpJsonResponse : public JsonSerializable {
 public:
  HttpJsonResponse();

  int status = 0;
  std::unique_ptr<cr_base::Value> delay;
};
