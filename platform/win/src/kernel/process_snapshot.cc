// Snapshots of the process list, read from /proc.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/kernel_object_table.h"
#include "kernel/proc_files.h"
#include "kernel/utf8_text.h"
#include "win/process.h"

namespace win_stand_in {
namespace {

// Captures the process list once and hands it out one entry at a time. CreateToolhelp32Snapshot
// has ReadProcessList walk /proc and stores the sorted result in a table object; processes that
// start or end later do not change it. Process32FirstW and Process32NextW both go through
// NextEntry, which checks the handle and buffer before Next copies an entry. The read position
// belongs to the snapshot, under its mutex, so callers sharing a handle also share the position.
class SnapshotObject : public KernelObject {
 public:
  explicit SnapshotObject(std::vector<PROCESSENTRY32W> entries) : entries_(std::move(entries)) {}

  // The entry at the start (`first`) or after the last one handed out.
  bool Next(bool first, LPPROCESSENTRY32W entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (first) next_ = 0;
    // The position stays at the end, so further calls keep failing until `first` rewinds it.
    if (next_ >= entries_.size()) {
      SetLastError(ERROR_NO_MORE_FILES);
      return false;
    }
    *entry = entries_[next_++];
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<PROCESSENTRY32W> entries_;
  size_t next_ = 0;
};

// The executable's file name; the process's own name when the executable cannot be read (a
// process of another user, a kernel thread).
std::string ExecutableName(pid_t pid, const std::string& process_name) {
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::string target(4096, '\0');
  ssize_t length = readlink(link.c_str(), target.data(), target.size());
  // readlink cuts a long target silently and adds no terminator. A completely filled buffer
  // therefore counts as possibly cut, and the process name is used.
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return process_name;
  target.resize(length);
  const std::string deleted = " (deleted)";
  // Linux appends this suffix when the running file has been unlinked: "/usr/bin/tool (deleted)"
  // becomes "tool".
  if (target.size() > deleted.size() &&
      target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
    target.resize(target.size() - deleted.size());
  }
  // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
  return target.substr(target.rfind('/') + 1);
}

std::vector<PROCESSENTRY32W> ReadProcessList() {
  std::vector<PROCESSENTRY32W> entries;
  DIR* proc = opendir("/proc");
  // An unreadable /proc gives an empty list; the snapshot is still created and its first read
  // reports ERROR_NO_MORE_FILES.
  if (proc == nullptr) return entries;
  while (dirent* item = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(item->d_name, &end, 10);
    // Keeps only the names that are wholly a positive number: "self" parses as 0 and is skipped.
    if (pid <= 0 || *end != 0) continue;
    std::optional<ProcStat> stat = ReadProcStat(static_cast<pid_t>(pid));
    // Ended meanwhile, or ended and not yet reaped: Windows lists only running processes.
    if (!stat || stat->state == 'Z' || stat->state == 'X') continue;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    entry.th32ProcessID = static_cast<DWORD>(pid);
    entry.th32ParentProcessID = static_cast<DWORD>(stat->parent);
    entry.cntThreads = static_cast<DWORD>(stat->threads);
    // Maps nice values onto a scale where 8 is normal: 0 gives 8, -20 gives 16, and 19 gives 1,
    // since 152 / 20 truncates to 7.
    entry.pcPriClassBase = static_cast<LONG>(8 - stat->nice * 8 / 20);
    std::wstring name = WideFromUtf8(ExecutableName(static_cast<pid_t>(pid), stat->name));
    // One place is kept for the terminator, so longer names are cut.
    const size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::wmemcpy(entry.szExeFile, name.data(), length);
    entry.szExeFile[length] = 0;
    entries.push_back(entry);
  }
  closedir(proc);
  // readdir promises no order; sorting by id gives a predictable one.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.th32ProcessID < b.th32ProcessID; });
  return entries;
}

bool NextEntry(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
  auto object = KernelObjectTable::Get().FindAs<SnapshotObject>(snapshot);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // The caller must set dwSize before each call, because a whole entry is copied into the buffer.
  if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32W)) {
    SetLastError(ERROR_BAD_LENGTH);
    return false;
  }
  return object->Next(first, entry);
}

}  // namespace
}  // namespace win_stand_in

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD /*process_id*/) {
  // An exact comparison, so a combination of flags is refused even when it includes the process
  // list. Failure is INVALID_HANDLE_VALUE, not null.
  if (flags != TH32CS_SNAPPROCESS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  return win_stand_in::KernelObjectTable::Get().Add(
      std::make_shared<win_stand_in::SnapshotObject>(win_stand_in::ReadProcessList()));
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
  return win_stand_in::NextEntry(snapshot, entry, true);
}

// On a fresh snapshot this returns the first entry, since the position starts at 0.
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
  return win_stand_in::NextEntry(snapshot, entry, false);
}
