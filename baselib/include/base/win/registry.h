// RegKey: one open registry key with typed reads and writes, deletion and change watching; and
// the iterators over a key's values and subkeys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cr_base {
namespace win {

// Result codes are Windows error codes. Sizes of text data count bytes of wide characters.
class RegKey {
 public:
  RegKey();
  // With a root key: creates the key when `access` asks to write or create, else opens it. The
  // result is not reported; Valid() tells whether the key is open.
  RegKey(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  ~RegKey();
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  LONG Create(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  LONG CreateWithDisposition(HKEY rootkey, const wchar_t* subkey, DWORD* disposition,
                             REGSAM access);
  // Creates or opens a subkey of the open key and makes it this object's key. On failure this
  // object is left closed.
  LONG CreateKey(const wchar_t* name, REGSAM access);
  LONG Open(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  // Opens a subkey of the open key and makes it this object's key. On failure this object is
  // left closed.
  LONG OpenKey(const wchar_t* relative_key_name, REGSAM access);
  // Stops watching and closes the key.
  void Close();

  bool Valid() const { return key_ != nullptr; }

  bool ValueExists(const wchar_t* name) const;
  // 0 when the count cannot be read.
  DWORD GetValueCount() const;
  LONG GetValueNameAt(int index, std::wstring* name) const;

  // Removes the subkey with everything below it.
  LONG DeleteKey(const wchar_t* name);
  LONG DeleteValue(const wchar_t* name);

  // ERROR_CANTREAD when the value has another type (REG_BINARY of the right size is accepted)
  // or size; the output is then left as it was.
  LONG ReadValueDW(const wchar_t* name, DWORD* out_value) const;
  LONG ReadInt64(const wchar_t* name, int64_t* out_value) const;
  // REG_SZ as stored, REG_EXPAND_SZ expanded (ERROR_MORE_DATA when the expansion does not fit
  // in 1024 characters); up to 1023 characters.
  LONG ReadValue(const wchar_t* name, std::wstring* out_value) const;
  // REG_MULTI_SZ: the texts up to the first empty one.
  LONG ReadValues(const wchar_t* name, std::vector<std::wstring>* values);
  LONG ReadValue(const wchar_t* name, void* data, DWORD* dsize, DWORD* dtype) const;

  LONG WriteValue(const wchar_t* name, DWORD in_value);
  // REG_SZ, the terminator included.
  LONG WriteValue(const wchar_t* name, const wchar_t* in_value);
  LONG WriteValue(const wchar_t* name, const void* data, DWORD dsize, DWORD dtype);

  // Watches the key and everything below it for any change this process makes.
  LONG StartWatching();
  // True when a change happened since the watch started; the watch then starts again.
  bool HasChanged();
  // ERROR_INVALID_HANDLE when not watching.
  LONG StopWatching();

 private:
  // Reads a fixed-size number of `type` or REG_BINARY into `out`.
  LONG ReadFixedSize(const wchar_t* name, DWORD type, void* out, DWORD size) const;

  HKEY key_ = nullptr;
  HANDLE watch_event_ = nullptr;
};

// A key opened for reading, walked from its last entry down to the first.
class RegistryValueIterator {
 public:
  RegistryValueIterator(HKEY root_key, const wchar_t* folder_key);
  ~RegistryValueIterator();
  RegistryValueIterator(const RegistryValueIterator&) = delete;
  RegistryValueIterator& operator=(const RegistryValueIterator&) = delete;

  // The key's value count now; 0 when it cannot be read.
  DWORD ValueCount() const;
  bool Valid() const;
  void operator++();

  const wchar_t* Name() const { return name_; }
  // The data, always followed by a zero character.
  const wchar_t* Value() const { return value_; }
  DWORD ValueSize() const { return value_size_; }
  DWORD Type() const { return type_; }
  int Index() const { return index_; }

 private:
  // Reads the entry at the index; a failed read leaves it empty.
  bool Read();

  HKEY key_ = nullptr;
  int index_ = -1;
  wchar_t name_[MAX_PATH];
  wchar_t value_[MAX_PATH + 1];
  DWORD value_size_ = 0;
  DWORD type_ = 0;
};

class RegistryKeyIterator {
 public:
  RegistryKeyIterator(HKEY root_key, const wchar_t* folder_key);
  // `wow64access` adds view bits such as KEY_WOW64_64KEY to KEY_READ.
  RegistryKeyIterator(HKEY root_key, const wchar_t* folder_key, REGSAM wow64access);
  ~RegistryKeyIterator();
  RegistryKeyIterator(const RegistryKeyIterator&) = delete;
  RegistryKeyIterator& operator=(const RegistryKeyIterator&) = delete;

  // The key's subkey count now; 0 when it cannot be read.
  DWORD SubkeyCount() const;
  bool Valid() const;
  void operator++();

  const wchar_t* Name() const { return name_; }
  int Index() const { return index_; }

 private:
  bool Read();

  HKEY key_ = nullptr;
  int index_ = -1;
  wchar_t name_[MAX_PATH];
};

}  // namespace win
}  // namespace cr_base
