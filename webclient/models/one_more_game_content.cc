// OneMoreGameContent's registrations.
#include "webclient/models/one_more_game_content.h"

// Maps one game entry by binding each key to the member of the same name. The bound addresses lie
// in this object, so registration runs in the constructor of each entry. A partly filled entry is
// accepted.
OneMoreGameContent::OneMoreGameContent() {
  RegisterBasicField("id", &id, false);
  RegisterBasicField("game_image", &game_image, false);
  RegisterBasicField("game_icon", &game_icon, false);
  RegisterBasicField("game_name", &game_name, false);
  RegisterBasicField("game_desc", &game_desc, false);
  RegisterBasicField("region", &region, false);
  // The start and end times are bound as wide texts; no date is parsed or checked here.
  RegisterBasicField("start_at", &start_at, false);
  RegisterBasicField("start_at_custom", &start_at_custom, false);
  RegisterBasicField("end_at", &end_at, false);
  RegisterBasicField("end_at_custom", &end_at_custom, false);
  RegisterBasicField("platform", &platform, false);
  RegisterBasicField("receive_remark", &receive_remark, false);
  RegisterBasicField("receive_remark_url", &receive_remark_url, false);
  RegisterBasicField("receive_url", &receive_url, false);
  // The speed-up members are bound as int, not bool, and start at 0.
  RegisterBasicField("receive_is_speedup", &receive_is_speedup, false);
  RegisterBasicField("receive_speedup_game", &receive_speedup_game, false);
  RegisterBasicField("is_can_speedup_game", &is_can_speedup_game, false);
  RegisterBasicField("speedup_game_id", &speedup_game_id, false);
  RegisterBasicField("create_at", &create_at, false);
}

// The caller takes ownership of the new entry.
JsonSerializable* CreateOneMoreGameContent() { return new OneMoreGameContent; }
