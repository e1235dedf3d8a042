// Process utilities over the kernel's process calls.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/command_line.h"
#include "base/debug/stack_trace.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/process_util.h"
#include "base/scoped_process_information.h"
#include "base/win/object_watcher.h"
#include "base/win/windows_version.h"

namespace cr_base {

namespace {

// Exit codes that mean the process was ended from outside.
constexpr DWORD kDebuggerTerminatedExitCode = 0x40010004;
constexpr DWORD kKeyboardInterruptExitCode = 0xC000013A;
constexpr DWORD kDebuggerInactiveExitCode = 0xC0000354;

// Upper bound on how long KillProcess blocks for a process that has been told to end.
constexpr DWORD kWaitForKilledProcessMs = 60000;
constexpr int64_t kWaitBeforeKillSeconds = 2;

// A wait for a process without a limit or up to a non-negative number of milliseconds.
DWORD WaitMilliseconds(int64_t milliseconds) {
  if (milliseconds < 0) return 0;
  // Capped before the cast, which would otherwise wrap: 5000000000 would become a wait of
  // 705032704 ms instead of an unlimited one.
  return milliseconds >= INFINITE ? INFINITE : static_cast<DWORD>(milliseconds);
}

// Closes the handle of a process once it has ended, or kills the process when the time-out
// comes first.
class TimerExpiredTask : public win::ObjectWatcher::Delegate {
 public:
  // Takes over the process handle and closes it on every path. The watch runs on a separate
  // descriptor, which the destructor closes.
  explicit TimerExpiredTask(ProcessHandle process) : process_(process) {
    wait_fd_ = DuplicateProcessWaitDescriptor(process_);
    watcher_.StartWatching(win::WatchedObject::ForProcess(wait_fd_), this);
  }
  ~TimerExpiredTask() override {
    // If the delayed task is dropped without running, the process is still killed here and its
    // handle closed. After a normal run process_ is null and this does nothing.
    TimedOut();
    if (wait_fd_ >= 0) close(wait_fd_);
  }
  TimerExpiredTask(const TimerExpiredTask&) = delete;
  TimerExpiredTask& operator=(const TimerExpiredTask&) = delete;

  void TimedOut() {
    if (process_) KillProcess();
  }

  // Also called directly by KillProcess, so the argument is not used. Clearing process_ marks the
  // work as done and keeps a later TimedOut from using a closed handle.
  void OnObjectSignaled(win::WatchedObject /*object*/) override {
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  void KillProcess() {
    // The process may end on its own meanwhile; the kill then fails, which does no harm.
    watcher_.StopWatching();
    // The watch has to be stopped first, or the end of the process could bring a second call to
    // OnObjectSignaled, which would close the handle again.
    TerminateProcess(process_, kProcessKilledExitCode);
    OnObjectSignaled(win::WatchedObject());
  }

  // Null once the process has ended or been killed.
  ProcessHandle process_;
  int wait_fd_ = -1;
  win::ObjectWatcher watcher_;
};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Writes the stack to standard error, then lets the signal end the process as it would have
// without the handler.
void DumpStackAndReraise(int signal_number) {
  char title[64] = "Received signal SIG";
  // Gives the name without its prefix, such as SEGV, or null for a signal it does not know.
  const char* abbreviation = sigabbrev_np(signal_number);
  // The bound leaves room for the terminator: 64 bytes less the 19 already used and 1 for the zero
  // allow 44 more.
  strncat(title, abbreviation ? abbreviation : "?", sizeof(title) - strlen(title) - 1);
  WriteStackTrace(STDERR_FILENO, title);
  // The handler was reset to the default action on entry; the signal stays blocked until the
  // handler returns, and then ends the process.
  raise(signal_number);
}

}  // namespace

// Asks only for the rights to duplicate and to terminate. A caller that wants to wait on the
// handle or read memory needs OpenPrivilegedProcessHandle.
bool OpenProcessHandle(ProcessId pid, ProcessHandle* handle) {
  return OpenProcessHandleWithAccess(pid, PROCESS_DUP_HANDLE | PROCESS_TERMINATE, handle);
}

bool OpenPrivilegedProcessHandle(ProcessId pid, ProcessHandle* handle) {
  return OpenProcessHandleWithAccess(pid,
                                     SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_DUP_HANDLE |
                                         PROCESS_VM_READ | PROCESS_TERMINATE,
                                     handle);
}

// On success the caller owns the handle and must close it with CloseProcessHandle. On failure
// *handle keeps its old value.
bool OpenProcessHandleWithAccess(ProcessId pid, DWORD access_flags, ProcessHandle* handle) {
  ProcessHandle result = OpenProcess(access_flags, FALSE, pid);
  if (result == nullptr) return false;
  *handle = result;
  return true;
}

void CloseProcessHandle(ProcessHandle process) { CloseHandle(process); }

// The given handle may lack the query right, as one from OpenProcessHandle does, so a duplicate
// with that right is made for the question and closed again. Returns 0 on failure.
ProcessId GetProcId(ProcessHandle process) {
  HANDLE current_process = GetCurrentProcess();
  HANDLE process_with_query_rights = nullptr;
  if (!DuplicateHandle(current_process, process, current_process, &process_with_query_rights,
                       PROCESS_QUERY_INFORMATION, FALSE, 0)) {
    return 0;
  }
  DWORD id = GetProcessId(process_with_query_rights);
  CloseHandle(process_with_query_rights);
  return id;
}

// The flags make the call read its text argument as an address and leave the module's reference
// count alone. The caller must therefore not free the result, and holding it does not keep the
// module loaded. Null means that no module contains the address.
HMODULE GetModuleFromAddress(void* address) {
  HMODULE instance = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const char*>(address), &instance)) {
    return nullptr;
  }
  return instance;
}

// Writes *level only when it returns true.
bool GetProcessIntegrityLevel(ProcessHandle process, IntegrityLevel* level) {
  if (level == nullptr) return false;
  if (win::GetVersion() < win::VERSION_VISTA) return false;
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY | TOKEN_QUERY_SOURCE, &token)) return false;
  bool known = false;
  DWORD size = 0;
  // The first call is meant to fail: it only reports how many bytes the label needs.
  if (!GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size) &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > 0) {
    std::unique_ptr<char[]> buffer(new char[size]);
    auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.get());
    if (GetTokenInformation(token, TokenIntegrityLevel, label, size, &size)) {
      PSID sid = label->Label.Sid;
      // The level is the last sub-authority of the identifier, so the index is the count minus
      // one. A value of 0x1000 gives LOW_INTEGRITY, 0x2000 gives MEDIUM_INTEGRITY and 0x3000 gives
      // HIGH_INTEGRITY. The identifier lies inside buffer, which must stay alive until here.
      DWORD integrity = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1);
      *level = integrity < 0x2000   ? LOW_INTEGRITY
               : integrity < 0x3000 ? MEDIUM_INTEGRITY
                                    : HIGH_INTEGRITY;
      known = true;
    }
  }
  CloseHandle(token);
  return known;
}

// Starts the process, as another user if as_user is set, then puts it in the job, waits for it and
// hands out its handle as the options ask. With wait set, this blocks without limit.
bool LaunchProcess(const std::wstring& cmdline, const LaunchOptions& options,
                   ProcessHandle* process_handle) {
  STARTUPINFOW startup_info = {};
  startup_info.cb = sizeof(startup_info);
  startup_info.dwFlags = STARTF_USESHOWWINDOW;
  startup_info.wShowWindow = options.start_hidden ? SW_HIDE : SW_SHOW;
  wchar_t empty_desktop[] = L"";
  if (options.empty_desktop_name) startup_info.lpDesktop = empty_desktop;

  // A process bound for a job starts suspended, so that none of its code runs before it is in the
  // job. The breakaway flag keeps it from joining the job of this process first.
  DWORD flags = options.job_handle ? CREATE_SUSPENDED | CREATE_BREAKAWAY_FROM_JOB : 0;
  // The creation calls may write into the command line.
  std::wstring writable_cmdline = cmdline;
  ScopedProcessInformation process_info;
  if (options.as_user) {
    void* environment_block = nullptr;
    if (!CreateEnvironmentBlock(&environment_block, options.as_user, FALSE)) return false;
    BOOL launched =
        CreateProcessAsUserW(options.as_user, nullptr, writable_cmdline.data(), nullptr, nullptr,
                             options.inherit_handles, flags | CREATE_UNICODE_ENVIRONMENT,
                             environment_block, nullptr, &startup_info, process_info.Receive());
    // Freed before the result is looked at, so a failed launch does not leak it.
    DestroyEnvironmentBlock(environment_block);
    if (!launched) return false;
  } else if (!CreateProcessW(nullptr, writable_cmdline.data(), nullptr, nullptr,
                             options.inherit_handles, flags, nullptr, nullptr, &startup_info,
                             process_info.Receive())) {
    return false;
  }

  if (options.job_handle) {
    if (!AssignProcessToJobObject(options.job_handle, process_info.process_handle())) {
      // The process is still suspended and would otherwise stay behind forever.
      KillProcess(process_info.process_handle(), static_cast<int>(kProcessKilledExitCode), true);
      return false;
    }
    ResumeThread(process_info.thread_handle());
  }
  // Must follow ResumeThread, since a suspended process would never end.
  if (options.wait) WaitForSingleObject(process_info.process_handle(), INFINITE);
  // From here the caller owns the handle and must close it. With a null pointer it stays with
  // process_info.
  if (process_handle) *process_handle = process_info.TakeProcessHandle();
  return true;
}

bool LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options,
                   ProcessHandle* process_handle) {
  return LaunchProcess(cmdline.GetCommandLineString(), options, process_handle);
}

// Runs the command and appends what it writes to standard output to *output, keeping any text
// already there. Standard error is not captured. The result tells only whether the process
// started, not how it ended.
bool GetAppOutput(const CommandLine& cl, std::string* output) {
  HANDLE out_read = nullptr;
  HANDLE out_write = nullptr;
  SECURITY_ATTRIBUTES security = {};
  security.nLength = sizeof(security);
  // The child can use its end of the pipe only if the handle is inheritable. This makes both ends
  // so, and the flag is then taken off the reading end.
  security.bInheritHandle = TRUE;
  if (!CreatePipe(&out_read, &out_write, &security, 0)) return false;
  // Only the child's end is inherited.
  if (!SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0)) {
    CloseHandle(out_read);
    CloseHandle(out_write);
    return false;
  }

  std::wstring writable_command_line = cl.GetCommandLineString();
  STARTUPINFOW startup_info = {};
  startup_info.cb = sizeof(startup_info);
  startup_info.hStdOutput = out_write;
  startup_info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup_info.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  // With this flag all three standard handles are taken from the structure, which is why input and
  // error are passed on explicitly.
  startup_info.dwFlags |= STARTF_USESTDHANDLES;
  ScopedProcessInformation process_info;
  const bool started = CreateProcessW(nullptr, writable_command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, nullptr, &startup_info, process_info.Receive());
  // The child holds its own copy; the pipe ends when the child's copy closes.
  CloseHandle(out_write);
  if (started) {
    const DWORD kBufferSize = 1024;
    char buffer[kBufferSize];
    DWORD bytes_read = 0;
    // Ends when ReadFile fails because no writer is left on the pipe.
    while (ReadFile(out_read, buffer, kBufferSize, &bytes_read, nullptr) && bytes_read > 0) {
      output->append(buffer, bytes_read);
    }
    // The wait comes after the reading: a child that had filled the pipe would block on its write
    // and never end.
    WaitForSingleObject(process_info.process_handle(), INFINITE);
  }
  CloseHandle(out_read);
  return started;
}

// Once set, closing the last handle to the job ends every process in it, so the owner must keep
// its handle open as long as they should live.
bool SetJobObjectAsKillOnJobClose(HANDLE job_object) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit_info = {};
  limit_info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  return SetInformationJobObject(job_object, JobObjectExtendedLimitInformation, &limit_info,
                                 sizeof(limit_info)) != FALSE;
}

// True means that the kill request was accepted. Even with wait set, the process may still be
// there if it outlasts kWaitForKilledProcessMs. The handle stays with the caller, and waiting
// needs the SYNCHRONIZE right on it.
bool KillProcess(ProcessHandle process, int exit_code, bool wait) {
  const bool result = TerminateProcess(process, static_cast<UINT>(exit_code)) != FALSE;
  if (result && wait) {
    // The process may not end at once, but the kill has been sent either way.
    WaitForSingleObject(process, kWaitForKilledProcessMs);
  } else if (!result) {
    LOG(ERROR) << "Unable to terminate process: " << GetLastError();
  }
  return result;
}

bool KillProcessById(ProcessId process_id, int exit_code, bool wait) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process_id);
  if (!process) {
    LOG(ERROR) << "Unable to open process " << process_id << " : " << GetLastError();
    return false;
  }
  const bool result = KillProcess(process, exit_code, wait);
  CloseHandle(process);
  return result;
}

// Sorts the exit code into a status without blocking. exit_code may be null. If the code cannot be
// read, the process is reported as ended normally with code 0.
TerminationStatus GetTerminationStatus(ProcessHandle handle, int* exit_code) {
  DWORD tmp_exit_code = 0;
  if (!GetExitCodeProcess(handle, &tmp_exit_code)) {
    if (exit_code) *exit_code = 0;
    return TERMINATION_STATUS_NORMAL_TERMINATION;
  }
  if (tmp_exit_code == STILL_ACTIVE) {
    // The code alone is ambiguous, because a process can itself exit with STILL_ACTIVE. A wait of
    // zero length settles whether it is really running.
    if (WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) {
      if (exit_code) *exit_code = WAIT_TIMEOUT;
      return TERMINATION_STATUS_STILL_RUNNING;
    }
    // The process ended with the exit code that means "still active".
    if (exit_code) *exit_code = static_cast<int>(tmp_exit_code);
    return TERMINATION_STATUS_ABNORMAL_TERMINATION;
  }
  if (exit_code) *exit_code = static_cast<int>(tmp_exit_code);
  switch (tmp_exit_code) {
    case 0:
      return TERMINATION_STATUS_NORMAL_TERMINATION;
    case kProcessKilledExitCode:
    case kDebuggerTerminatedExitCode:
    case kKeyboardInterruptExitCode:
    case kDebuggerInactiveExitCode:
      return TERMINATION_STATUS_PROCESS_WAS_KILLED;
    // Every other non-zero code lands here, so a program that simply returns 1 is reported as
    // crashed.
    default:
      return TERMINATION_STATUS_PROCESS_CRASHED;
  }
}

// *exit_code is written only on success. A time-out, a failed wait and an unreadable code all
// return false. The handle stays open.
bool WaitForExitCodeWithTimeout(ProcessHandle handle, int* exit_code, int64_t timeout_ms) {
  if (WaitForSingleObject(handle, WaitMilliseconds(timeout_ms)) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  if (!GetExitCodeProcess(handle, &code)) return false;
  *exit_code = static_cast<int>(code);
  return true;
}

bool WaitForExitCode(ProcessHandle handle, int* exit_code) {
  // Passed as a 64-bit number, INFINITE reaches the cap in WaitMilliseconds and comes out as an
  // unlimited wait. The handle is then closed whatever the result, so the caller must not use it
  // again.
  const bool success = WaitForExitCodeWithTimeout(handle, exit_code, INFINITE);
  CloseProcessHandle(handle);
  return success;
}

// True only if the process ended in time with exit code 0. An exit with code 3 gives false, just
// like a time-out.
bool WaitForSingleProcess(ProcessHandle handle, int64_t wait_milliseconds) {
  int exit_code = 0;
  return WaitForExitCodeWithTimeout(handle, &exit_code, wait_milliseconds) && exit_code == 0;
}

// Looks only at the processes in the snapshot taken here; ones started later are not waited for.
bool WaitForProcessesToExit(const std::wstring& executable_name, int64_t wait_milliseconds,
                            const ProcessFilter* filter) {
  bool result = true;
  const ULONGLONG start_time = GetTickCount64();
  NamedProcessIterator iter(executable_name, filter);
  while (const ProcessEntry* entry = iter.NextProcessEntry()) {
    const int64_t elapsed = static_cast<int64_t>(GetTickCount64() - start_time);
    // The limit covers all the processes together. With 5000 ms allowed and 3000 already spent,
    // the next one gets 2000. Once the time is used up, the rest are only checked with a zero
    // wait.
    const DWORD remaining = WaitMilliseconds(std::max<int64_t>(0, wait_milliseconds - elapsed));
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry->th32ProcessID);
    // A process that cannot be opened counts as not having exited, and makes the whole result
    // false.
    const DWORD wait_result = process ? WaitForSingleObject(process, remaining) : WAIT_FAILED;
    if (process) CloseHandle(process);
    result &= wait_result == WAIT_OBJECT_0;
  }
  return result;
}

int GetProcessCount(const std::wstring& executable_name, const ProcessFilter* filter) {
  int count = 0;
  NamedProcessIterator iter(executable_name, filter);
  while (iter.NextProcessEntry()) ++count;
  return count;
}

// Goes on after a failure, so one process that cannot be killed does not spare the others. Each
// kill may block for up to kWaitForKilledProcessMs.
bool KillProcesses(const std::wstring& executable_name, int exit_code,
                   const ProcessFilter* filter) {
  bool result = true;
  NamedProcessIterator iter(executable_name, filter);
  while (const ProcessEntry* entry = iter.NextProcessEntry()) {
    if (!KillProcessById(entry->th32ProcessID, exit_code, true)) result = false;
  }
  return result;
}

bool CleanupProcesses(const std::wstring& executable_name, int64_t wait_milliseconds, int exit_code,
                      const ProcessFilter* filter) {
  const bool exited_cleanly = WaitForProcessesToExit(executable_name, wait_milliseconds, filter);
  // KillProcesses takes a new snapshot, so it also catches processes started during the wait. Its
  // result is dropped: the return value says whether the processes ended by themselves.
  if (!exited_cleanly) KillProcesses(executable_name, exit_code, filter);
  return exited_cleanly;
}

// Takes ownership of the handle. If the process is still running, it has kWaitBeforeKillSeconds to
// end before it is killed. The calling thread needs a current MessageLoop for that.
void EnsureProcessTerminated(ProcessHandle process) {
  DCHECK(process != GetCurrentProcess());
  // A process that has already ended needs no watcher and no delayed task.
  if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
    CloseHandle(process);
    return;
  }
  MessageLoop::current()->PostDelayedTask(
      FROM_HERE_WITH_EXPLICIT_FUNCTION("cr_base::EnsureProcessTerminated"),
      Bind(&TimerExpiredTask::TimedOut, Owned(new TimerExpiredTask(process))),
      TimeDelta::FromSeconds(kWaitBeforeKillSeconds));
}

bool EnableLowFragmentationHeap() {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  typedef BOOL(WINAPI * HeapSetFn)(HANDLE, HEAP_INFORMATION_CLASS, PVOID, SIZE_T);
  auto heap_set = reinterpret_cast<HeapSetFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "HeapSetInformation")));
  // A system without the call is treated as success.
  if (heap_set == nullptr) return true;
  // Called with no buffer, this only counts the heaps. The 8 spare places below allow for heaps
  // created before the second call.
  const DWORD number_heaps = GetProcessHeaps(0, nullptr);
  std::unique_ptr<HANDLE[]> heaps(new HANDLE[number_heaps + 8]);
  const DWORD listed = GetProcessHeaps(number_heaps + 8, heaps.get());
  // Value 2 asks for the low-fragmentation mode; a heap that cannot take it is left as it is.
  ULONG low_fragmentation = 2;
  for (DWORD i = 0; i < listed && i < number_heaps + 8; ++i) {
    heap_set(heaps[i], HeapCompatibilityInformation, &low_fragmentation, sizeof(low_fragmentation));
  }
  return listed > 0;
}

void EnableTerminationOnHeapCorruption() {
  // Applies to the whole process, so no heap is named.
  HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
}

void EnableTerminationOnOutOfMemory() {
  // The handler does not return, so operator new neither retries nor throws. _exit skips exit
  // handlers and static destructors, which might themselves need memory.
  std::set_new_handler([] { _exit(static_cast<int>(kProcessKilledExitCode)); });
}

bool EnableInProcessStackDumping() {
  // Called before the handlers are installed, so that the preparation does not have to happen
  // inside a crashing process.
  PrepareStackTrace();
  struct sigaction action = {};
  action.sa_handler = DumpStackAndReraise;
  // Resets the signal to its default action on entry. Without it, the raise in DumpStackAndReraise
  // would lead back into the handler over and over.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kCrashSignals) sigaction(signal_number, &action, nullptr);
  RouteStdioToConsole();
  return true;
}

void RouteStdioToConsole() {}

bool RaiseProcessToHighPriority() {
  return SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS) != FALSE;
}

}  // namespace cr_base
