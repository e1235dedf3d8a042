// GetGameDivertConfigResponse: the answer of the split-flow configuration query.
#pragma once

#include <string>

#include "base/json/json_serializable.h"

// No key is required.
class GetGameDivertConfigResponse : public JsonSerializable {
 public:
  GetGameDivertConfigResponse();

  int status = 0;
  std::string split_config_url;
  std::string split_flow;
  std::string conf_version;
};
