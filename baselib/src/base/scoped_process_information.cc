// ScopedProcessInformation: owns the process and thread handles that a create call fills in.
#include "base/scoped_process_information.h"

#include <utility>

#include "base/logging.h"

namespace cr_base {

namespace {

// A copy of `handle` in this process with the same access; a null handle stays null.
bool CheckAndDuplicateHandle(HANDLE source, HANDLE* target) {
  // A null source counts as success and yields null, so a record whose process or thread handle
  // was already taken can still be copied.
  if (!source) {
    *target = nullptr;
    return true;
  }
  HANDLE current_process = GetCurrentProcess();
  // With DUPLICATE_SAME_ACCESS the access argument 0 is ignored; FALSE keeps child processes from
  // inheriting the copy.
  return DuplicateHandle(current_process, source, current_process, target, 0, FALSE,
                         DUPLICATE_SAME_ACCESS) != FALSE;
}

}  // namespace

ScopedProcessInformation::ScopedProcessInformation() : process_information_() {}

ScopedProcessInformation::~ScopedProcessInformation() { Close(); }

// The create call writes straight into this record. It must be empty beforehand, because
// overwritten handles could no longer be closed.
PROCESS_INFORMATION* ScopedProcessInformation::Receive() {
  DCHECK(!IsValid()) << "the record still owns handles";
  return &process_information_;
}

// The ids count as well as the handles, which is why the two single-handle take methods also zero
// the matching id.
bool ScopedProcessInformation::IsValid() const {
  return process_information_.hProcess || process_information_.hThread ||
         process_information_.dwProcessId || process_information_.dwThreadId;
}

void ScopedProcessInformation::Close() {
  if (process_information_.hThread) CloseHandle(process_information_.hThread);
  if (process_information_.hProcess) CloseHandle(process_information_.hProcess);
  // Zeroing the record makes a second Close, such as the one in the destructor, do nothing.
  process_information_ = PROCESS_INFORMATION();
}

void ScopedProcessInformation::Swap(ScopedProcessInformation* other) {
  std::swap(process_information_, other->process_information_);
}

// Copies both handles or neither: the record is written after both duplications succeed, so a
// failure leaves it empty.
bool ScopedProcessInformation::DuplicateFrom(const ScopedProcessInformation& other) {
  DCHECK(!IsValid()) << "the record still owns handles";
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
  if (CheckAndDuplicateHandle(other.process_handle(), &process) &&
      CheckAndDuplicateHandle(other.thread_handle(), &thread)) {
    process_information_.hProcess = process;
    process_information_.hThread = thread;
    process_information_.dwProcessId = other.process_id();
    process_information_.dwThreadId = other.thread_id();
    return true;
  }
  // Reached with `process` set when the process handle was copied but the thread handle was not.
  if (process) CloseHandle(process);
  if (thread) CloseHandle(thread);
  return false;
}

// Ownership passes to the caller, who must close both handles; clearing the record stops the
// destructor from closing them too.
PROCESS_INFORMATION ScopedProcessInformation::Take() {
  PROCESS_INFORMATION taken = process_information_;
  process_information_ = PROCESS_INFORMATION();
  return taken;
}

HANDLE ScopedProcessInformation::TakeProcessHandle() {
  HANDLE handle = process_information_.hProcess;
  process_information_.hProcess = nullptr;
  process_information_.dwProcessId = 0;
  return handle;
}

HANDLE ScopedProcessInformation::TakeThreadHandle() {
  HANDLE handle = process_information_.hThread;
  process_information_.hThread = nullptr;
  process_information_.dwThreadId = 0;
  return handle;
}

}  // namespace cr_base
