// The registered window classes: the application's and the system's.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "win/user.h"

namespace win_stand_in {

struct WindowClass {
  std::wstring name;
  ATOM atom = 0;
  bool system = false;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menu_name = nullptr;
};

class WindowClassTable {
 public:
  static WindowClassTable& Get();

  // The atom, or 0 with ERROR_CLASS_ALREADY_EXISTS when the name is taken in its group (system
  // or application).
  ATOM Register(WindowClass window_class);
  bool Unregister(LPCWSTR name);
  // By name or atom: the application's classes first when asked to look there, then the
  // system's.
  std::shared_ptr<const WindowClass> Find(LPCWSTR name, bool application_classes);

 private:
  WindowClassTable() = default;
  // Registers "Edit", "tooltips_class32", "SysDateTimePick32" and "msctls_hotkey32" on first
  // use.
  void RegisterSystemClassesOnce();

  std::recursive_mutex mutex_;
  bool system_classes_registered_ = false;
  // Keyed by the name folded to lower case (ASCII).
  std::map<std::wstring, std::shared_ptr<const WindowClass>> application_classes_;
  std::map<std::wstring, std::shared_ptr<const WindowClass>> system_classes_;
  ATOM next_atom_ = 0xC000;
};

// The procedures of the system classes (system_classes.cc).
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK TooltipWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK DateTimePickerWindowProc(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam);
LRESULT CALLBACK HotKeyWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK IpAddressWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace win_stand_in
