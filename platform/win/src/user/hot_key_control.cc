// The hot-key control ("msctls_hotkey32"): a key with its modifiers, set and read through its
// messages. Keys reach it as messages only: Shift, Ctrl and Alt are held between their key-down
// and key-up, any other key becomes the hot key with the modifiers held, and Backspace with none
// held clears it; each change typed is reported to the parent with EN_CHANGE.
#include <commctrl.h>

#include "user/parent_notify.h"
#include "user/per_window_state.h"
#include "user/window_class_table.h"

namespace win_stand_in {
namespace {

struct HotKeyState {
  BYTE key = 0;
  BYTE modifiers = 0;
  BYTE held = 0;  // the modifiers whose keys are down
  HFONT font = nullptr;
};

// The modifier a key stands for, or 0.
BYTE ModifierOf(WPARAM key) {
  switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return HOTKEYF_SHIFT;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return HOTKEYF_CONTROL;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return HOTKEYF_ALT;
    default:
      return 0;
  }
}

void OnKeyDown(HWND window, HotKeyState& state, WPARAM key, LPARAM lparam) {
  if (const BYTE modifier = ModifierOf(key)) {
    state.held |= modifier;
    return;
  }
  if (key == VK_BACK && state.held == 0) {
    state.key = 0;
    state.modifiers = 0;
  } else {
    state.key = static_cast<BYTE>(key);
    const bool extended = (static_cast<DWORD>(lparam) & (1u << 24)) != 0;
    state.modifiers = static_cast<BYTE>(state.held | (extended ? HOTKEYF_EXT : 0));
  }
  InvalidateRect(window, nullptr, TRUE);
  SendCommandToParent(window, EN_CHANGE);
}

}  // namespace

LRESULT CALLBACK HotKeyWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  HotKeyState* const found = PerWindowState<HotKeyState>(window, message);
  if (found == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  HotKeyState& state = *found;
  switch (message) {
    case HKM_SETHOTKEY:
      state.key = LOBYTE(LOWORD(wparam));
      state.modifiers = HIBYTE(LOWORD(wparam));
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case HKM_GETHOTKEY:
      return MAKEWORD(state.key, state.modifiers);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(window, state, wparam, lparam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      state.held &= static_cast<BYTE>(~ModifierOf(wparam));
      return 0;
    case WM_SETFOCUS:
      CreateCaret(window, nullptr, 1, 1);
      return 0;
    case WM_KILLFOCUS:
      state.held = 0;
      DestroyCaret();
      return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam) != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win_stand_in
