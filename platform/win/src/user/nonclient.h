// The non-client frame that DefWindowProcW gives each style, and the system metrics behind it.
#pragma once

#include "win/user.h"

namespace win_stand_in {

// The client rectangle inside `window_rect` for a window of these styles.
RECT ClientRectForStyle(DWORD style, DWORD ex_style, const RECT& window_rect);

}  // namespace win_stand_in
