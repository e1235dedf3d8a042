// The version this platform reports: Windows 10, as a program with a current manifest sees it.
#pragma once

#include "win/kernel.h"

namespace win_stand_in {

// The ntdll function that callers look up by name; 0 (STATUS_SUCCESS) or an error status.
LONG WINAPI RtlGetVersion(PRTL_OSVERSIONINFOW version);

}  // namespace win_stand_in
