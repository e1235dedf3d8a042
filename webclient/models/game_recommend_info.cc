// GameRecommendInfo's registrations.
#include "webclient/models/game_recommend_info.h"

// Binds each key to the member of the same name. The bindings hold addresses inside this object,
// so each new entry registers its own.
GameRecommendInfo::GameRecommendInfo() {
  RegisterBasicField("game_id", &game_id, false);
  RegisterBasicField("operation_position_id", &operation_position_id, false);
  RegisterBasicField("sort_number", &sort_number, false);
  RegisterBasicField("create_at", &create_at, false);
  RegisterBasicField("name", &name, false);
  RegisterBasicField("jump_way", &jump_way, false);
  RegisterBasicField("jump_content", &jump_content, false);
  RegisterBasicField("image", &image, false);
  RegisterBasicField("title", &title, false);
  RegisterBasicField("subtitle", &subtitle, false);
}

// Ownership of the new entry passes to the caller, and the base return type lets generic list code
// use it.
JsonSerializable* CreateGameRecommendInfo() { return new GameRecommendInfo; }
