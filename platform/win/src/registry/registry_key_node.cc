// The in-memory form of one root's keys and values.
#include "registry/registry_key_node.h"

#include <algorithm>

namespace win_stand_in {
namespace {

// Folds only A to Z: L'Q' compares as L'q', while digits and accented letters compare as they
// stand, whatever the locale.
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

// The first subkey not less than `name`, which is either its match or the place to insert it, so
// callers must test for the end and for equality. The binary search needs the list sorted.
std::vector<std::unique_ptr<RegistryKeyNode>>::iterator LowerBound(
    std::vector<std::unique_ptr<RegistryKeyNode>>& subkeys, const std::wstring& name) {
  return std::lower_bound(subkeys.begin(), subkeys.end(), name,
                          [](const std::unique_ptr<RegistryKeyNode>& key, const std::wstring& n) {
                            return RegistryNameLess(key->name, n);
                          });
}

}  // namespace

bool RegistryNamesEqual(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return FoldAscii(x) == FoldAscii(y); });
}

bool RegistryNameLess(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](wchar_t x, wchar_t y) { return FoldAscii(x) < FoldAscii(y); });
}

// A linear scan, since values keep the order they were set in. The pointer holds only until
// `values` next grows or loses an entry.
RegistryValue* RegistryKeyNode::FindValue(const std::wstring& value_name) {
  for (RegistryValue& value : values) {
    if (RegistryNamesEqual(value.name, value_name)) return &value;
  }
  return nullptr;
}

RegistryKeyNode* RegistryKeyNode::FindSubkey(const std::wstring& key_name) {
  auto it = LowerBound(subkeys, key_name);
  return it != subkeys.end() && RegistryNamesEqual((*it)->name, key_name) ? it->get() : nullptr;
}

// A match keeps its first spelling: asking for "SOFTWARE" returns an existing "Software"
// unchanged.
RegistryKeyNode* RegistryKeyNode::FindOrAddSubkey(const std::wstring& key_name, bool* created) {
  auto it = LowerBound(subkeys, key_name);
  *created = it == subkeys.end() || !RegistryNamesEqual((*it)->name, key_name);
  if (*created) {
    auto key = std::make_unique<RegistryKeyNode>();
    key->name = key_name;
    // Inserting at the lower bound keeps the list sorted. Nodes are held by pointer, so their
    // addresses survive the shift.
    it = subkeys.insert(it, std::move(key));
  }
  return it->get();
}

bool RegistryKeyNode::RemoveSubkey(const std::wstring& key_name) {
  auto it = LowerBound(subkeys, key_name);
  if (it == subkeys.end() || !RegistryNamesEqual((*it)->name, key_name)) return false;
  subkeys.erase(it);
  return true;
}

}  // namespace win_stand_in
