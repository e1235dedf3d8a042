// A window procedure that records what it hears, for the window and message tests.
#include "window_test_util.h"

#include <algorithm>

namespace {

// A window procedure gets no object pointer, so it finds the recorder here. One Recorder may live
// at a time, and no window of the class may get messages once it is gone.
Recorder* g_current = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Recorder& recorder = Recorder::Current();
  // Logged before the callback runs, so refused messages show up too, and messages sent from
  // inside the callback come after the one that caused them.
  recorder.heard.push_back({window, message, wparam, lparam});
  if (recorder.answer) {
    bool handled = false;
    LRESULT result = recorder.answer(window, message, wparam, lparam, &handled);
    if (handled) return result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

Recorder::Recorder() {
  g_current = this;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &RecordingProc;
  // Room for two 8-byte values, at offsets 0 and 8.
  window_class.cbWndExtra = 16;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"Recorder";
  RegisterClassExW(&window_class);  // Fails harmlessly when an earlier test registered it.
}

Recorder::~Recorder() { g_current = nullptr; }

Recorder& Recorder::Current() { return *g_current; }

std::vector<UINT> Recorder::MessagesOf(HWND window, const std::vector<UINT>& interesting) const {
  std::vector<UINT> messages;
  for (const Heard& h : heard) {
    // An empty filter lets every message through; the log's order and duplicates are kept.
    bool wanted = interesting.empty() ||
                  std::find(interesting.begin(), interesting.end(), h.message) != interesting.end();
    if (h.window == window && wanted) messages.push_back(h.message);
  }
  return messages;
}

HWND Recorder::Create(DWORD style, int x, int y, int width, int height, HWND parent, LPVOID param) {
  return CreateWindowExW(0, L"Recorder", L"recorded", style, x, y, width, height, parent, nullptr,
                         GetModuleHandleW(nullptr), param);
}
