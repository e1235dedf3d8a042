// The server clock: the time last received plus the local counter's advance since.
#include "webclient/signing/server_clock.h"

#include <windows.h>

#include <atomic>

#include "base/time/time.h"

namespace {

typedef ULONGLONG(WINAPI* TickCount64Function)();

std::atomic<int64_t> g_server_ms{0};
std::atomic<int64_t> g_local_base_us{0};
std::atomic<TickCount64Function> g_tick_count64{nullptr};

int64_t LocalMicroseconds() {
  if (TickCount64Function tick = g_tick_count64.load()) return static_cast<int64_t>(tick()) * 1000;
  return cr_base::Time::Now().ToInternalValue();
}

}  // namespace

int64_t CurrentTimeMs() {
  return (cr_base::Time::Now() - cr_base::Time::UnixEpoch()).InMilliseconds();
}

void SetServerTime(int64_t server_ms) {
  HMODULE kernel = GetModuleHandleW(L"Kernel32.dll");
  FARPROC tick = kernel ? GetProcAddress(kernel, "GetTickCount64") : nullptr;
  g_tick_count64.store(reinterpret_cast<TickCount64Function>(reinterpret_cast<void*>(tick)));
  g_local_base_us.store(LocalMicroseconds());
  // Stored last: a reader that sees the time also sees its base.
  g_server_ms.store(server_ms);
}

int64_t GetServerTime() {
  const int64_t server_ms = g_server_ms.load();
  if (server_ms == 0) return 0;
  return server_ms + (LocalMicroseconds() - g_local_base_us.load()) / 1000;
}
