// The caret: one per thread, owned by a window; nothing draws it.
#include "win/kernel.h"
#include "win/user.h"

namespace {

struct Caret {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  POINT position = {0, 0};
};

thread_local Caret g_caret;

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP /*bitmap*/, int width, int height) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  g_caret = Caret{window, width, height, POINT{0, 0}};
  return TRUE;
}

BOOL DestroyCaret() {
  if (g_caret.window == nullptr) return FALSE;
  g_caret = Caret();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  // A caret goes with its window.
  if (g_caret.window == nullptr || !IsWindow(g_caret.window)) return FALSE;
  g_caret.position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = g_caret.position;
  return TRUE;
}
