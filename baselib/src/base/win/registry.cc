// RegKey and the registry iterators over the registry API.
#include "base/win/registry.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace cr_base {
namespace win {
namespace {

// Room of a text read, in characters.
constexpr DWORD kTextReadLength = 1024;
// What a watch reports: names, attributes, last-set times and security, in the whole subtree.
constexpr DWORD kWatchFilter = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES |
                               REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_SECURITY;

// Opens `folder_key` for reading with `access` and starts at its last entry of the kind that
// `count_of` reads from the key's information; a closed key and index -1 when either fails.
template <typename CountOf>
void OpenForIteration(HKEY root_key, const wchar_t* folder_key, REGSAM access, CountOf count_of,
                      HKEY* key, int* index) {
  *key = nullptr;
  *index = -1;
  // The caller's outputs are already set to the closed state, so each early return leaves an
  // iterator whose Valid() is false.
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root_key, folder_key, 0, access, &opened) != ERROR_SUCCESS) return;
  DWORD count = 0;
  // The key is open but not yet handed over at this point, so it must be closed here; the
  // iterator's destructor sees a null key and would leak it. On success the index starts at count
  // - 1: three entries start at 2, and an empty key gives -1, which Valid() rejects.
  if (count_of(opened, &count) != ERROR_SUCCESS) {
    RegCloseKey(opened);
    return;
  }
  *key = opened;
  *index = static_cast<int>(count) - 1;
}

// The position of `count` among the arguments picks the figure: here it is the number of values,
// in QuerySubkeyCount() the number of subkeys.
LONG QueryValueCount(HKEY key, DWORD* count) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, count, nullptr,
                          nullptr, nullptr, nullptr);
}

LONG QuerySubkeyCount(HKEY key, DWORD* count) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, count, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
}

// A null key and a failed query both count as zero, so callers can't tell an empty key from an
// unreadable one.
DWORD CountOrZero(HKEY key, LONG (*count_of)(HKEY, DWORD*)) {
  DWORD count = 0;
  return key != nullptr && count_of(key, &count) == ERROR_SUCCESS ? count : 0;
}

}  // namespace

RegKey::RegKey() = default;

RegKey::RegKey(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  if (rootkey == nullptr) return;
  // One write right in the mask is enough to create a missing key. KEY_WRITE contains
  // KEY_SET_VALUE and so creates, while KEY_READ has none of the three and only opens. The result
  // is dropped, so a failure shows up only in later calls.
  if (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) {
    Create(rootkey, subkey, access);
  } else {
    Open(rootkey, subkey, access);
  }
}

RegKey::~RegKey() { Close(); }

LONG RegKey::Create(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  DWORD disposition_value;
  return CreateWithDisposition(rootkey, subkey, &disposition_value, access);
}

LONG RegKey::CreateWithDisposition(HKEY rootkey, const wchar_t* subkey, DWORD* disposition,
                                   REGSAM access) {
  // The old key and its watch go first, because key_ is overwritten by the call below.
  Close();
  return RegCreateKeyExW(rootkey, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                         &key_, disposition);
}

// Moves this object from its current key down to the subkey `name`, creating the subkey if it is
// missing.
LONG RegKey::CreateKey(const wchar_t* name, REGSAM access) {
  HKEY subkey = nullptr;
  LONG result = RegCreateKeyExW(key_, name, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                &subkey, nullptr);
  // key_ is the parent of the new key, so it can be closed only after the call above. It is closed
  // on failure too: the object then holds no key rather than the old one.
  Close();
  if (result == ERROR_SUCCESS) key_ = subkey;
  return result;
}

LONG RegKey::Open(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  Close();
  return RegOpenKeyExW(rootkey, subkey, 0, access, &key_);
}

// Works like CreateKey() but fails if the subkey doesn't exist; the current key is given up in
// either case.
LONG RegKey::OpenKey(const wchar_t* relative_key_name, REGSAM access) {
  HKEY subkey = nullptr;
  LONG result = RegOpenKeyExW(key_, relative_key_name, 0, access, &subkey);
  Close();
  if (result == ERROR_SUCCESS) key_ = subkey;
  return result;
}

void RegKey::Close() {
  // A watch belongs to the key that is open, so it ends with it. The status for "no watch" is of
  // no interest here.
  StopWatching();
  if (key_ != nullptr) {
    RegCloseKey(key_);
    // Resetting the handle makes a second Close() do nothing, which the destructor relies on after
    // an explicit call.
    key_ = nullptr;
  }
}

bool RegKey::ValueExists(const wchar_t* name) const {
  // With no type, data or size requested, the call only tells whether the value is there.
  return RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

DWORD RegKey::GetValueCount() const { return CountOrZero(key_, &QueryValueCount); }

LONG RegKey::GetValueNameAt(int index, std::wstring* name) const {
  wchar_t buffer[256];
  // The size is in characters and includes the terminating zero, so names of up to 255 characters
  // fit; a longer one returns an error and leaves `name` unchanged.
  DWORD size = static_cast<DWORD>(std::size(buffer));
  LONG result = RegEnumValueW(key_, static_cast<DWORD>(index), buffer, &size, nullptr, nullptr,
                              nullptr, nullptr);
  if (result == ERROR_SUCCESS) *name = buffer;
  return result;
}

// Removes the subkey together with everything beneath it, which plain RegDeleteKeyW refuses to do
// when there are nested keys.
LONG RegKey::DeleteKey(const wchar_t* name) { return SHDeleteKeyW(key_, name); }

LONG RegKey::DeleteValue(const wchar_t* name) { return RegDeleteValueW(key_, name); }

// Shared by the integer reads. `size` must not exceed the 8 bytes of the local buffer, and `out`
// is written only on success.
LONG RegKey::ReadFixedSize(const wchar_t* name, DWORD type, void* out, DWORD size) const {
  BYTE buffer[8];
  DWORD read_type = REG_NONE;
  DWORD read_size = size;
  LONG result = RegQueryValueExW(key_, name, nullptr, &read_type, buffer, &read_size);
  if (result != ERROR_SUCCESS) return result;
  // Raw binary data is accepted in place of the expected type, but the length must match exactly:
  // a 4-byte REG_BINARY reads as a DWORD, a 2-byte one gives ERROR_CANTREAD.
  if ((read_type != type && read_type != REG_BINARY) || read_size != size) return ERROR_CANTREAD;
  std::memcpy(out, buffer, size);
  return ERROR_SUCCESS;
}

LONG RegKey::ReadValueDW(const wchar_t* name, DWORD* out_value) const {
  return ReadFixedSize(name, REG_DWORD, out_value, sizeof(*out_value));
}

LONG RegKey::ReadInt64(const wchar_t* name, int64_t* out_value) const {
  return ReadFixedSize(name, REG_QWORD, out_value, sizeof(*out_value));
}

LONG RegKey::ReadValue(const wchar_t* name, std::wstring* out_value) const {
  wchar_t raw[kTextReadLength];
  // This size is in bytes, 2048 for 1024 characters; longer data makes the query fail instead of
  // being cut.
  DWORD size = sizeof(raw);
  DWORD type = REG_NONE;
  LONG result = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(raw), &size);
  if (result != ERROR_SUCCESS) return result;
  // Up to the first zero, and never past the data read.
  const size_t stored = size / sizeof(wchar_t);
  // Registry text may lack a terminating zero or carry extra ones. Six bytes holding "ab" and a
  // zero give stored = 3 and the text "ab"; four bytes without the zero give the same.
  const std::wstring text(raw, std::find(raw, raw + stored, L'\0'));
  if (type == REG_SZ) {
    *out_value = text;
    return ERROR_SUCCESS;
  }
  if (type != REG_EXPAND_SZ) return ERROR_CANTREAD;
  wchar_t expanded[kTextReadLength];
  DWORD needed = ExpandEnvironmentStringsW(text.c_str(), expanded, kTextReadLength);
  // The return value is the room needed, including the zero. Zero means the expansion failed, and
  // more than the buffer holds means the text is incomplete; both leave `out_value` unchanged.
  if (needed == 0 || needed > kTextReadLength) return ERROR_MORE_DATA;
  *out_value = expanded;
  return ERROR_SUCCESS;
}

// Reads in two steps, first the size and type, then the data. `values` is emptied up front, so
// after an error it holds no old entries.
LONG RegKey::ReadValues(const wchar_t* name, std::vector<std::wstring>* values) {
  values->clear();
  DWORD type = REG_MULTI_SZ;
  DWORD size = 0;
  LONG result = ReadValue(name, nullptr, &size, &type);
  // There is nothing to split, so the status of the query is the answer: an existing but empty
  // value succeeds with an empty list.
  if (size == 0) return result;
  if (type != REG_MULTI_SZ) return ERROR_CANTREAD;
  // Rounds up to whole characters, so an odd byte count still fits: 7 bytes get 4 characters.
  std::vector<wchar_t> buffer((size + sizeof(wchar_t) - 1) / sizeof(wchar_t));
  result = ReadValue(name, buffer.data(), &size, nullptr);
  if (result != ERROR_SUCCESS) return result;
  const wchar_t* entry = buffer.data();
  const wchar_t* end = entry + std::min<size_t>(size / sizeof(wchar_t), buffer.size());
  // An empty string ends the list. The characters a, 0, b, 0, 0 yield "a" and "b" and stop at the
  // last zero; data without the final zero stops at `end`.
  while (entry < end && *entry != L'\0') {
    const wchar_t* entry_end = std::find(entry, end, L'\0');
    values->emplace_back(entry, entry_end);
    entry = entry_end + 1;
  }
  return ERROR_SUCCESS;
}

// Raw read for the caller's own buffer. `dsize` is in bytes: the room on entry, the stored size on
// return; null `data` asks for the size alone.
LONG RegKey::ReadValue(const wchar_t* name, void* data, DWORD* dsize, DWORD* dtype) const {
  return RegQueryValueExW(key_, name, nullptr, dtype, static_cast<BYTE*>(data), dsize);
}

LONG RegKey::WriteValue(const wchar_t* name, DWORD in_value) {
  return WriteValue(name, &in_value, sizeof(in_value), REG_DWORD);
}

LONG RegKey::WriteValue(const wchar_t* name, const wchar_t* in_value) {
  // The stored size counts the terminating zero, in bytes: "ab" is written as (2 + 1) * 2 = 6.
  // `in_value` must not be null, as its length is taken here.
  return WriteValue(name, in_value,
                    static_cast<DWORD>(sizeof(wchar_t) * (std::wcslen(in_value) + 1)), REG_SZ);
}

LONG RegKey::WriteValue(const wchar_t* name, const void* data, DWORD dsize, DWORD dtype) {
  return RegSetValueExW(key_, name, 0, dtype, static_cast<const BYTE*>(data), dsize);
}

LONG RegKey::StartWatching() {
  // An event from an earlier call is reused, which lets HasChanged() call this again to renew the
  // watch.
  if (watch_event_ == nullptr) watch_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  LONG result = RegNotifyChangeKeyValue(key_, TRUE, kWatchFilter, watch_event_, TRUE);
  if (result != ERROR_SUCCESS) {
    CloseHandle(watch_event_);
    watch_event_ = nullptr;
  }
  return result;
}

bool RegKey::HasChanged() {
  // A timeout of zero makes this a poll that returns at once.
  if (watch_event_ == nullptr || WaitForSingleObject(watch_event_, 0) != WAIT_OBJECT_0) {
    return false;
  }
  // A registration reports a single change, so it has to be renewed before the next one can be
  // noticed.
  StartWatching();
  return true;
}

LONG RegKey::StopWatching() {
  if (watch_event_ == nullptr) return ERROR_INVALID_HANDLE;
  CloseHandle(watch_event_);
  watch_event_ = nullptr;
  return ERROR_SUCCESS;
}

RegistryValueIterator::RegistryValueIterator(HKEY root_key, const wchar_t* folder_key) {
  OpenForIteration(root_key, folder_key, KEY_READ, &QueryValueCount, &key_, &index_);
  Read();
}

RegistryValueIterator::~RegistryValueIterator() {
  if (key_ != nullptr) RegCloseKey(key_);
}

DWORD RegistryValueIterator::ValueCount() const { return CountOrZero(key_, &QueryValueCount); }

bool RegistryValueIterator::Valid() const { return key_ != nullptr && index_ >= 0; }

void RegistryValueIterator::operator++() {
  --index_;
  Read();
}

bool RegistryValueIterator::Read() {
  if (Valid()) {
    DWORD name_size = MAX_PATH;
    // The limit is in bytes and leaves out the spare character: a full read of 520 bytes gives
    // stored = 260, so value_ needs room for MAX_PATH + 1 characters.
    value_size_ = MAX_PATH * sizeof(wchar_t);
    LONG result = RegEnumValueW(key_, static_cast<DWORD>(index_), name_, &name_size, nullptr,
                                &type_, reinterpret_cast<BYTE*>(value_), &value_size_);
    if (result == ERROR_SUCCESS) {
      // Text data need not end in a zero; the spare character makes Value() a whole text.
      const size_t stored = value_size_ / sizeof(wchar_t);
      value_[stored] = L'\0';
      return true;
    }
  }
  // Reached at the end and also when an entry can't be read, for example because it is too long.
  // index_ is not changed, so in the second case Valid() stays true and a loop goes on past a
  // blank entry.
  name_[0] = L'\0';
  value_[0] = L'\0';
  value_size_ = 0;
  return false;
}

RegistryKeyIterator::RegistryKeyIterator(HKEY root_key, const wchar_t* folder_key)
    : RegistryKeyIterator(root_key, folder_key, 0) {}

RegistryKeyIterator::RegistryKeyIterator(HKEY root_key, const wchar_t* folder_key,
                                         REGSAM wow64access) {
  // `wow64access` is added to the read rights to choose the 32-bit or 64-bit registry view; 0
  // keeps the default one.
  OpenForIteration(root_key, folder_key, KEY_READ | wow64access, &QuerySubkeyCount, &key_, &index_);
  Read();
}

RegistryKeyIterator::~RegistryKeyIterator() {
  if (key_ != nullptr) RegCloseKey(key_);
}

DWORD RegistryKeyIterator::SubkeyCount() const { return CountOrZero(key_, &QuerySubkeyCount); }

bool RegistryKeyIterator::Valid() const { return key_ != nullptr && index_ >= 0; }

void RegistryKeyIterator::operator++() {
  --index_;
  Read();
}

bool RegistryKeyIterator::Read() {
  if (Valid()) {
    DWORD name_size = MAX_PATH;
    if (RegEnumKeyExW(key_, static_cast<DWORD>(index_), name_, &name_size, nullptr, nullptr,
                      nullptr, nullptr) == ERROR_SUCCESS) {
      return true;
    }
  }
  // As with values, an unreadable subkey gives an empty name while Valid() still depends on the
  // index alone.
  name_[0] = L'\0';
  return false;
}

}  // namespace win
}  // namespace cr_base
