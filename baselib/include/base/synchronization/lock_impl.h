// LockImpl: the platform mutex under Lock, recursive on its owning thread.
#pragma once

#include <pthread.h>

namespace cr_base {
namespace internal {

class LockImpl {
 public:
  LockImpl();
  ~LockImpl();
  LockImpl(const LockImpl&) = delete;
  LockImpl& operator=(const LockImpl&) = delete;

  // True when the lock was taken without blocking.
  bool Try();
  // Spins a little before blocking, since most holds are short.
  void Lock();
  void Unlock();

  pthread_mutex_t* native_handle() { return &native_handle_; }

 private:
  pthread_mutex_t native_handle_;
};

}  // namespace internal
}  // namespace cr_base
