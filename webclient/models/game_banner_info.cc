// ParseRecordList of banners.
#include "webclient/models/game_banner_info.h"

#include "webclient/models/answer_limits.h"

// Turns a JSON list into banners held by value, appending each one only after it has filled, so a
// failure leaves the earlier banners in the list.
bool ParseRecordList(const cr_base::Value* value, std::list<GameBannerInfo>* out,
                     std::string* error) {
  const cr_base::ListValue* list = nullptr;
  if (value == nullptr || !value->GetAsList(&list) || list->GetSize() > kMaxAnswerItems) {
    return false;
  }
  for (const auto& element : *list) {
    // A dictionary, then a number, then a dictionary gives one banner and true.
    if (!element->IsType(cr_base::Value::TYPE_DICTIONARY)) return true;
    GameBannerInfo banner;
    if (!banner.FromValue(element.get(), error)) return false;
    out->push_back(banner);
  }
  return true;
}
