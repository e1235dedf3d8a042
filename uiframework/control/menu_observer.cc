// MenuObserverImpl, MenuReceiverImpl and MenuReceiverIterator: who hears a broadcast and how the
// check entries made for a menu go away with it.
#include "uiframework/control/menu_observer.h"

#include <algorithm>
#include <cwchar>

namespace uifw {

void MenuObserverImpl::AddReceiver(MenuMenuReceiverImplBase* receiver) {
  if (receiver == nullptr) return;
  receivers_.push_back(receiver);
  receiver->AddObserver(this);
}

void MenuObserverImpl::RemoveReceiver(MenuMenuReceiverImplBase* receiver) {
  if (receiver == nullptr) return;
  auto it = std::find(receivers_.begin(), receivers_.end(), receiver);
  if (it == receivers_.end()) return;
  receivers_.erase(it);
  if (!receivers_.empty()) return;
  // The chain has ended: the main window and the map may go away now.
  ReleaseCheckEntries();
  check_map_ = nullptr;
  main_manager_ = nullptr;
}

BOOL MenuObserverImpl::BroadcastReverse(MenuBroadcastParam param) {
  // Receivers only post their closing; the index is checked on every step all the same.
  for (size_t i = receivers_.size(); i > 0;) {
    --i;
    if (i < receivers_.size()) receivers_[i]->Receive(param);
  }
  return 0;
}

void MenuObserverImpl::SetMainManager(CPaintManagerUI* manager) {
  if (manager != nullptr) main_manager_ = manager;
}

void MenuObserverImpl::SetCheckStateMap(CUIStringPtrMap* map) {
  if (map != check_map_) ReleaseCheckEntries();
  check_map_ = map;
}

MenuCheckEntry* MenuObserverImpl::SetCheckEntry(LPCTSTR name, bool checked) {
  if (name == nullptr || name[0] == L'\0' || check_map_ == nullptr) return nullptr;
  auto* entry = static_cast<MenuCheckEntry*>(check_map_->Find(name));
  if (entry != nullptr) {
    entry->bChecked = checked;
    return entry;
  }
  auto made = std::make_unique<MenuCheckEntry>();
  std::wcsncpy(made->szName, name, MenuCheckEntry::kNameUnits - 1);
  made->bChecked = checked;
  if (!check_map_->Insert(name, made.get())) return nullptr;
  own_entries_.push_back(OwnEntry{CUIString(name), std::move(made)});
  return own_entries_.back().entry.get();
}

void MenuObserverImpl::ReleaseCheckEntries() {
  if (check_map_ != nullptr) {
    for (const OwnEntry& own : own_entries_) {
      // The program may have put its own entry under the name since.
      if (check_map_->Find(own.key.GetData(), false) == own.entry.get()) {
        check_map_->Remove(own.key.GetData());
      }
    }
  }
  own_entries_.clear();
}

MenuMenuReceiverImplBase* MenuObserverImpl::GetReceiverAt(int index) const {
  if (index < 0 || index >= GetReceiverCount()) return nullptr;
  return receivers_[static_cast<size_t>(index)];
}

void MenuReceiverImpl::AddObserver(MenuMenuObserverImplBase* observer) {
  observers_.push_back(observer);
}

void MenuReceiverImpl::DetachFromObservers() {
  for (MenuMenuObserverImplBase* observer : observers_) observer->RemoveReceiver(this);
}

BOOL MenuReceiverImpl::Receive(MenuBroadcastParam /*param*/) { return 0; }

MenuMenuReceiverImplBase* MenuReceiverIterator::Next() {
  current_ = nullptr;
  while (current_ == nullptr && next_ < observer_.GetReceiverCount()) {
    current_ = observer_.GetReceiverAt(next_++);
  }
  return current_;
}

}  // namespace uifw
