// OptionGroup: the options of one named option group of a window, in joining order, indexed so
// that joining, leaving and finding the selected members cost log n however large the group is.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CControlUI;

class OptionGroup {
 public:
  OptionGroup() = default;
  OptionGroup(const OptionGroup&) = delete;
  OptionGroup& operator=(const OptionGroup&) = delete;

  // False when the control is already a member.
  bool Add(CControlUI* control);
  // False when the control is not a member.
  bool Remove(CControlUI* control);
  bool IsEmpty() const { return members_.empty(); }
  // The members in joining order; rebuilt when the group changed since the last call.
  CUIPtrArray* Members();
  // Records that a member was selected; nothing for a control outside the group.
  void MarkSelected(CControlUI* control);
  // The members other than `keep` recorded as selected (some may have been deselected since), in
  // joining order; the record keeps only `keep`.
  std::vector<CControlUI*> TakeSelected(const CControlUI* keep);

 private:
  uint64_t next_number_ = 0;
  std::map<uint64_t, CControlUI*> members_;  // joining number -> member
  std::unordered_map<CControlUI*, uint64_t> numbers_;
  std::set<uint64_t> selected_;  // joining numbers of members recorded as selected
  CUIPtrArray list_;
  bool list_current_ = true;
};

}  // namespace uifw
