// OptionGroup: the options of one named option group of a window, in joining order, indexed so
// that joining, leaving and finding the selected members cost log n however large the group is.
#include "uiframework/core/option_group.h"

namespace uifw {

bool OptionGroup::Add(CControlUI* control) {
  if (!numbers_.emplace(control, next_number_).second) return false;
  members_.emplace(next_number_++, control);
  list_current_ = false;
  return true;
}

bool OptionGroup::Remove(CControlUI* control) {
  auto found = numbers_.find(control);
  if (found == numbers_.end()) return false;
  members_.erase(found->second);
  selected_.erase(found->second);
  numbers_.erase(found);
  list_current_ = false;
  return true;
}

CUIPtrArray* OptionGroup::Members() {
  if (!list_current_) {
    list_.Empty();
    for (const auto& [number, control] : members_) list_.Add(control);
    list_current_ = true;
  }
  return &list_;
}

void OptionGroup::MarkSelected(CControlUI* control) {
  auto found = numbers_.find(control);
  if (found != numbers_.end()) selected_.insert(found->second);
}

std::vector<CControlUI*> OptionGroup::TakeSelected(const CControlUI* keep) {
  std::vector<CControlUI*> selected;
  std::set<uint64_t> kept;
  for (uint64_t number : selected_) {
    CControlUI* control = members_.at(number);
    if (control == keep) {
      kept.insert(number);
    } else {
      selected.push_back(control);
    }
  }
  selected_.swap(kept);
  return selected;
}

}  // namespace uifw
