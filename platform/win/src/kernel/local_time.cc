// The local time, from the system clock or from a source that tests set.
#include <time.h>

#include <atomic>

#include "win/kernel.h"

namespace {

std::atomic<LocalTimeSource> g_local_time_source{nullptr};

void SystemLocalTime(LPSYSTEMTIME time) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local = {};
  localtime_r(&now.tv_sec, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  // A leap second reads as the last second of its minute.
  time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  const LocalTimeSource source = g_local_time_source.load();
  if (source != nullptr) {
    source(time);
  } else {
    SystemLocalTime(time);
  }
}

void SetLocalTimeSource(LocalTimeSource source) { g_local_time_source.store(source); }
