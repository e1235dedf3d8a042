// The one primary monitor: its size and DPI, from SKINSHOT_SCREEN ("WxH") and SKINSHOT_DPI.
#pragma once

#include "win/types.h"

namespace win_stand_in {

struct Screen {
  LONG width;
  LONG height;
  UINT dpi;
};

// 1920x1080 at 96 DPI unless the environment says otherwise; a value that does not parse, or is
// out of range (sides 1 to 32767, DPI 24 to 960), is ignored. Read on every call, so tests may
// change the variables between calls.
Screen PrimaryScreen();

// The handle of the primary monitor.
HMONITOR PrimaryMonitor();

}  // namespace win_stand_in
