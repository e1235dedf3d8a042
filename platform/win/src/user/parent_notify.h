// How the system controls report to their parent: WM_COMMAND with a notification code, or
// WM_NOTIFY with a header the control fills in.
#pragma once

#include "win/user.h"

namespace win_stand_in {

// Nothing for a window that is not a child.
void SendCommandToParent(HWND window, WORD code);
// Fills the header's sender, id and code; 0 for a window that is not a child.
LRESULT SendNotifyToParent(HWND window, UINT code, NMHDR* header);

}  // namespace win_stand_in
