// Waiting on one kernel object.
#include "kernel/waitable_object.h"
#include "win/synch.h"

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  auto waitable =
      win_stand_in::KernelObjectTable::Get().FindAs<win_stand_in::WaitableObject>(object);
  if (!waitable) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return waitable->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
