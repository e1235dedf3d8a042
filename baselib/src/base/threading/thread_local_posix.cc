// ThreadLocalPlatform over pthread keys.
#include "base/threading/thread_local.h"

namespace cr_base {
namespace internal {

// The null destructor means pthread runs nothing on a thread's stored pointer when that thread
// ends, so nothing here frees what the pointer refers to.
void ThreadLocalPlatform::AllocateSlot(SlotType& slot) { pthread_key_create(&slot, nullptr); }

void ThreadLocalPlatform::FreeSlot(SlotType& slot) { pthread_key_delete(slot); }

void* ThreadLocalPlatform::GetValueFromSlot(SlotType& slot) { return pthread_getspecific(slot); }

void ThreadLocalPlatform::SetValueInSlot(SlotType& slot, void* value) {
  pthread_setspecific(slot, value);
}

}  // namespace internal
}  // namespace cr_base
