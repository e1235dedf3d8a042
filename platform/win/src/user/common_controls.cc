// Common controls initialisation: the tooltip, date picker, hot-key and IP-address controls are
// always registered.
#include <commctrl.h>

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  // Classes beyond these (list views, ...) do not exist.
  constexpr DWORD kAvailable = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                               ICC_DATE_CLASSES | ICC_HOTKEY_CLASS | ICC_INTERNET_CLASSES;
  return (init->dwICC & ~kAvailable) == 0;
}
