// The registry functions of the API, over the process's registry store.
#include <shlwapi.h>

#include "registry/registry_store.h"
#include "win/registry.h"

using win_stand_in::RegistryStore;

// Forwards the registry calls to the one store that RegistryStore::Get returns, whose status codes
// go back to the caller unchanged. Parameters the store has no use for, such as the class, options
// and security attributes, are ignored here. Pairs of similar calls share a store method and
// differ in a flag. Outputs with no counterpart in the store are filled in here, before it is
// called.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD /*reserved*/, LPWSTR /*key_class*/,
                        DWORD /*options*/, REGSAM desired, const LPSECURITY_ATTRIBUTES /*security*/,
                        PHKEY result, LPDWORD disposition) {
  return RegistryStore::Get().OpenKey(key, sub_key, desired, true, result, disposition);
}

// Shares OpenKey with RegCreateKeyExW; the false flag asks for an existing key only, so there is
// no disposition to report.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD /*options*/, REGSAM desired, PHKEY result) {
  return RegistryStore::Get().OpenKey(key, sub_key, desired, false, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) { return RegistryStore::Get().CloseKey(key); }

// The false flag is the only difference from SHDeleteKeyW, which passes true to delete the subkeys
// as well.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key) {
  return RegistryStore::Get().DeleteKey(key, sub_key, false);
}

LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR sub_key) {
  return RegistryStore::Get().DeleteKey(key, sub_key, true);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR value_name) {
  return RegistryStore::Get().DeleteValue(key, value_name);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD /*reserved*/, LPDWORD type,
                         LPBYTE data, LPDWORD data_size) {
  return RegistryStore::Get().QueryValue(key, value_name, type, data, data_size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD /*reserved*/, DWORD type,
                       const BYTE* data, DWORD data_size) {
  return RegistryStore::Get().SetValue(key, value_name, type, data, data_size);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR value_name, LPDWORD value_name_size,
                      LPDWORD /*reserved*/, LPDWORD type, LPBYTE data, LPDWORD data_size) {
  return RegistryStore::Get().EnumValue(key, index, value_name, value_name_size, type, data,
                                        data_size);
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD /*reserved*/,
                      LPWSTR key_class, LPDWORD class_size, PFILETIME last_write_time) {
  // Keys have no class and no recorded write time here.
  if (key_class != nullptr && class_size != nullptr && *class_size > 0) *key_class = 0;
  // The class outputs and the time are cleared before the store is asked, so they are set even
  // when the index is past the last key or the handle is bad.
  if (class_size != nullptr) *class_size = 0;
  if (last_write_time != nullptr) *last_write_time = FILETIME{};
  return RegistryStore::Get().EnumKey(key, index, name, name_size);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_size, LPDWORD /*reserved*/,
                         LPDWORD sub_keys, LPDWORD max_sub_key_length, LPDWORD max_class_length,
                         LPDWORD values, LPDWORD max_value_name_length, LPDWORD max_value_length,
                         LPDWORD security_descriptor_size, PFILETIME last_write_time) {
  // The terminator is written only when the buffer has room for it; a size of 0 leaves the buffer
  // untouched.
  if (key_class != nullptr && class_size != nullptr && *class_size > 0) *key_class = 0;
  if (class_size != nullptr) *class_size = 0;
  // These outputs are optional, and they describe things that keys do not have here, so they
  // report 0 whatever the key.
  if (max_class_length != nullptr) *max_class_length = 0;
  if (security_descriptor_size != nullptr) *security_descriptor_size = 0;
  if (last_write_time != nullptr) *last_write_time = FILETIME{};
  return RegistryStore::Get().QueryInfo(key, sub_keys, max_sub_key_length, values,
                                        max_value_name_length, max_value_length);
}

LSTATUS RegNotifyChangeKeyValue(HKEY key, BOOL watch_subtree, DWORD filter, HANDLE event,
                                BOOL asynchronous) {
  // A synchronous watch would block until another thread changes the key; nothing asks for one.
  if (!asynchronous) return ERROR_NOT_SUPPORTED;
  // Any nonzero BOOL counts as true, hence the comparison with FALSE rather than TRUE. The call
  // returns once the watch is set, and the change is reported through `event`.
  return RegistryStore::Get().Watch(key, watch_subtree != FALSE, filter, event);
}
