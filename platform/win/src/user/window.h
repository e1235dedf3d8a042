// One window: the state USER keeps for it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "user/window_class_table.h"
#include "win/user.h"

namespace win_stand_in {

struct Window {
  HWND handle = nullptr;
  DWORD thread_id = 0;
  std::shared_ptr<const WindowClass> window_class;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  // Window and client rectangles in the parent's client coordinates (screen for top-level).
  RECT rect = {};
  RECT client = {};
  // The rectangle to go back to when a minimised or maximised window is restored.
  RECT normal_rect = {};
  std::wstring text;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  HWND parent = nullptr;  // Child windows only.
  HWND owner = nullptr;   // Top-level windows only.
  LONG_PTR user_data = 0;
  std::vector<BYTE> extra;
  // Keyed by the name folded to lower case, or "#" and the atom.
  std::map<std::wstring, HANDLE> properties;
  HRGN region = nullptr;
  // Client coordinates; empty when nothing waits to be painted.
  RECT update = {};
  // WM_SIZE and WM_MOVE are sent when a window is first shown unless sizing sent them already.
  bool needs_size_messages = true;
  bool destroying = false;
  DWORD mouse_tracking = 0;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

}  // namespace win_stand_in
