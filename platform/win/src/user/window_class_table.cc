// The registered window classes: the application's and the system's.
#include "user/window_class_table.h"

#include <commctrl.h>

#include "win/kernel.h"

namespace win_stand_in {

namespace {

// Keeps the classes in two maps, the system's and the application's, both keyed by the folded
// name. Register and Find take the lock and make sure the system map is filled before they go on,
// while Unregister works on the application map alone. Records are handed out as shared pointers
// to const, so a class that a window still holds outlives its removal from the map. Both groups
// draw their atoms from one counter.
std::wstring FoldedName(LPCWSTR name) {
  std::wstring folded = name;
  for (wchar_t& c : folded) {
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  }
  return folded;
}

// The maps are keyed by name, so an atom needs a walk over the entries while a string goes
// straight to its key. A null name counts as atom 0.
std::shared_ptr<const WindowClass> FindIn(
    const std::map<std::wstring, std::shared_ptr<const WindowClass>>& classes, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    for (const auto& [key, window_class] : classes) {
      if (window_class->atom == atom) return window_class;
    }
    return nullptr;
  }
  auto it = classes.find(FoldedName(name));
  return it == classes.end() ? nullptr : it->second;
}

}  // namespace

WindowClassTable& WindowClassTable::Get() {
  // Never destroyed: classes stay registered while exit handlers run.
  static WindowClassTable* table = new WindowClassTable;
  return *table;
}

// Expects the caller to hold the lock. The flag is set before the loop, so a nested call returns
// at once instead of registering twice.
void WindowClassTable::RegisterSystemClassesOnce() {
  if (system_classes_registered_) return;
  system_classes_registered_ = true;
  struct SystemClass {
    LPCWSTR name;
    WNDPROC procedure;
    UINT style;
    LPCWSTR cursor;
  } classes[] = {
      {L"Edit", &EditWindowProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
      {TOOLTIPS_CLASSW, &TooltipWindowProc, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS, IDC_ARROW},
      {DATETIMEPICK_CLASSW, &DateTimePickerWindowProc, CS_DBLCLKS | CS_GLOBALCLASS, IDC_ARROW},
      {HOTKEY_CLASSW, &HotKeyWindowProc, CS_GLOBALCLASS, IDC_ARROW},
      {WC_IPADDRESSW, &IpAddressWindowProc, CS_DBLCLKS | CS_GLOBALCLASS, IDC_IBEAM},
  };
  for (const SystemClass& entry : classes) {
    auto window_class = std::make_shared<WindowClass>();
    window_class->name = entry.name;
    // Atoms follow the order of the array: "Edit" gets 0xC000 and the fifth entry 0xC004, which
    // leaves 0xC005 for the first application class.
    window_class->atom = next_atom_++;
    window_class->system = true;
    window_class->style = entry.style;
    window_class->procedure = entry.procedure;
    window_class->cursor = LoadCursorW(nullptr, entry.cursor);
    system_classes_.emplace(FoldedName(entry.name), std::move(window_class));
  }
}

ATOM WindowClassTable::Register(WindowClass window_class) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  RegisterSystemClassesOnce();
  std::wstring key = FoldedName(window_class.name.c_str());
  // Only the application's map is checked, so an application may register its own "Edit"; Find
  // then prefers it when asked to look there.
  if (application_classes_.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  window_class.atom = next_atom_++;
  ATOM atom = window_class.atom;
  application_classes_.emplace(key, std::make_shared<WindowClass>(std::move(window_class)));
  return atom;
}

bool WindowClassTable::Unregister(LPCWSTR name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto window_class = FindIn(application_classes_, name);
  if (!window_class) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  // The name passed in may be an atom, so the key is rebuilt from the record, which the local
  // pointer keeps alive during the erase.
  application_classes_.erase(FoldedName(window_class->name.c_str()));
  return true;
}

std::shared_ptr<const WindowClass> WindowClassTable::Find(LPCWSTR name, bool application_classes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  RegisterSystemClassesOnce();
  if (name == nullptr) return nullptr;
  if (application_classes) {
    if (auto window_class = FindIn(application_classes_, name)) return window_class;
  }
  return FindIn(system_classes_, name);
}

}  // namespace win_stand_in
