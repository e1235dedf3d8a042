// Common controls initialisation: the tooltip and IP-address controls are always registered.
#include <commctrl.h>

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  // Classes beyond the tooltip (list views, date pickers, ...) do not exist.
  constexpr DWORD kAvailable = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  constexpr DWORD kIpAddress = ICC_INTERNET_CLASSES;
  return (init->dwICC & ~(kAvailable | kIpAddress)) == 0;
}
