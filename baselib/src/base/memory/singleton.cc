// The waiting side of the singleton creation race.
#include "base/memory/singleton.h"

#include "base/threading/platform_thread.h"

namespace cr_base {
namespace internal {

intptr_t WaitForInstance(std::atomic<intptr_t>* state) {
  intptr_t value;
  while ((value = state->load(std::memory_order_acquire)) == 1) {
    PlatformThread::YieldCurrentThread();
  }
  return value;
}

}  // namespace internal
}  // namespace cr_base
