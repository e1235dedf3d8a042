// The process's view of the registry: the roots' trees, kept in step with their files, the open
// key handles and the change watches.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "registry/registry_key_node.h"
#include "win/registry.h"

namespace win_stand_in {

class RegistryStore {
 public:
  // Where a change happened, for the watches.
  enum class Change { kName, kLastSet };

  static RegistryStore& Get();

  LSTATUS OpenKey(HKEY parent, LPCWSTR sub_key, REGSAM access, bool create, PHKEY result,
                  LPDWORD disposition);
  LSTATUS CloseKey(HKEY key);
  LSTATUS DeleteKey(HKEY parent, LPCWSTR sub_key, bool with_subkeys);
  LSTATUS DeleteValue(HKEY key, LPCWSTR name);
  LSTATUS QueryValue(HKEY key, LPCWSTR name, LPDWORD type, LPBYTE data, LPDWORD data_size);
  LSTATUS SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD data_size);
  LSTATUS EnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD type,
                    LPBYTE data, LPDWORD data_size);
  LSTATUS EnumKey(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size);
  // Any output may be null.
  LSTATUS QueryInfo(HKEY key, LPDWORD sub_keys, LPDWORD max_sub_key_length, LPDWORD values,
                    LPDWORD max_value_name_length, LPDWORD max_value_length);
  LSTATUS Watch(HKEY key, bool subtree, DWORD filter, HANDLE event);

 private:
  // A key by root and the names below it, as the caller wrote them.
  struct KeyPath {
    int root = 0;
    std::vector<std::wstring> names;
  };
  struct OpenKeyRecord {
    KeyPath path;
    REGSAM access = 0;
  };
  struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  struct RootState {
    bool loaded = false;
    FileIdentity identity;
    std::unique_ptr<RegistryKeyNode> tree;
  };
  struct WatchRecord {
    KeyPath path;
    bool subtree = false;
    DWORD filter = 0;
    HANDLE event = nullptr;
    ULONG_PTR owner = 0;
  };
  // What a change does to the tree: its result, and whether the tree changed.
  using Mutation = std::function<LSTATUS(RegistryKeyNode& root, bool* changed)>;

  RegistryStore() = default;

  // The path of an open key or a root and its access; ERROR_ACCESS_DENIED when the key was not
  // opened with every right in `needed`.
  LSTATUS ResolveKey(HKEY key, REGSAM needed, KeyPath* path, REGSAM* access);
  // ResolveKey, then the key's node in the root's current tree.
  LSTATUS FindOpenKey(HKEY key, REGSAM needed, KeyPath* path, RegistryKeyNode** node);
  // The root's tree as its file holds it now.
  LSTATUS LoadRoot(int root, RegistryKeyNode** tree);
  LSTATUS RefreshRoot(const std::string& file, RootState* state);
  // Runs `mutation` on the root's current tree under the root's file lock and writes the file
  // when it changed.
  LSTATUS MutateRoot(int root, const Mutation& mutation);
  LSTATUS SaveRoot(const std::string& folder, const std::string& file, RootState* state);
  // The key at `path`, null when it does not exist.
  static RegistryKeyNode* FindKey(RegistryKeyNode* root, const std::vector<std::wstring>& names);
  // Signals and ends the watches that a change of `kind` at `path` concerns; `removed` when the
  // key at `path` went away with everything below it.
  void NotifyWatches(const KeyPath& path, Change kind, bool removed);

  std::mutex mutex_;
  std::map<std::string, RootState> roots_;
  std::map<ULONG_PTR, OpenKeyRecord> handles_;
  std::vector<WatchRecord> watches_;
  ULONG_PTR next_handle_ = 0x1000;
};

}  // namespace win_stand_in
