// Process handles: opening, ids, ending, exit codes, waits, duplicates, pipes and priority.
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "kernel/file_object.h"
#include "kernel/process_object.h"
#include "win/process.h"

using win_stand_in::KernelObjectTable;
using win_stand_in::ProcessObject;

// These calls turn a handle into a shared kernel object and act on the Linux process or descriptor
// behind it. ProcessObject::FromHandle does the lookup for process handles and sets the error
// itself, so callers return failure without setting one. New handles come from adding an object to
// the one KernelObjectTable, so a duplicate shares its state with the source. The value returned
// here is a constant that callers compare against before they search the table.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// A thread handle is accepted too and gives the id of its process. Zero means failure, with the
// error left by FromHandle.
DWORD GetProcessId(HANDLE process) {
  auto object = ProcessObject::FromHandle(process);
  return object ? static_cast<DWORD>(object->pid()) : 0;
}

// Opening a registered child yields its existing object, so the new handle sees the same exit
// code. Failure is a null handle, not INVALID_HANDLE_VALUE.
HANDLE OpenProcess(DWORD /*desired_access*/, BOOL /*inherit_handle*/, DWORD process_id) {
  auto object = ProcessObject::Open(static_cast<pid_t>(process_id));
  return object ? KernelObjectTable::Get().Add(std::move(object)) : nullptr;
}

// Does not return when the handle stands for this process, because Terminate then exits directly.
BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  auto object = ProcessObject::FromHandle(process);
  return object && object->Terminate(exit_code);
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code) {
  if (exit_code == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto object = ProcessObject::FromHandle(process);
  return object && object->GetExitCode(exit_code);
}

BOOL DuplicateHandle(HANDLE source_process, HANDLE source_handle, HANDLE target_process,
                     LPHANDLE target_handle, DWORD /*desired_access*/, BOOL /*inherit_handle*/,
                     DWORD options) {
  if (source_process != GetCurrentProcess() || target_process != GetCurrentProcess() ||
      target_handle == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& table = KernelObjectTable::Get();
  // The pseudo-handle is swapped for the real object, so the duplicate is an ordinary table
  // handle.
  std::shared_ptr<win_stand_in::KernelObject> object =
      source_handle == GetCurrentProcess() ? ProcessObject::Current() : table.Find(source_handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *target_handle = table.Add(std::move(object));
  // The source goes only after the new handle is in the table, so the object keeps a holder
  // throughout.
  if (options & DUPLICATE_CLOSE_SOURCE) table.Remove(source_handle);
  return TRUE;
}

BOOL CreatePipe(PHANDLE read_pipe, PHANDLE write_pipe, LPSECURITY_ATTRIBUTES attributes,
                DWORD /*size*/) {
  if (read_pipe == nullptr || write_pipe == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool inherit = attributes != nullptr && attributes->bInheritHandle;
  int fds[2];
  // Close-on-exec is set as the pipe is made; a later fcntl would leave a gap in which another
  // thread could start a program that inherits the ends.
  if (pipe2(fds, inherit ? 0 : O_CLOEXEC) != 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return FALSE;
  }
  auto& table = KernelObjectTable::Get();
  *read_pipe = table.Add(std::make_shared<win_stand_in::FileObject>(fds[0], true));
  *write_pipe = table.Add(std::make_shared<win_stand_in::FileObject>(fds[1], true));
  return TRUE;
}

BOOL SetHandleInformation(HANDLE object, DWORD mask, DWORD flags) {
  auto file = KernelObjectTable::Get().FindAs<win_stand_in::FileObject>(object);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // `mask` names the flags to change; without the inherit bit the descriptor stays as it is and
  // the call succeeds.
  if (!(mask & HANDLE_FLAG_INHERIT)) return TRUE;
  int fd_flags = fcntl(file->fd(), F_GETFD);
  if (fd_flags < 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return FALSE;
  }
  // The two flags are opposites: inheriting means clearing FD_CLOEXEC. Other descriptor flags are
  // kept, hence the read before the write.
  fd_flags = (flags & HANDLE_FLAG_INHERIT) ? fd_flags & ~FD_CLOEXEC : fd_flags | FD_CLOEXEC;
  if (fcntl(file->fd(), F_SETFD, fd_flags) != 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL SetPriorityClass(HANDLE process, DWORD priority_class) {
  int nice_value;
  // Lower nice values mean higher priority, from 19 down to -20. Negative ones usually need a
  // privilege, without which setpriority fails. A process list then shows -10 as base priority 12.
  switch (priority_class) {
    case IDLE_PRIORITY_CLASS:
      nice_value = 19;
      break;
    case BELOW_NORMAL_PRIORITY_CLASS:
      nice_value = 10;
      break;
    case NORMAL_PRIORITY_CLASS:
      nice_value = 0;
      break;
    case ABOVE_NORMAL_PRIORITY_CLASS:
      nice_value = -5;
      break;
    case HIGH_PRIORITY_CLASS:
      nice_value = -10;
      break;
    case REALTIME_PRIORITY_CLASS:
      nice_value = -20;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  auto object = ProcessObject::FromHandle(process);
  if (!object) return FALSE;
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(object->pid()), nice_value) != 0) {
    SetLastError(win_stand_in::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// The caller owns the returned descriptor and must close it; it stays valid after the process
// handle is closed.
int DuplicateProcessWaitDescriptor(HANDLE process) {
  auto object = ProcessObject::FromHandle(process);
  if (!object) return -1;
  // The current process has no pidfd, so asking for its descriptor fails with
  // ERROR_INVALID_HANDLE.
  int fd = object->pidfd() < 0 ? -1 : fcntl(object->pidfd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) SetLastError(ERROR_INVALID_HANDLE);
  return fd;
}
