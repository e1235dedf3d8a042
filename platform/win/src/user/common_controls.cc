// Common controls initialisation: the tooltip, date picker and hot-key controls are always
// registered.
#include <commctrl.h>

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  // Classes beyond the tooltip, the date picker and the hot-key control (list views,
  // IP-address boxes, ...) do not exist.
  constexpr DWORD kAvailable = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                               ICC_DATE_CLASSES | ICC_HOTKEY_CLASS;
  return (init->dwICC & ~kAvailable) == 0;
}
