// ProcessIterator and NamedProcessIterator over a process snapshot.
#include "base/process_iterator.h"

namespace cr_base {

// Walks a snapshot of the running processes, taken once in the constructor, and yields the entries
// that IncludeEntry accepts. NextProcessEntry steps with CheckForNextProcess until an entry
// passes, and its pointer refers to entry_, which the next step overwrites. There is no rewind, so
// Snapshot returns just the entries not yet visited.
ProcessIterator::ProcessIterator(const ProcessFilter* filter)
    : snapshot_(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)), entry_(), filter_(filter) {}

ProcessIterator::~ProcessIterator() {
  if (snapshot_ != INVALID_HANDLE_VALUE) CloseHandle(snapshot_);
}

const ProcessEntry* ProcessIterator::NextProcessEntry() {
  bool result = false;
  do {
    result = CheckForNextProcess();
  } while (result && !IncludeEntry());
  return result ? &entry_ : nullptr;
}

ProcessEntries ProcessIterator::Snapshot() {
  ProcessEntries found;
  while (const ProcessEntry* process_entry = NextProcessEntry()) found.push_back(*process_entry);
  return found;
}

bool ProcessIterator::IncludeEntry() { return !filter_ || filter_->Includes(entry_); }

bool ProcessIterator::CheckForNextProcess() {
  entry_ = ProcessEntry();
  // Process32FirstW and Process32NextW fail unless dwSize is set, so it is filled in again after
  // each clearing.
  entry_.dwSize = sizeof(entry_);
  if (!started_iteration_) {
    started_iteration_ = true;
    return Process32FirstW(snapshot_, &entry_);
  }
  return Process32NextW(snapshot_, &entry_);
}

NamedProcessIterator::NamedProcessIterator(const std::wstring& executable_name,
                                           const ProcessFilter* filter)
    : ProcessIterator(filter), executable_name_(executable_name) {}

NamedProcessIterator::~NamedProcessIterator() = default;

bool NamedProcessIterator::IncludeEntry() {
  return _wcsicmp(executable_name_.c_str(), entry().szExeFile) == 0 &&
         ProcessIterator::IncludeEntry();
}

}  // namespace cr_base
