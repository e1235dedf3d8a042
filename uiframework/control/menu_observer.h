// The broadcast family of the menu windows: one process-wide observer, the windows as its
// receivers, the records they pass and the check-state entries the observer keeps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "uiframework/utils/string_ptr_map.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CPaintManagerUI;
class MenuMenuReceiverImplBase;

// What a broadcast asks of every menu window.
enum MenuCloseCode : int32_t {
  kMenuCloseAll = 1,    // every menu window closes
  kMenuCloseBelow = 2,  // the windows that hang below the sender close
};

struct MenuBroadcastParam {
  int32_t close_code = 0;
  HWND hwnd = nullptr;  // the window that broadcasts
};

// The checked state of one named item, kept in the check-state map.
struct MenuCheckEntry {
  static constexpr int kNameUnits = 256;
  wchar_t szName[kNameUnits] = {};
  bool bChecked = false;
};

class MenuMenuObserverImplBase {
 public:
  virtual void AddReceiver(MenuMenuReceiverImplBase* receiver) = 0;
  virtual void RemoveReceiver(MenuMenuReceiverImplBase* receiver) = 0;
  virtual BOOL BroadcastReverse(MenuBroadcastParam param) = 0;
  virtual void SetMainManager(CPaintManagerUI* manager) = 0;
  virtual CPaintManagerUI* GetMainManager() const = 0;
  virtual void SetCheckStateMap(CUIStringPtrMap* map) = 0;
  virtual CUIStringPtrMap* GetCheckStateMap() const = 0;

 protected:
  virtual ~MenuMenuObserverImplBase() = default;
};

class MenuMenuReceiverImplBase {
 public:
  virtual void AddObserver(MenuMenuObserverImplBase* observer) = 0;
  virtual void DetachFromObservers() = 0;
  virtual BOOL Receive(MenuBroadcastParam param) = 0;

 protected:
  virtual ~MenuMenuReceiverImplBase() = default;
};

// The one observer that every open menu window has joined. It forgets the main manager and
// the check-state map when the last window leaves, so that nothing here outlives the menu, and
// it frees then the check entries it made.
class MenuObserverImpl : public MenuMenuObserverImplBase {
 public:
  MenuObserverImpl() = default;
  MenuObserverImpl(const MenuObserverImpl&) = delete;
  MenuObserverImpl& operator=(const MenuObserverImpl&) = delete;
  ~MenuObserverImpl() override = default;

  void AddReceiver(MenuMenuReceiverImplBase* receiver) override;
  void RemoveReceiver(MenuMenuReceiverImplBase* receiver) override;
  // Every receiver hears the parameter, the last added first; answers 0.
  BOOL BroadcastReverse(MenuBroadcastParam param) override;
  // A null manager leaves the stored one.
  void SetMainManager(CPaintManagerUI* manager) override;
  CPaintManagerUI* GetMainManager() const override { return main_manager_; }
  // A different map first takes back the entries made for the one it replaces.
  void SetCheckStateMap(CUIStringPtrMap* map) override;
  CUIStringPtrMap* GetCheckStateMap() const override { return check_map_; }

  // The entry under `name` in the map, made and inserted when missing, with the flag set; null
  // without a map or a name.
  MenuCheckEntry* SetCheckEntry(LPCTSTR name, bool checked);

  int GetReceiverCount() const { return static_cast<int>(receivers_.size()); }
  MenuMenuReceiverImplBase* GetReceiverAt(int index) const;

 private:
  // Removes the entries this observer made from the map and frees them.
  void ReleaseCheckEntries();

  std::vector<MenuMenuReceiverImplBase*> receivers_;
  CPaintManagerUI* main_manager_ = nullptr;
  CUIStringPtrMap* check_map_ = nullptr;
  // The entries this observer made, under the key each was inserted with.
  struct OwnEntry {
    CUIString key;
    std::unique_ptr<MenuCheckEntry> entry;
  };
  std::vector<OwnEntry> own_entries_;
};

// A receiver that remembers the observers it joined.
class MenuReceiverImpl : public MenuMenuReceiverImplBase {
 public:
  MenuReceiverImpl() = default;
  MenuReceiverImpl(const MenuReceiverImpl&) = delete;
  MenuReceiverImpl& operator=(const MenuReceiverImpl&) = delete;
  ~MenuReceiverImpl() override = default;

  void AddObserver(MenuMenuObserverImplBase* observer) override;
  // Leaves every observer it joined; the list of them is kept.
  void DetachFromObservers() override;
  BOOL Receive(MenuBroadcastParam param) override;

 private:
  std::vector<MenuMenuObserverImplBase*> observers_;
};

// Walks the observer's receivers from the first; Next answers null at the end.
class MenuReceiverIterator {
 public:
  explicit MenuReceiverIterator(const MenuObserverImpl& observer) : observer_(observer) {}
  MenuMenuReceiverImplBase* Next();
  MenuMenuReceiverImplBase* Current() const { return current_; }

 private:
  const MenuObserverImpl& observer_;
  int next_ = 0;
  MenuMenuReceiverImplBase* current_ = nullptr;
};

}  // namespace uifw
