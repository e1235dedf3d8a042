// Small Windows utilities: modifier keys, the crash-on-detach flag and the user's SID.
#pragma once

#include <string>

namespace cr_base {
namespace win {

bool IsShiftPressed();
bool IsCtrlPressed();
bool IsAltPressed();

// A process-wide flag, false until set; nothing else reads it.
void SetShouldCrashOnProcessDetach(bool crash);
bool ShouldCrashOnProcessDetach();

// The SID of the process's user as text ("S-1-5-21-..."); false when it cannot be read.
bool GetUserSidString(std::wstring* user_sid);

}  // namespace win
}  // namespace cr_base
