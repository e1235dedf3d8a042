// Small Windows utilities: modifier keys, the crash-on-detach flag and the user's SID.
#include "base/win/win_util.h"

#include <windows.h>

namespace cr_base {
namespace win {

namespace {

bool g_crash_on_process_detach = false;

bool IsKeyDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

}  // namespace

bool IsShiftPressed() { return IsKeyDown(VK_SHIFT); }

bool IsCtrlPressed() { return IsKeyDown(VK_CONTROL); }

bool IsAltPressed() { return IsKeyDown(VK_MENU); }

void SetShouldCrashOnProcessDetach(bool crash) { g_crash_on_process_detach = crash; }

bool ShouldCrashOnProcessDetach() { return g_crash_on_process_detach; }

bool GetUserSidString(std::wstring* user_sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  // Room for the user record and the largest SID (15 sub-authorities).
  alignas(TOKEN_USER) BYTE user_buffer[sizeof(TOKEN_USER) + 68];
  DWORD size = sizeof(user_buffer);
  auto* user = reinterpret_cast<TOKEN_USER*>(user_buffer);
  bool found = false;
  LPWSTR sid_string = nullptr;
  if (GetTokenInformation(token, TokenUser, user, size, &size) &&
      ConvertSidToStringSidW(user->User.Sid, &sid_string)) {
    *user_sid = sid_string;
    LocalFree(sid_string);
    found = true;
  }
  CloseHandle(token);
  return found;
}

}  // namespace win
}  // namespace cr_base
