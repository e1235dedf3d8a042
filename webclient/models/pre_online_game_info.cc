// PreOnlineGameInfo's registrations.
#include "webclient/models/pre_online_game_info.h"

// Binds each key to the member of the same name. The order differs from the declarations, which is
// harmless because fields are matched by key.
PreOnlineGameInfo::PreOnlineGameInfo() {
  // This text is narrow while the others are wide, so joining them needs a conversion.
  RegisterBasicField("release_at", &release_at, false);
  RegisterBasicField("icon_url", &icon_url, false);
  RegisterBasicField("image_url", &image_url, false);
  RegisterBasicField("game_detail_url", &game_detail_url, false);
  RegisterBasicField("game_rank", &game_rank, false);
  RegisterBasicField("game_name", &game_name, false);
  RegisterBasicField("game_id", &game_id, false);
  RegisterBasicField("reserve_num", &reserve_num, false);
  RegisterBasicField("reserve_status", &reserve_status, false);
}
