// Waiting on kernel objects and setting events.
#pragma once

#include "win/kernel.h"
#include "win/types.h"

// An event's state: manual-reset events stay signalled until reset; a wait that succeeds on an
// auto-reset event resets it.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED (with ERROR_INVALID_HANDLE) for a handle that
// cannot be waited on.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
