// A window procedure that records what it hears, for the window and message tests.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct Heard {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// Records every message of windows of the class "Recorder"; `answer` may handle a message, else
// DefWindowProcW does.
class Recorder {
 public:
  Recorder();
  ~Recorder();

  static Recorder& Current();

  std::vector<Heard> heard;
  // Called first; a true `handled` makes its result the answer.
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool* handled)> answer;

  // The messages heard by `window`, among those in `interesting` (all when empty).
  std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& interesting = {}) const;
  HWND Create(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
              LPVOID param = nullptr);
};
