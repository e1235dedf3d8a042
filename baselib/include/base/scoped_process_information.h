// ScopedProcessInformation: owns the process and thread handles that a create call fills in.
#pragma once

#include <windows.h>

namespace cr_base {

class ScopedProcessInformation {
 public:
  ScopedProcessInformation();
  // Closes both handles.
  ~ScopedProcessInformation();
  ScopedProcessInformation(const ScopedProcessInformation&) = delete;
  ScopedProcessInformation& operator=(const ScopedProcessInformation&) = delete;

  // The record for a create call to fill in; this object must be empty.
  PROCESS_INFORMATION* Receive();
  // Any of the four fields set.
  bool IsValid() const;
  void Close();
  void Swap(ScopedProcessInformation* other);
  // Copies of the other's handles, with the same access, and its ids. False, leaving this
  // object empty, when either handle cannot be duplicated.
  bool DuplicateFrom(const ScopedProcessInformation& other);
  // The record; this object is left empty and the caller owns the handles.
  PROCESS_INFORMATION Take();
  // The handle, its id cleared too; the caller owns it.
  HANDLE TakeProcessHandle();
  HANDLE TakeThreadHandle();

  HANDLE process_handle() const { return process_information_.hProcess; }
  HANDLE thread_handle() const { return process_information_.hThread; }
  DWORD process_id() const { return process_information_.dwProcessId; }
  DWORD thread_id() const { return process_information_.dwThreadId; }

 private:
  PROCESS_INFORMATION process_information_;
};

}  // namespace cr_base
