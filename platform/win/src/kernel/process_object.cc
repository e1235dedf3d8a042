// A Linux process behind process and thread handles.
#include "kernel/process_object.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "win/process.h"

namespace win_stand_in {
namespace {

// Children not yet reaped, by id. Their ids cannot be reused while they are registered.
std::mutex g_children_mutex;
// Call with g_children_mutex held. The map is never deleted, so it stays usable while other
// statics are destroyed at exit. Its pointers keep a child's object alive after the last handle is
// closed.
std::map<pid_t, std::shared_ptr<ProcessObject>>& Children() {
  static auto* children = new std::map<pid_t, std::shared_ptr<ProcessObject>>;
  return *children;
}

// Reaps the registered children that no handle holds any more and that have ended.
void ReapAbandonedChildrenLocked() {
  auto& children = Children();
  for (auto it = children.begin(); it != children.end();) {
    std::shared_ptr<ProcessObject> child = it->second;
    // Two owners are the map and the local copy `child`; a third would be a handle or a running
    // call. HasEnded does the actual reaping, so an entry is erased only after its exit was
    // collected. It locks the child's mutex_ inside g_children_mutex, an order other code must
    // keep.
    if (child.use_count() == 2 && child->HasEnded()) {
      it = children.erase(it);
    } else {
      ++it;
    }
  }
}

// Takes g_children_mutex itself, so it must not be called with that mutex held.
void ForgetChild(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_children_mutex);
  Children().erase(pid);
}

}  // namespace

// On failure returns -1 with errno set. Unlike an id, the descriptor keeps naming the same process
// after the id is reused.
int OpenProcessDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// SIGKILL falls to the default and gives 1; GetExitCode compares against that result to recognise
// a forced end.
DWORD ExitCodeForSignal(int signal) {
  switch (signal) {
    case SIGINT:
    case SIGHUP:
      return STATUS_CONTROL_C_EXIT;
    case SIGSEGV:
      return STATUS_ACCESS_VIOLATION;
    case SIGBUS:
      return STATUS_IN_PAGE_ERROR;
    case SIGILL:
      return STATUS_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      return STATUS_INTEGER_DIVIDE_BY_ZERO;
    case SIGTRAP:
      return STATUS_BREAKPOINT;
    case SIGABRT:
    case SIGQUIT:
    case SIGSYS:
    case SIGXCPU:
    case SIGXFSZ:
      return STATUS_STACK_BUFFER_OVERRUN;
    default:
      return 1;  // As a process ended from outside.
  }
}

// The object owns both descriptors and closes them when destroyed. A negative pidfd marks the
// current process, which the other methods test for.
ProcessObject::ProcessObject(pid_t pid, int pidfd, bool child, int gate_fd)
    : pid_(pid), pidfd_(pidfd), child_(child), gate_fd_(gate_fd) {}

ProcessObject::~ProcessObject() {
  if (gate_fd_ >= 0) close(gate_fd_);  // A suspended child never resumed ends at once.
  if (pidfd_ >= 0) close(pidfd_);
}

std::shared_ptr<ProcessObject> ProcessObject::AdoptChild(pid_t pid, int pidfd, int gate_fd) {
  std::shared_ptr<ProcessObject> child(new ProcessObject(pid, pidfd, true, gate_fd));
  std::lock_guard<std::mutex> lock(g_children_mutex);
  // Each launch sweeps first, so ended children without handles do not pile up.
  ReapAbandonedChildrenLocked();
  Children()[pid] = child;
  return child;
}

std::shared_ptr<ProcessObject> ProcessObject::Open(pid_t pid) {
  if (pid == getpid()) return Current();
  {
    std::lock_guard<std::mutex> lock(g_children_mutex);
    ReapAbandonedChildrenLocked();
    auto it = Children().find(pid);
    // The registered object has child_ set and can collect the exit code; a fresh object for the
    // same id could not.
    if (it != Children().end()) return it->second;
  }
  int pidfd = pid > 0 ? OpenProcessDescriptor(pid) : -1;
  if (pidfd < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return std::shared_ptr<ProcessObject>(new ProcessObject(pid, pidfd, false, -1));
}

std::shared_ptr<ProcessObject> ProcessObject::Current() {
  static auto* current =
      new std::shared_ptr<ProcessObject>(new ProcessObject(getpid(), -1, false, -1));
  return *current;
}

std::shared_ptr<ProcessObject> ProcessObject::FromHandle(HANDLE handle) {
  // The pseudo-handle is tested before the table is searched. Thread handles resolve to their
  // process below.
  if (handle == GetCurrentProcess()) return Current();
  std::shared_ptr<KernelObject> object = KernelObjectTable::Get().Find(handle);
  if (auto process = std::dynamic_pointer_cast<ProcessObject>(object)) return process;
  if (auto thread = std::dynamic_pointer_cast<ThreadObject>(object)) return thread->process();
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool ProcessObject::CheckEndedLocked() {
  // Once set, ended_ is final: a reaped child cannot be waited for again, so the stored result
  // must serve later calls.
  if (ended_ || pidfd_ < 0) return ended_;
  // Only a parent can collect an exit status, so for other processes a zero-timeout poll notes the
  // end and the code stays unknown.
  if (!child_) {
    pollfd fd = {pidfd_, POLLIN, 0};
    ended_ = poll(&fd, 1, 0) > 0;
    return ended_;
  }
  // With WNOHANG, waitid also succeeds when nothing has ended. The zeroed si_pid tells that case
  // apart.
  siginfo_t info = {};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG) != 0) {
    // Reaped elsewhere (a SIGCHLD set to be ignored): ended, its code lost.
    ended_ = errno == ECHILD;
  } else if (info.si_pid != 0) {
    ended_ = true;
    exit_code_known_ = true;
    // si_status is the exit code after a normal exit, else a signal number: exit(3) gives 3, while
    // SIGSEGV gives STATUS_ACCESS_VIOLATION.
    exit_code_ = info.si_code == CLD_EXITED ? static_cast<DWORD>(info.si_status)
                                            : ExitCodeForSignal(info.si_status);
  }
  return ended_;
}

DWORD ProcessObject::Wait(DWORD milliseconds) {
  if (pidfd_ < 0) {
    // This process waits for its own end.
    if (milliseconds == INFINITE) {
      while (true) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return WAIT_TIMEOUT;
  }
  // A fixed deadline keeps interrupted polls from lengthening the wait.
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The end is tested before the time, so Wait(0) reports an ended process and otherwise times
      // out at once.
      if (CheckEndedLocked()) break;
    }
    int timeout = -1;
    if (milliseconds != INFINITE) {
      ULONGLONG now = GetTickCount64();
      if (now >= deadline) return WAIT_TIMEOUT;
      // poll takes an int, so long waits are cut into rounds of at most 1073741824 ms. A wait of
      // 3000000000 ms takes three.
      timeout = static_cast<int>(std::min<ULONGLONG>(deadline - now, 1u << 30));
    }
    // mutex_ is free during the poll, so other threads can still call Terminate or Resume.
    pollfd fd = {pidfd_, POLLIN, 0};
    if (poll(&fd, 1, timeout) < 0 && errno != EINTR) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  // mutex_ was released on leaving the loop, so g_children_mutex is not taken inside it, which
  // could deadlock with the sweep.
  if (child_) ForgetChild(pid_);
  return WAIT_OBJECT_0;
}

// After Terminate(7), a child killed by SIGKILL reports 7; one that exited with 3 before the
// signal arrived still reports 3.
bool ProcessObject::GetExitCode(DWORD* exit_code) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!CheckEndedLocked()) {
    *exit_code = STILL_ACTIVE;
    return true;
  }
  // The code TerminateProcess asked for stands for the kill it sent.
  if (terminated_ && (!exit_code_known_ || exit_code_ == ExitCodeForSignal(SIGKILL))) {
    *exit_code = terminate_code_;
    return true;
  }
  if (!exit_code_known_) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  *exit_code = exit_code_;
  return true;
}

bool ProcessObject::Terminate(UINT exit_code) {
  // Unlike ExitProcess, this path does not flush stdio buffers.
  if (pidfd_ < 0) _exit(static_cast<int>(exit_code));
  std::lock_guard<std::mutex> lock(mutex_);
  if (CheckEndedLocked()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Signalling through the pidfd cannot hit a different process that has taken over the id.
  if (syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0) != 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return false;
  }
  // The first request stands: Terminate(5) followed by Terminate(9) leaves 5.
  if (!terminated_) {
    terminated_ = true;
    terminate_code_ = exit_code;
  }
  return true;
}

DWORD ProcessObject::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (gate_fd_ < 0) return 0;
  // The value does not matter: the waiting child checks only that one byte arrived, and exits with
  // 127 if the pipe closes without one.
  const char go = 1;
  ssize_t written;
  do {
    written = write(gate_fd_, &go, 1);
  } while (written < 0 && errno == EINTR);
  close(gate_fd_);
  // Marks the child as resumed, so a second Resume returns 0.
  gate_fd_ = -1;
  return 1;
}

bool ProcessObject::HasEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return CheckEndedLocked();
}

bool ProcessObject::IsSuspended() {
  std::lock_guard<std::mutex> lock(mutex_);
  return gate_fd_ >= 0;
}

}  // namespace win_stand_in
