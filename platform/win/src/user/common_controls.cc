// Common controls initialisation: the tooltip control is always registered.
#include <commctrl.h>

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  // Classes beyond the tooltip (list views, date pickers, IP-address boxes, ...) do not exist.
  constexpr DWORD kAvailable = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  return (init->dwICC & ~kAvailable) == 0;
}
