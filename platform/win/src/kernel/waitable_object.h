// Kernel objects that WaitForSingleObject can wait on.
#pragma once

#include "kernel/kernel_object_table.h"
#include "win/types.h"

namespace win_stand_in {

class WaitableObject : public KernelObject {
 public:
  // True when the object became signalled within `milliseconds` (INFINITE waits for ever).
  virtual bool Wait(DWORD milliseconds) = 0;
};

}  // namespace win_stand_in
