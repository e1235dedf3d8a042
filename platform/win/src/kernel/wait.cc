// Waiting on one kernel object.
#include "kernel/kernel_object_table.h"
#include "win/kernel.h"
#include "win/synch.h"

// Looks up the handle and lets the object do the waiting; an unknown handle fails at once.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  auto waited = win_stand_in::KernelObjectTable::Get().Find(object);
  if (!waited) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return waited->Wait(milliseconds);
}
