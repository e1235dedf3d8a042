// LockImpl over a recursive pthread mutex.
#include "base/synchronization/lock_impl.h"

namespace cr_base {
namespace internal {

namespace {
// Wraps a recursive pthread mutex, which Lock first polls through Try and then blocks on, so a
// brief hold by another thread may cost no sleep.
constexpr int kSpinCount = 2000;
}  // namespace

LockImpl::LockImpl() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // The owning thread may lock again, but each lock needs its own Unlock.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&native_handle_, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

LockImpl::~LockImpl() { pthread_mutex_destroy(&native_handle_); }

bool LockImpl::Try() { return pthread_mutex_trylock(&native_handle_) == 0; }

void LockImpl::Lock() {
  for (int i = 0; i < kSpinCount; ++i) {
    if (Try()) return;
  }
  pthread_mutex_lock(&native_handle_);
}

void LockImpl::Unlock() { pthread_mutex_unlock(&native_handle_); }

}  // namespace internal
}  // namespace cr_base
