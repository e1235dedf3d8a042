// The creation race of lazy instances: one creator, everyone else yields until it publishes.
#include "base/lazy_instance.h"

#include "base/at_exit.h"
#include "base/threading/platform_thread.h"

namespace cr_base {
namespace internal {

bool NeedsLazyInstance(std::atomic<intptr_t>* state) {
  intptr_t expected = 0;
  if (state->compare_exchange_strong(expected, kLazyInstanceStateCreating,
                                     std::memory_order_acquire)) {
    return true;
  }
  while (state->load(std::memory_order_acquire) == kLazyInstanceStateCreating) {
    PlatformThread::YieldCurrentThread();
  }
  return false;
}

void CompleteLazyInstance(std::atomic<intptr_t>* state, intptr_t new_instance, void* lazy_instance,
                          void (*dtor)(void*)) {
  state->store(new_instance, std::memory_order_release);
  if (dtor) AtExitManager::RegisterCallback(dtor, lazy_instance);
}

}  // namespace internal
}  // namespace cr_base
