// Process utilities: handles and ids, launching with optional output capture, ending and
// waiting, how a process ended, and process-wide settings.
#pragma once

#include <windows.h>

#include <string>

#include "base/process_iterator.h"

namespace cr_base {

class CommandLine;

typedef HANDLE ProcessHandle;
typedef DWORD ProcessId;

enum IntegrityLevel {
  INTEGRITY_UNKNOWN = 0,
  LOW_INTEGRITY = 1,
  MEDIUM_INTEGRITY = 2,
  HIGH_INTEGRITY = 3,
};

enum TerminationStatus {
  TERMINATION_STATUS_NORMAL_TERMINATION = 0,
  TERMINATION_STATUS_ABNORMAL_TERMINATION = 1,
  TERMINATION_STATUS_PROCESS_WAS_KILLED = 2,
  TERMINATION_STATUS_PROCESS_CRASHED = 3,
  TERMINATION_STATUS_STILL_RUNNING = 4,
};

// The exit code the runtime gives a process it kills.
constexpr UINT kProcessKilledExitCode = 1;

struct LaunchOptions {
  bool wait = false;
  bool start_hidden = false;
  bool inherit_handles = false;
  // Launch as this user; null for the current one.
  HANDLE as_user = nullptr;
  bool empty_desktop_name = false;
  // Put the process in this job; null for none.
  HANDLE job_handle = nullptr;
};

bool OpenProcessHandle(ProcessId pid, ProcessHandle* handle);
bool OpenPrivilegedProcessHandle(ProcessId pid, ProcessHandle* handle);
bool OpenProcessHandleWithAccess(ProcessId pid, DWORD access_flags, ProcessHandle* handle);
void CloseProcessHandle(ProcessHandle process);
// 0 on failure.
ProcessId GetProcId(ProcessHandle process);
// The module holding `address`; null when none does.
HMODULE GetModuleFromAddress(void* address);
bool GetProcessIntegrityLevel(ProcessHandle process, IntegrityLevel* level);

// The command line is split into an argument vector; no shell reads it. The handle goes to
// `process_handle` when that is not null (the caller closes it); every other handle is closed.
bool LaunchProcess(const std::wstring& cmdline, const LaunchOptions& options,
                   ProcessHandle* process_handle);
bool LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options,
                   ProcessHandle* process_handle);
// Runs the command line to its end and collects its standard output; true when it started.
bool GetAppOutput(const CommandLine& cl, std::string* output);
bool SetJobObjectAsKillOnJobClose(HANDLE job_object);

bool KillProcess(ProcessHandle process, int exit_code, bool wait);
bool KillProcessById(ProcessId process_id, int exit_code, bool wait);
// `exit_code` may be null.
TerminationStatus GetTerminationStatus(ProcessHandle handle, int* exit_code);
bool WaitForExitCodeWithTimeout(ProcessHandle handle, int* exit_code, int64_t timeout_ms);
// Closes the handle once the process has ended.
bool WaitForExitCode(ProcessHandle handle, int* exit_code);
bool WaitForSingleProcess(ProcessHandle handle, int64_t wait_milliseconds);
bool WaitForProcessesToExit(const std::wstring& executable_name, int64_t wait_milliseconds,
                            const ProcessFilter* filter);
int GetProcessCount(const std::wstring& executable_name, const ProcessFilter* filter);
bool KillProcesses(const std::wstring& executable_name, int exit_code, const ProcessFilter* filter);
bool CleanupProcesses(const std::wstring& executable_name, int64_t wait_milliseconds, int exit_code,
                      const ProcessFilter* filter);
// Takes the handle: closes it once the process has ended, and kills the process when it has not
// ended two seconds later. Needs a message loop on the calling thread.
void EnsureProcessTerminated(ProcessHandle process_handle);

bool EnableLowFragmentationHeap();
void EnableTerminationOnHeapCorruption();
void EnableTerminationOnOutOfMemory();
// A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT) writes the signal and a symbolised stack
// trace of the crashing thread to standard error, then ends the process by the same signal with
// its default action. A stack overflow ends it without a trace: the handler has no stack left
// to run on. True.
bool EnableInProcessStackDumping();
bool RaiseProcessToHighPriority();
// Returns at once: standard input, output and error are already the process's own streams, and
// there is no console object to attach them to.
void RouteStdioToConsole();

}  // namespace cr_base
