// Tokens and user environments, which no process has here, and security identifiers.
#include <cwchar>
#include <string>

#include "win/process.h"

// Token and environment calls fail with a fixed error and clear the output they are given, so a
// caller that ignores the result finds null or 0. The SID functions do real work on the caller's
// structure, reading its fields or turning it into text.
BOOL OpenProcessToken(HANDLE /*process*/, DWORD /*desired_access*/, PHANDLE token) {
  if (token != nullptr) *token = nullptr;
  SetLastError(ERROR_NO_TOKEN);
  return FALSE;
}

BOOL GetTokenInformation(HANDLE /*token*/, TOKEN_INFORMATION_CLASS /*info_class*/, LPVOID /*info*/,
                         DWORD /*length*/, PDWORD return_length) {
  if (return_length != nullptr) *return_length = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL CreateEnvironmentBlock(LPVOID* environment, HANDLE /*token*/, BOOL /*inherit*/) {
  if (environment != nullptr) *environment = nullptr;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// No block can have been made.
BOOL DestroyEnvironmentBlock(LPVOID /*environment*/) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Points into the SID itself, so the result lives only as long as the SID does.
PUCHAR GetSidSubAuthorityCount(PSID sid) { return &static_cast<SID*>(sid)->SubAuthorityCount; }

PDWORD GetSidSubAuthority(PSID sid, DWORD index) {
  return &static_cast<SID*>(sid)->SubAuthority[index];
}

BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* string_sid) {
  const SID* value = static_cast<const SID*>(sid);
  if (value == nullptr || string_sid == nullptr || value->Revision != 1) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  ULONGLONG authority = 0;
  // The authority is stored with its highest byte first: 0, 0, 0, 0, 0, 5 gives 5, and the text
  // starts "S-1-5".
  for (BYTE byte : value->IdentifierAuthority.Value) authority = (authority << 8) | byte;
  std::wstring text = L"S-1-" + std::to_wstring(authority);
  for (BYTE i = 0; i < value->SubAuthorityCount; ++i) {
    text += L"-" + std::to_wstring(value->SubAuthority[i]);
  }
  // The caller owns this copy and releases it with LocalFree.
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(wchar_t)));
  if (copy == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::wmemcpy(copy, text.c_str(), text.size() + 1);
  *string_sid = copy;
  return TRUE;
}
