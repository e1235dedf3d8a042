// Per-monitor DPI of the shell's scaling API.
#pragma once

#include "win/types.h"

typedef enum MONITOR_DPI_TYPE {
  MDT_EFFECTIVE_DPI = 0,
  MDT_ANGULAR_DPI = 1,
  MDT_RAW_DPI = 2,
  MDT_DEFAULT = MDT_EFFECTIVE_DPI
} MONITOR_DPI_TYPE;

// Every kind of DPI is the monitor's one DPI (SKINSHOT_DPI, 96 by default).
HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE dpi_type, UINT* dpi_x, UINT* dpi_y);
