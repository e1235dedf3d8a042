// GetGameDivertConfigResponse's registrations.
#include "webclient/models/get_game_divert_config_response.h"

// Binds each key to the member of the same name; an answer that lacks some of them is still
// accepted.
GetGameDivertConfigResponse::GetGameDivertConfigResponse() {
  RegisterBasicField("status", &status, false);
  RegisterBasicField("split_config_url", &split_config_url, false);
  RegisterBasicField("split_flow", &split_flow, false);
  RegisterBasicField("conf_version", &conf_version, false);
}
