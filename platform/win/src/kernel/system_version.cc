// The version this platform reports: Windows 10, as a program with a current manifest sees it.
#include "kernel/system_version.h"

#include <cstring>

namespace win_stand_in {

namespace {

// Two entry points share one routine that fills the caller's structure and differ only in how they
// report failure: RtlGetVersion returns this status, while GetVersionExW returns FALSE and sets
// the last error.
constexpr LONG kStatusInvalidParameter = static_cast<LONG>(0xC000000D);

bool FillVersion(LPOSVERSIONINFOW version) {
  if (version == nullptr) return false;
  DWORD size = version->dwOSVersionInfoSize;
  // The size picks the short or the extended structure and limits what is written. It is saved
  // first because the memset clears the field.
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) return false;
  std::memset(version, 0, size);
  version->dwOSVersionInfoSize = size;
  version->dwMajorVersion = 10;
  version->dwMinorVersion = 0;
  version->dwBuildNumber = 19045;
  version->dwPlatformId = VER_PLATFORM_WIN32_NT;
  if (size == sizeof(OSVERSIONINFOEXW)) {
    reinterpret_cast<LPOSVERSIONINFOEXW>(version)->wProductType = 1;  // A workstation.
  }
  return true;
}

}  // namespace

LONG WINAPI RtlGetVersion(PRTL_OSVERSIONINFOW version) {
  return FillVersion(version) ? 0 : kStatusInvalidParameter;
}

}  // namespace win_stand_in

BOOL GetVersionExW(LPOSVERSIONINFOW version) {
  if (!win_stand_in::FillVersion(version)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}
