// FILETIME values: 100-nanosecond intervals since 1601.
#pragma once

#include <time.h>

#include <cstdint>

#include "win/types.h"

namespace win_stand_in {

constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ULL;

inline FILETIME ToFileTime(uint64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return time;
}

// A time since the Unix epoch.
inline FILETIME FileTimeOf(const timespec& time) {
  return ToFileTime(kUnixEpochIn100ns + static_cast<uint64_t>(time.tv_sec) * 10000000 +
                    static_cast<uint64_t>(time.tv_nsec) / 100);
}

}  // namespace win_stand_in
