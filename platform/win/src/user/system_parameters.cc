// System-wide parameters: the non-client metrics of a Windows 10 desktop at the screen's DPI.
#include "win/system_parameters.h"

#include <cstring>
#include <cwchar>

#include "user/screen.h"
#include "win/kernel.h"
#include "win/math.h"
#include "win/user.h"

namespace {

LOGFONTW SegoeUi(UINT dpi) {
  LOGFONTW font = {};
  // A negative height asks for the character height rather than the cell height. Nine points give
  // -12 at 96 DPI and -18 at 144 DPI.
  font.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  std::wcscpy(font.lfFaceName, L"Segoe UI");
  return font;
}

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT parameter, PVOID value, UINT /*win_ini*/) {
  constexpr UINT kFullSize = sizeof(NONCLIENTMETRICSW);
  // The older form of the structure lacks the last member, iPaddedBorderWidth, and is therefore
  // one int shorter.
  constexpr UINT kOldSize = kFullSize - sizeof(int);
  auto* metrics = static_cast<LPNONCLIENTMETRICSW>(value);
  // The size is given twice, in the parameter and in cbSize, and both must agree on one of the two
  // accepted sizes.
  if (action != SPI_GETNONCLIENTMETRICS || metrics == nullptr ||
      (parameter != kFullSize && parameter != kOldSize) || metrics->cbSize != parameter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const UINT dpi = win_stand_in::PrimaryScreen().dpi;
  // The full structure is built locally first, so a caller with the shorter form never has
  // iPaddedBorderWidth written past its end.
  NONCLIENTMETRICSW filled = {};
  filled.iBorderWidth = GetSystemMetrics(SM_CXBORDER);
  filled.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  filled.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  // The caption bar less the border below it, as GetSystemMetrics counts it.
  filled.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  filled.iCaptionWidth = MulDiv(36, static_cast<int>(dpi), 96);
  filled.lfCaptionFont = SegoeUi(dpi);
  filled.iSmCaptionWidth = filled.iCaptionHeight;
  filled.iSmCaptionHeight = filled.iCaptionHeight;
  filled.lfSmCaptionFont = SegoeUi(dpi);
  filled.iMenuWidth = MulDiv(19, static_cast<int>(dpi), 96);
  filled.iMenuHeight = filled.iMenuWidth;
  filled.lfMenuFont = SegoeUi(dpi);
  filled.lfStatusFont = SegoeUi(dpi);
  filled.lfMessageFont = SegoeUi(dpi);
  filled.iPaddedBorderWidth = GetSystemMetrics(SM_CXPADDEDBORDER);
  // The copy below overwrites the caller's cbSize, so the size the caller passed is put back here.
  filled.cbSize = parameter;
  // Copies only as many bytes as the caller declared; for the shorter form this drops the final
  // int.
  std::memcpy(metrics, &filled, parameter);
  return TRUE;
}
