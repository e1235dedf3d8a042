// Message boxes: never shown; their texts go to the sink the application sets.
#include <atomic>

#include "win/user.h"

namespace {
std::atomic<MessageBoxSink> g_sink{nullptr};
}  // namespace

void SetMessageBoxSink(MessageBoxSink sink) { g_sink = sink; }

int MessageBoxW(HWND /*owner*/, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (MessageBoxSink sink = g_sink) sink(text ? text : L"", caption ? caption : L"Error", type);
  return IDOK;
}
