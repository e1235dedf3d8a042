// System-wide parameters: the non-client metrics of a Windows 10 desktop at the screen's DPI.
#pragma once

#include "win/gdi.h"

#define SPI_GETNONCLIENTMETRICS 0x0029

typedef struct tagNONCLIENTMETRICSW {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  int iPaddedBorderWidth;
} NONCLIENTMETRICSW, *LPNONCLIENTMETRICSW;

// Only SPI_GETNONCLIENTMETRICS; `parameter` and cbSize must be the record's size, or that size
// less the padded border for the record of Windows before Vista (ERROR_INVALID_PARAMETER
// otherwise). Sizes agree with GetSystemMetrics; the fonts are Segoe UI of 9 points.
BOOL SystemParametersInfoW(UINT action, UINT parameter, PVOID value, UINT win_ini);
