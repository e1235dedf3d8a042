// The in-memory form of one root's keys and values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/types.h"

namespace win_stand_in {

// Names compare with ASCII letters folded, as key and value names do on Windows.
bool RegistryNamesEqual(const std::wstring& a, const std::wstring& b);
bool RegistryNameLess(const std::wstring& a, const std::wstring& b);

struct RegistryValue {
  std::wstring name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegistryKeyNode {
  std::wstring name;
  // In the order they were first set.
  std::vector<RegistryValue> values;
  // Sorted by RegistryNameLess, no two equal.
  std::vector<std::unique_ptr<RegistryKeyNode>> subkeys;

  RegistryValue* FindValue(const std::wstring& value_name);
  RegistryKeyNode* FindSubkey(const std::wstring& key_name);
  // The existing subkey of that name, or a new one in its sorted place.
  RegistryKeyNode* FindOrAddSubkey(const std::wstring& key_name, bool* created);
  // False when there is no such subkey.
  bool RemoveSubkey(const std::wstring& key_name);
};

}  // namespace win_stand_in
