// The process's view of the registry: the roots' trees, kept in step with their files, the open
// key handles and the change watches.
#include "registry/registry_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "registry/registry_file.h"
#include "win/synch.h"

namespace win_stand_in {
namespace {

// Both limits count wchar_t units without a terminator: a key name of 255 passes and one of 256 is
// refused.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;
// A larger file is not one this store wrote.
constexpr off_t kMaxFileSize = off_t{1} << 30;

struct Root {
  HKEY key;
  const char* file_name;
};
// The position in this table is the root number that a KeyPath carries, and the file name also
// forms the name of the root's lock file.
const Root kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

int RootIndex(HKEY key) {
  for (size_t i = 0; i < std::size(kRoots); ++i) {
    if (kRoots[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// The folder of the roots' files: SKINSHOT_REGISTRY_DIR, else the user's configuration folder;
// empty when there is neither.
std::string RegistryFolder() {
  const char* folder = std::getenv("SKINSHOT_REGISTRY_DIR");
  if (folder != nullptr && *folder != 0) return folder;
  // Only an absolute path is accepted here; a relative one is passed over and HOME is tried next.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return std::string(config) + "/skinshot/registry";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != 0) return std::string(home) + "/.config/skinshot/registry";
  return std::string();
}

// Sole owner of a descriptor. Copies are forbidden because two owners would close the same number
// twice.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting whether the close succeeded.
  bool Close() {
    // The member is cleared before closing, so the destructor cannot close the number again after
    // it may have been given to another file. Call this only on a valid descriptor.
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool CreateFolders(const std::string& folder) {
  // The search starts at 1 to skip a leading slash. "/a/b" makes "/a" first, then finds no further
  // slash, so substr takes the whole string and "/a/b" is made last.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    // EEXIST is accepted even when the existing entry is a plain file; the final stat tells a
    // folder from anything else.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so each round continues from `done`. An interrupted
    // call is simply repeated.
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

bool ReadAll(int fd, size_t size, std::string* bytes) {
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    ssize_t count = read(fd, bytes->data() + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    // A count of zero means the file ended before `size` bytes were read, which fails rather than
    // returning a short buffer.
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Appends the names of a subkey path, split at '\'. One trailing '\' is allowed; other empty
// names are not.
LSTATUS SplitSubKey(LPCWSTR sub_key, std::vector<std::wstring>* names) {
  if (sub_key == nullptr || *sub_key == 0) return ERROR_SUCCESS;
  const wchar_t* start = sub_key;
  for (;;) {
    const wchar_t* end = start;
    while (*end != 0 && *end != L'\\') ++end;
    // An empty name passes only at the very end, after a separator. "a\" gives the one name "a",
    // while "\", "\a" and "a\\b" are refused.
    if (end == start && !(*end == 0 && start != sub_key)) return ERROR_INVALID_PARAMETER;
    if (end - start > static_cast<ptrdiff_t>(kMaxKeyNameLength)) return ERROR_INVALID_PARAMETER;
    if (end != start) names->emplace_back(start, end);
    // `names` may already hold the parent key's path, so the limit applies to the full depth below
    // the root and not just to this piece.
    if (names->size() > kMaxRegistryDepth) return ERROR_INVALID_PARAMETER;
    if (*end == 0) return ERROR_SUCCESS;
    start = end + 1;
  }
}

// A null name and an empty one both mean the key's default value, stored under the empty name.
std::wstring ValueName(LPCWSTR name) { return name == nullptr ? std::wstring() : name; }

// Copies data out with the query rules: the size alone when there is no buffer, ERROR_MORE_DATA
// and the size needed when the buffer is too small.
LSTATUS CopyData(const std::vector<BYTE>& data, LPBYTE out, LPDWORD out_size) {
  if (out != nullptr && out_size == nullptr) return ERROR_INVALID_PARAMETER;
  if (out_size == nullptr) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(data.size());
  // With 8 bytes of data and room for 4, `out_size` becomes 8 and nothing is copied, so the caller
  // can retry with a large enough buffer.
  if (out != nullptr && *out_size < needed) {
    *out_size = needed;
    return ERROR_MORE_DATA;
  }
  if (out != nullptr && needed > 0) std::memcpy(out, data.data(), needed);
  *out_size = needed;
  return ERROR_SUCCESS;
}

// Copies a name out: `size` holds the room in units, terminator included, and receives the
// length without it.
LSTATUS CopyName(const std::wstring& name, LPWSTR out, LPDWORD size) {
  if (out == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
  // "Run" needs room for 4 units and then reports 3. When the room is too small, `size` is left as
  // it was, unlike in CopyData.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::wmemcpy(out, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

RegistryStore& RegistryStore::Get() {
  // Never destroyed: keys may be used while exit handlers run.
  static RegistryStore* store = new RegistryStore;
  return *store;
}

// Roots pass with full access whatever `needed` asks for; other handles must be in the table. This
// reads `handles_`, so the caller must hold `mutex_`.
LSTATUS RegistryStore::ResolveKey(HKEY key, REGSAM needed, KeyPath* path, REGSAM* access) {
  int root = RootIndex(key);
  if (root >= 0) {
    *path = KeyPath{root, {}};
    *access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  auto it = handles_.find(reinterpret_cast<ULONG_PTR>(key));
  if (it == handles_.end()) return ERROR_INVALID_HANDLE;
  if ((it->second.access & needed) != needed) return ERROR_ACCESS_DENIED;
  *path = it->second.path;
  *access = it->second.access;
  return ERROR_SUCCESS;
}

// Handles store a path and not a node, so replacing a tree leaves no handle dangling. The path is
// walked afresh on each call: a key that is gone gives ERROR_KEY_DELETED, and one created again
// under the same name is found again. Use the returned node only while `mutex_` is held, because
// the next refresh may free it.
LSTATUS RegistryStore::FindOpenKey(HKEY key, REGSAM needed, KeyPath* path, RegistryKeyNode** node) {
  REGSAM access;
  LSTATUS status = ResolveKey(key, needed, path, &access);
  RegistryKeyNode* tree = nullptr;
  if (status == ERROR_SUCCESS) status = LoadRoot(path->root, &tree);
  if (status != ERROR_SUCCESS) return status;
  *node = FindKey(tree, path->names);
  return *node == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

LSTATUS RegistryStore::RefreshRoot(const std::string& file, RootState* state) {
  UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    // A missing file is an empty root and not an error. Other open failures are reported and leave
    // the cached tree alone.
    if (errno != ENOENT) return ERROR_CANTOPEN;
    // A new empty tree is needed only on first use or when the file has gone since the last load;
    // otherwise the cached one is already the empty one.
    if (!state->loaded || state->identity.exists) {
      state->tree = std::make_unique<RegistryKeyNode>();
      state->identity = FileIdentity();
      state->loaded = true;
    }
    return ERROR_SUCCESS;
  }
  struct stat info;
  // The status comes from the open descriptor, not the path, so identity and bytes belong to the
  // same file even if another process renames a new one into place meanwhile.
  if (fstat(fd.get(), &info) != 0) return ERROR_CANTOPEN;
  FileIdentity identity{true, info.st_dev, info.st_ino, info.st_size,
                        int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
  // An unchanged identity spares reading and parsing the file again, which matters because each
  // query passes through here.
  if (state->loaded && identity == state->identity) return ERROR_SUCCESS;
  if (info.st_size > kMaxFileSize) return ERROR_BADDB;
  std::string bytes;
  if (!ReadAll(fd.get(), static_cast<size_t>(info.st_size), &bytes)) return ERROR_CANTREAD;
  std::unique_ptr<RegistryKeyNode> tree = ParseRegistryTree(bytes);
  if (!tree) return ERROR_BADDB;
  // The state is replaced only after a full read and parse, so a failure above keeps the previous
  // tree and identity. This assignment frees the old tree and every node pointer into it.
  state->tree = std::move(tree);
  state->identity = identity;
  state->loaded = true;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::LoadRoot(int root, RegistryKeyNode** tree) {
  std::string folder = RegistryFolder();
  // Without a folder every root is empty and stays so.
  std::string file = folder.empty() ? std::string() : folder + "/" + kRoots[root].file_name;
  // The cache is keyed by file path rather than root number. If the environment variables change
  // while the process runs, the new folder gets its own state instead of the old folder's tree.
  RootState& state = roots_[file];
  if (!file.empty()) {
    LSTATUS status = RefreshRoot(file, &state);
    if (status != ERROR_SUCCESS) return status;
  } else if (!state.loaded) {
    state.tree = std::make_unique<RegistryKeyNode>();
    state.loaded = true;
  }
  *tree = state.tree.get();
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::SaveRoot(const std::string& folder, const std::string& file,
                                RootState* state) {
  // Written beside the file and renamed over it, so that the file is always whole.
  std::string temporary = file + ".tmp." + std::to_string(getpid());
  // The process id keeps two processes from writing the same temporary file, and O_TRUNC discards
  // what an interrupted run with the same id may have left.
  UniqueFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd.valid()) return ERROR_CANTWRITE;
  // The data is synced before the rename; otherwise a crash could leave the final name on a file
  // whose contents never reached the disk.
  bool written = WriteAll(fd.get(), SerializeRegistryTree(*state->tree)) && fsync(fd.get()) == 0;
  // Close comes first in the condition so that it runs even when writing failed. On any failure
  // here the temporary file is removed and the old file stays in place.
  if (!fd.Close() || !written || rename(temporary.c_str(), file.c_str()) != 0) {
    unlink(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  // Syncing the folder makes the rename itself durable. Its result is ignored, since the new file
  // is already in place by then.
  UniqueFd directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) fsync(directory.get());
  // Read back at once, so the identity is that of the file as it now stands.
  state->loaded = false;
  return RefreshRoot(file, state);
}

// The one path by which the tree changes: take the lock, refresh, run the mutation, save.
// Refreshing under the lock makes the mutation build on the latest saved state, so another
// process's change is not overwritten. The caller holds `mutex_`.
LSTATUS RegistryStore::MutateRoot(int root, const Mutation& mutation) {
  std::string folder = RegistryFolder();
  if (folder.empty() || !CreateFolders(folder)) return ERROR_CANTWRITE;
  std::string file = folder + "/" + kRoots[root].file_name;
  // Other processes change the same files: the lock keeps their changes and ours apart.
  std::string lock_file = folder + "/." + kRoots[root].file_name + ".lock";
  // The lock needs a file of its own, because SaveRoot replaces the data file by renaming and a
  // lock on the old one would no longer hold off processes opening the new one. It is released
  // when `lock` closes at return.
  UniqueFd lock(open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock.valid()) return ERROR_CANTWRITE;
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return ERROR_CANTWRITE;
  }
  RootState& state = roots_[file];
  LSTATUS status = RefreshRoot(file, &state);
  if (status != ERROR_SUCCESS) return status;
  bool changed = false;
  status = mutation(*state.tree, &changed);
  // The flag and not the status decides whether to write, so a create call that finds its key
  // already there leaves the file untouched.
  if (changed) {
    LSTATUS saved = SaveRoot(folder, file, &state);
    if (saved != ERROR_SUCCESS) {
      // The file still holds the tree before the change; read it again next time.
      state.loaded = false;
      return saved;
    }
  }
  return status;
}

// An empty list of names yields the root itself. The walk stops at the first missing name.
RegistryKeyNode* RegistryStore::FindKey(RegistryKeyNode* root,
                                        const std::vector<std::wstring>& names) {
  RegistryKeyNode* key = root;
  for (const std::wstring& name : names) {
    key = key->FindSubkey(name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

// Watches fire once: each one signalled is also erased and must be registered again. Call this
// with `mutex_` held and after the change has been saved.
void RegistryStore::NotifyWatches(const KeyPath& path, Change kind, bool removed) {
  auto is_prefix = [](const KeyPath& prefix, const KeyPath& of) {
    if (prefix.root != of.root || prefix.names.size() > of.names.size()) return false;
    for (size_t i = 0; i < prefix.names.size(); ++i) {
      if (!RegistryNamesEqual(prefix.names[i], of.names[i])) return false;
    }
    return true;
  };
  // A removal changes the names of the parent; a value change happens in the key itself.
  KeyPath where = path;
  // Removing Software\App is reported at Software, where a watch without `subtree` still sees it.
  if (removed && !where.names.empty()) where.names.pop_back();
  const DWORD bit = kind == Change::kName ? REG_NOTIFY_CHANGE_NAME : REG_NOTIFY_CHANGE_LAST_SET;
  for (auto it = watches_.begin(); it != watches_.end();) {
    // For a change at A\B, a watch on A\B matches either way, but a watch on A matches only with
    // `subtree`.
    bool here =
        is_prefix(it->path, where) && (it->path.names.size() == where.names.size() || it->subtree);
    // The second part covers watches on the removed key or below it. They fire whatever their
    // filter, as the key they watch is gone.
    bool fires = ((it->filter & bit) && here) || (removed && is_prefix(path, it->path));
    if (fires) {
      SetEvent(it->event);
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
}

LSTATUS RegistryStore::OpenKey(HKEY parent, LPCWSTR sub_key, REGSAM access, bool create,
                               PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  REGSAM parent_access;
  // No right is demanded for opening below a key; the parent's access is kept for the
  // KEY_CREATE_SUB_KEY test, made only when a key is really missing.
  LSTATUS status = ResolveKey(parent, 0, &path, &parent_access);
  const size_t parent_depth = path.names.size();
  if (status == ERROR_SUCCESS) status = SplitSubKey(sub_key, &path.names);
  if (status != ERROR_SUCCESS) return status;
  // The full length stands for "nothing created". The mutation lowers it to the index of the first
  // new name.
  size_t first_created = path.names.size();
  if (create) {
    status = MutateRoot(path.root, [&](RegistryKeyNode& root, bool* changed) -> LSTATUS {
      RegistryKeyNode* key = &root;
      for (size_t i = 0; i < path.names.size(); ++i) {
        RegistryKeyNode* next = key->FindSubkey(path.names[i]);
        // Names before `parent_depth` belong to the parent handle. If one is missing the parent
        // was deleted, and it must not be brought back by creating a key below it.
        if (next == nullptr && i < parent_depth) return ERROR_KEY_DELETED;
        if (next == nullptr) {
          if (!(parent_access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
          bool created;
          next = key->FindOrAddSubkey(path.names[i], &created);
          if (first_created == path.names.size()) first_created = i;
          *changed = true;
        }
        key = next;
      }
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    if (first_created < path.names.size()) {
      // With A present and A\B\C requested, `first_created` is 1 and the change is reported once,
      // at A, the deepest key that existed before.
      KeyPath parent_path{path.root, {path.names.begin(), path.names.begin() + first_created}};
      NotifyWatches(parent_path, Change::kName, false);
    }
  } else {
    RegistryKeyNode* tree;
    status = LoadRoot(path.root, &tree);
    if (status != ERROR_SUCCESS) return status;
    if (FindKey(tree, path.names) == nullptr) return ERROR_FILE_NOT_FOUND;
  }
  if (disposition != nullptr) {
    *disposition =
        first_created < path.names.size() ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  }
  // Handles run 0x1000, 0x1004 and so on and are not handed out again after closing, so a stale
  // handle is refused instead of reaching another key.
  ULONG_PTR handle = next_handle_;
  next_handle_ += 4;
  // The requested rights are recorded with the path, and later calls through this handle are
  // checked against them. `path` is moved from here, so it must not be used afterwards.
  handles_[handle] = OpenKeyRecord{std::move(path), access};
  *result = reinterpret_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::CloseKey(HKEY key) {
  // Roots have no entry in the table, so closing one succeeds and changes nothing. Watches
  // registered on a root therefore stay until they fire.
  if (RootIndex(key) >= 0) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(mutex_);
  ULONG_PTR handle = reinterpret_cast<ULONG_PTR>(key);
  if (handles_.erase(handle) == 0) return ERROR_INVALID_HANDLE;
  // A watch ends with its key, signalled.
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (it->owner == handle) {
      SetEvent(it->event);
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::DeleteKey(HKEY parent, LPCWSTR sub_key, bool with_subkeys) {
  if (sub_key == nullptr || *sub_key == 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  REGSAM access;
  LSTATUS status = ResolveKey(parent, 0, &path, &access);
  if (status == ERROR_SUCCESS) status = SplitSubKey(sub_key, &path.names);
  if (status != ERROR_SUCCESS) return status;
  if (path.names.empty()) return ERROR_INVALID_PARAMETER;
  // The owner is looked up first because removal happens in its list of subkeys. Open handles to
  // the deleted key stay in the table and get ERROR_KEY_DELETED on later use.
  status = MutateRoot(path.root, [&](RegistryKeyNode& root, bool* changed) -> LSTATUS {
    RegistryKeyNode* owner =
        FindKey(&root, std::vector<std::wstring>(path.names.begin(), path.names.end() - 1));
    RegistryKeyNode* key = owner == nullptr ? nullptr : owner->FindSubkey(path.names.back());
    if (key == nullptr) return ERROR_FILE_NOT_FOUND;
    // Without `with_subkeys`, a key that still has children is refused and the tree stays
    // unchanged.
    if (!with_subkeys && !key->subkeys.empty()) return ERROR_ACCESS_DENIED;
    owner->RemoveSubkey(path.names.back());
    *changed = true;
    return ERROR_SUCCESS;
  });
  // Watches are told only after the file is written, so a thread they wake finds the key gone.
  if (status == ERROR_SUCCESS) NotifyWatches(path, Change::kName, true);
  return status;
}

LSTATUS RegistryStore::DeleteValue(HKEY key, LPCWSTR name) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  REGSAM access;
  LSTATUS status = ResolveKey(key, KEY_SET_VALUE, &path, &access);
  if (status != ERROR_SUCCESS) return status;
  const std::wstring value_name = ValueName(name);
  status = MutateRoot(path.root, [&](RegistryKeyNode& root, bool* changed) -> LSTATUS {
    RegistryKeyNode* node = FindKey(&root, path.names);
    if (node == nullptr) return ERROR_KEY_DELETED;
    // The loop needs the iterator for erasing, which FindValue does not give. It returns right
    // after the erase, since that invalidates `it`.
    for (auto it = node->values.begin(); it != node->values.end(); ++it) {
      if (RegistryNamesEqual(it->name, value_name)) {
        node->values.erase(it);
        *changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
  if (status == ERROR_SUCCESS) NotifyWatches(path, Change::kLastSet, false);
  return status;
}

LSTATUS RegistryStore::QueryValue(HKEY key, LPCWSTR name, LPDWORD type, LPBYTE data,
                                  LPDWORD data_size) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  RegistryKeyNode* node;
  LSTATUS status = FindOpenKey(key, KEY_QUERY_VALUE, &path, &node);
  if (status != ERROR_SUCCESS) return status;
  RegistryValue* value = node->FindValue(ValueName(name));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // The type is written before the data is copied, so the caller receives it even when the buffer
  // turns out too small.
  if (type != nullptr) *type = value->type;
  return CopyData(value->data, data, data_size);
}

LSTATUS RegistryStore::SetValue(HKEY key, LPCWSTR name, DWORD type, const BYTE* data,
                                DWORD data_size) {
  if (data == nullptr && data_size > 0) return ERROR_INVALID_PARAMETER;
  const std::wstring value_name = ValueName(name);
  if (value_name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  REGSAM access;
  LSTATUS status = ResolveKey(key, KEY_SET_VALUE, &path, &access);
  if (status != ERROR_SUCCESS) return status;
  status = MutateRoot(path.root, [&](RegistryKeyNode& root, bool* changed) -> LSTATUS {
    RegistryKeyNode* node = FindKey(&root, path.names);
    if (node == nullptr) return ERROR_KEY_DELETED;
    RegistryValue* value = node->FindValue(value_name);
    if (value == nullptr) {
      // A new value goes to the end, so existing enumeration indexes stay put. Setting an existing
      // value keeps its position and the spelling of its name.
      node->values.push_back(RegistryValue{value_name, type, {}});
      value = &node->values.back();
    }
    value->type = type;
    // Null data with size 0 passes the check at the top and leaves the value empty. The old bytes
    // are replaced, not appended to.
    value->data.assign(data, data + data_size);
    *changed = true;
    return ERROR_SUCCESS;
  });
  if (status == ERROR_SUCCESS) NotifyWatches(path, Change::kLastSet, false);
  return status;
}

LSTATUS RegistryStore::EnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size,
                                 LPDWORD type, LPBYTE data, LPDWORD data_size) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  RegistryKeyNode* node;
  LSTATUS status = FindOpenKey(key, KEY_QUERY_VALUE, &path, &node);
  if (status != ERROR_SUCCESS) return status;
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryValue& value = node->values[index];
  // The name is copied first and its buffer is required. If it is too small, type and data are not
  // touched; if only the data buffer is too small, name and type have already been written.
  status = CopyName(value.name, name, name_size);
  if (status != ERROR_SUCCESS) return status;
  if (type != nullptr) *type = value.type;
  return CopyData(value.data, data, data_size);
}

LSTATUS RegistryStore::EnumKey(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  RegistryKeyNode* node;
  LSTATUS status = FindOpenKey(key, KEY_ENUMERATE_SUB_KEYS, &path, &node);
  if (status != ERROR_SUCCESS) return status;
  // Callers count up from 0 until ERROR_NO_MORE_ITEMS. Indexes follow the sorted order, so a key
  // added or removed between calls shifts those after it.
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  return CopyName(node->subkeys[index]->name, name, name_size);
}

// Name lengths count units without the terminator, and data lengths count bytes. A longest name of
// 7 therefore needs room for 8 when it is passed to EnumKey or EnumValue.
LSTATUS RegistryStore::QueryInfo(HKEY key, LPDWORD sub_keys, LPDWORD max_sub_key_length,
                                 LPDWORD values, LPDWORD max_value_name_length,
                                 LPDWORD max_value_length) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  RegistryKeyNode* node;
  LSTATUS status = FindOpenKey(key, KEY_QUERY_VALUE, &path, &node);
  if (status != ERROR_SUCCESS) return status;
  DWORD longest_key = 0, longest_name = 0, longest_data = 0;
  for (const auto& subkey : node->subkeys) {
    longest_key = std::max(longest_key, static_cast<DWORD>(subkey->name.size()));
  }
  for (const RegistryValue& value : node->values) {
    longest_name = std::max(longest_name, static_cast<DWORD>(value.name.size()));
    longest_data = std::max(longest_data, static_cast<DWORD>(value.data.size()));
  }
  if (sub_keys != nullptr) *sub_keys = static_cast<DWORD>(node->subkeys.size());
  if (max_sub_key_length != nullptr) *max_sub_key_length = longest_key;
  if (values != nullptr) *values = static_cast<DWORD>(node->values.size());
  if (max_value_name_length != nullptr) *max_value_name_length = longest_name;
  if (max_value_length != nullptr) *max_value_length = longest_data;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::Watch(HKEY key, bool subtree, DWORD filter, HANDLE event) {
  if (event == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(mutex_);
  KeyPath path;
  RegistryKeyNode* node;
  LSTATUS status = FindOpenKey(key, KEY_NOTIFY, &path, &node);
  if (status != ERROR_SUCCESS) return status;
  // As on Windows, registering a watch resets its event.
  if (!ResetEvent(event)) return ERROR_INVALID_HANDLE;
  // The record keeps the event handle itself and signals it later, when the watch fires or its key
  // is closed, so the event must stay open until then. Resetting comes before registering so that
  // a later signal is not lost.
  watches_.push_back(
      WatchRecord{std::move(path), subtree, filter, event, reinterpret_cast<ULONG_PTR>(key)});
  return ERROR_SUCCESS;
}

}  // namespace win_stand_in
