// A Linux process behind process and thread handles.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>

#include "kernel/kernel_object_table.h"

namespace win_stand_in {

// Handles of one process share one object, so that whichever handle reaps a child keeps its exit
// code for all. A child stays registered until it is reaped; children whose handles are all
// closed are reaped by later calls, so they do not linger as zombies.
class ProcessObject : public KernelObject {
 public:
  // A child started by this process. `gate_fd` is the write end of the pipe on which a suspended
  // child waits before it begins its program, -1 for a running child.
  static std::shared_ptr<ProcessObject> AdoptChild(pid_t pid, int pidfd, int gate_fd);
  // The process with that id: the registered object of a child, else a new one. Null, with the
  // error set, when no such process exists.
  static std::shared_ptr<ProcessObject> Open(pid_t pid);
  // The object behind GetCurrentProcess().
  static std::shared_ptr<ProcessObject> Current();
  // The process behind a process or thread handle; null, with ERROR_INVALID_HANDLE, otherwise.
  static std::shared_ptr<ProcessObject> FromHandle(HANDLE handle);

  ~ProcessObject() override;
  ProcessObject(const ProcessObject&) = delete;
  ProcessObject& operator=(const ProcessObject&) = delete;

  pid_t pid() const { return pid_; }
  // Readable once the process has ended; -1 for the current process.
  int pidfd() const { return pidfd_; }

  DWORD Wait(DWORD milliseconds) override;
  // The Windows exit code, STILL_ACTIVE while running; false, with the error set, when it
  // cannot be learnt.
  bool GetExitCode(DWORD* exit_code);
  bool Terminate(UINT exit_code);
  // Lets a suspended child begin its program; the previous suspend count.
  DWORD Resume();
  // True while a suspended child has not yet begun its program.
  bool IsSuspended();
  // Without waiting.
  bool HasEnded();

 private:
  ProcessObject(pid_t pid, int pidfd, bool child, int gate_fd);

  // Collects the exit of an ended child, or notes the end of another process. With the lock
  // held; true once the process has ended.
  bool CheckEndedLocked();

  const pid_t pid_;
  const int pidfd_;
  const bool child_;
  std::mutex mutex_;
  int gate_fd_;
  bool ended_ = false;
  bool exit_code_known_ = false;
  DWORD exit_code_ = 0;
  bool terminated_ = false;
  UINT terminate_code_ = 0;
};

// The thread handle of a child stands for its main thread, which ends with the process.
class ThreadObject : public KernelObject {
 public:
  explicit ThreadObject(std::shared_ptr<ProcessObject> process) : process_(std::move(process)) {}

  DWORD Wait(DWORD milliseconds) override { return process_->Wait(milliseconds); }
  const std::shared_ptr<ProcessObject>& process() const { return process_; }

 private:
  std::shared_ptr<ProcessObject> process_;
};

// A descriptor of the process that becomes readable when it ends; -1 when it does not exist.
int OpenProcessDescriptor(pid_t pid);

// The Windows exit code of a process that ended on `signal`.
DWORD ExitCodeForSignal(int signal);

}  // namespace win_stand_in
