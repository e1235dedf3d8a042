// Small Windows utilities: modifier keys, the account-control policy, log-on commands, the
// crash-on-detach flag, property-store values,
// non-client metrics and the user's SID.
#include "base/win/win_util.h"

#include <cwchar>

#include "base/threading/thread_restrictions.h"
#include "base/win/registry.h"
#include "base/win/windows_version.h"

namespace cr_base {
namespace win {

namespace {

// Process-wide and off at first; the setter and getter below are its only users.
bool g_crash_on_process_detach = false;

// The high bit says the key is down, the low bit that it is toggled, so a result of 1 (toggled,
// not held) gives false. The state is the one the calling thread has seen through its message
// queue, not the keyboard at this instant.
bool IsKeyDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

constexpr wchar_t kAutoRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, property 5.
const PROPERTYKEY kAppUserModelIdKey = {
    {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};

// A VT_LPWSTR value owning a task-allocated copy of `text`.
HRESULT InitPropVariantFromText(const wchar_t* text, PROPVARIANT* value) {
  if (text == nullptr) return E_INVALIDARG;
  const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  // The copy must come from the COM task allocator, because PropVariantClear() releases a
  // VT_LPWSTR with the matching free.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy == nullptr) return E_OUTOFMEMORY;
  // This copy counts characters, not bytes: "ab" takes 6 bytes and 3 characters, the zero
  // included.
  std::wmemcpy(copy, text, bytes / sizeof(wchar_t));
  *value = PROPVARIANT();
  value->vt = VT_LPWSTR;
  value->pwszVal = copy;
  return S_OK;
}

// Sets and commits the value, then clears it.
bool SetPropVariantValueForPropertyStore(IPropertyStore* property_store,
                                         const PROPERTYKEY& property_key,
                                         PROPVARIANT* property_value) {
  HRESULT result = property_store->SetValue(property_key, *property_value);
  // Commit() runs only after SetValue() returned S_OK.
  if (result == S_OK) result = property_store->Commit();
  // Clearing happens on success and failure alike, so callers hand over the value and must not
  // free its string themselves.
  PropVariantClear(property_value);
  return SUCCEEDED(result);
}

}  // namespace

bool IsShiftPressed() { return IsKeyDown(VK_SHIFT); }

bool IsCtrlPressed() { return IsKeyDown(VK_CONTROL); }

bool IsAltPressed() { return IsKeyDown(VK_MENU); }

bool UserAccountControlIsEnabled() {
  // A registry read is file I/O; the answer is wanted even on threads that forbid it.
  const bool previous = ThreadRestrictions::SetIOAllowed(true);
  // KEY_READ makes RegKey open the key without ever creating it.
  RegKey key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
             KEY_READ);
  // Only a stored 0 means disabled. If the key or value is missing or has the wrong type, the read
  // fails and the answer is "enabled".
  DWORD enable_lua = 0;
  const bool enabled =
      key.ReadValueDW(L"EnableLUA", &enable_lua) != ERROR_SUCCESS || enable_lua != 0;
  // Puts back what the thread had before instead of forbidding I/O outright; a return added above
  // this line would have to do the same.
  ThreadRestrictions::SetIOAllowed(previous);
  return enabled;
}

bool AddCommandToAutoRun(HKEY root_key, const std::wstring& name, const std::wstring& command) {
  // KEY_SET_VALUE makes the RegKey constructor create the Run key if it is missing. An existing
  // command under `name` is replaced.
  RegKey autorun_key(root_key, kAutoRunKeyPath, KEY_SET_VALUE);
  return autorun_key.WriteValue(name.c_str(), command.c_str()) == ERROR_SUCCESS;
}

bool RemoveCommandFromAutoRun(HKEY root_key, const std::wstring& name) {
  RegKey autorun_key(root_key, kAutoRunKeyPath, KEY_SET_VALUE);
  // Deleting a name that isn't there is an error to the registry, so the result is false in that
  // case too.
  return autorun_key.DeleteValue(name.c_str()) == ERROR_SUCCESS;
}

bool ReadCommandFromAutoRun(HKEY root_key, const std::wstring& name, std::wstring* command) {
  // A query right only opens the key, so a missing Run key is not created and the read returns
  // false. Environment variables in a REG_EXPAND_SZ command come back expanded.
  RegKey autorun_key(root_key, kAutoRunKeyPath, KEY_QUERY_VALUE);
  return autorun_key.ReadValue(name.c_str(), command) == ERROR_SUCCESS;
}

void SetShouldCrashOnProcessDetach(bool crash) { g_crash_on_process_detach = crash; }

bool ShouldCrashOnProcessDetach() { return g_crash_on_process_detach; }

bool SetStringValueForPropertyStore(IPropertyStore* property_store, const PROPERTYKEY& property_key,
                                    const wchar_t* property_string_value) {
  PROPVARIANT property_value;
  // Null text or a failed allocation stops here, before `property_value` has been filled in, so
  // there is nothing to clear.
  if (FAILED(InitPropVariantFromText(property_string_value, &property_value))) return false;
  return SetPropVariantValueForPropertyStore(property_store, property_key, &property_value);
}

bool SetBooleanValueForPropertyStore(IPropertyStore* property_store,
                                     const PROPERTYKEY& property_key, bool property_bool_value) {
  PROPVARIANT property_value = {};
  property_value.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the C++ bool can't be stored directly.
  property_value.boolVal = property_bool_value ? VARIANT_TRUE : VARIANT_FALSE;
  return SetPropVariantValueForPropertyStore(property_store, property_key, &property_value);
}

bool SetUInt32ValueForPropertyStore(IPropertyStore* property_store, const PROPERTYKEY& property_key,
                                    uint32_t property_uint32_value) {
  PROPVARIANT property_value = {};
  property_value.vt = VT_UI4;
  property_value.ulVal = property_uint32_value;
  return SetPropVariantValueForPropertyStore(property_store, property_key, &property_value);
}

bool SetAppIdForPropertyStore(IPropertyStore* property_store, const wchar_t* app_id) {
  // A null `app_id` is turned down by the string conversion and gives false.
  return SetStringValueForPropertyStore(property_store, kAppUserModelIdKey, app_id);
}

bool SetDualModeForPropertyStore(IPropertyStore* /*property_store*/) { return false; }

bool GetNonClientMetrics(NONCLIENTMETRICSW* metrics) {
  // Windows before Vista knows the record without its padded border.
  static const UINT metrics_size =
      GetVersion() < VERSION_VISTA ? sizeof(NONCLIENTMETRICSW) - sizeof(metrics->iPaddedBorderWidth)
                                   : sizeof(NONCLIENTMETRICSW);
  // The system checks this field to learn which layout the caller uses, so it must be set before
  // the call and agree with the size passed along.
  metrics->cbSize = metrics_size;
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics_size, metrics, 0) != FALSE;
}

// Gives the SID of the process's user as text; `user_sid` is written only on success.
bool GetUserSidString(std::wstring* user_sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  // Room for the user record and the largest SID (15 sub-authorities).
  alignas(TOKEN_USER) BYTE user_buffer[sizeof(TOKEN_USER) + 68];
  // The SID is placed in the same buffer, behind the record that points to it, so the buffer has
  // to outlive the conversion. Its 68 bytes are an 8-byte header and 15 * 4 bytes of
  // sub-authorities.
  DWORD size = sizeof(user_buffer);
  auto* user = reinterpret_cast<TOKEN_USER*>(user_buffer);
  bool found = false;
  LPWSTR sid_string = nullptr;
  if (GetTokenInformation(token, TokenUser, user, size, &size) &&
      ConvertSidToStringSidW(user->User.Sid, &sid_string)) {
    *user_sid = sid_string;
    // The conversion allocates the string with LocalAlloc, so it is released here once copied.
    LocalFree(sid_string);
    found = true;
  }
  // Both outcomes pass through here, so the token is closed even when the query or the conversion
  // fails.
  CloseHandle(token);
  return found;
}

}  // namespace win
}  // namespace cr_base
