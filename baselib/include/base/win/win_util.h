// Small Windows utilities: modifier keys, the account-control policy, log-on commands, the
// crash-on-detach flag, property-store values,
// non-client metrics and the user's SID.
#pragma once

#include <propsys.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace cr_base {
namespace win {

bool IsShiftPressed();
bool IsCtrlPressed();
bool IsAltPressed();

// True unless the local machine's policy value "EnableLUA" is 0; true when it cannot be read.
bool UserAccountControlIsEnabled();

// The command run at log-on under `name`, in the Run key of `root_key`.
bool AddCommandToAutoRun(HKEY root_key, const std::wstring& name, const std::wstring& command);
bool RemoveCommandFromAutoRun(HKEY root_key, const std::wstring& name);
bool ReadCommandFromAutoRun(HKEY root_key, const std::wstring& name, std::wstring* command);

// A process-wide flag, false until set; nothing else reads it.
void SetShouldCrashOnProcessDetach(bool crash);
bool ShouldCrashOnProcessDetach();

// Each stores one value in the store and commits it; false when either step fails. A null
// text fails without touching the store.
bool SetStringValueForPropertyStore(IPropertyStore* property_store, const PROPERTYKEY& property_key,
                                    const wchar_t* property_string_value);
bool SetBooleanValueForPropertyStore(IPropertyStore* property_store,
                                     const PROPERTYKEY& property_key, bool property_bool_value);
bool SetUInt32ValueForPropertyStore(IPropertyStore* property_store, const PROPERTYKEY& property_key,
                                    uint32_t property_uint32_value);
// The text under the application's user-model id.
bool SetAppIdForPropertyStore(IPropertyStore* property_store, const wchar_t* app_id);
// Which property dual mode would set is not known: false, the store untouched.
bool SetDualModeForPropertyStore(IPropertyStore* property_store);

// The record sized for the running Windows version.
bool GetNonClientMetrics(NONCLIENTMETRICSW* metrics);

// The SID of the process's user as text ("S-1-5-21-..."); false when it cannot be read.
bool GetUserSidString(std::wstring* user_sid);

}  // namespace win
}  // namespace cr_base
