// PlatformThread over pthreads.
#include <errno.h>
#include <limits.h>
#include <sched.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/threading/platform_thread.h"
#include "base/threading/thread_local.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

namespace {

// Thread names the kernel keeps are at most 15 bytes.
constexpr size_t kMaxSystemThreadNameLength = 15;

// The slot is built on first use, and each thread sees its own value in it.
ThreadLocalPointer<const char>& ThreadNameSlot() {
  static ThreadLocalPointer<const char> slot;
  return slot;
}

// Lives on the heap, since CreateThread may return before ThreadFunc has read it.
struct ThreadParams {
  PlatformThread::Delegate* delegate;
  bool joinable;
};

void* ThreadFunc(void* params) {
  std::unique_ptr<ThreadParams> thread_params(static_cast<ThreadParams*>(params));
  // Nobody joins a detached thread, so it may still be running while the process tears its
  // singletons down.
  if (!thread_params->joinable) ThreadRestrictions::SetSingletonAllowed(false);
  PlatformThread::Delegate* delegate = thread_params->delegate;
  // Freed before ThreadMain, which may run for as long as the process does.
  thread_params.reset();
  delegate->ThreadMain();
  return nullptr;
}

bool CreateThread(size_t stack_size, bool joinable, PlatformThread::Delegate* delegate,
                  PlatformThreadHandle* thread_handle) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (!joinable) pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Zero keeps the platform's default size; a size below PTHREAD_STACK_MIN would be refused, so it
  // is raised.
  if (stack_size > 0) {
    pthread_attr_setstacksize(&attributes,
                              std::max(stack_size, static_cast<size_t>(PTHREAD_STACK_MIN)));
  }
  auto params = std::make_unique<ThreadParams>(ThreadParams{delegate, joinable});
  pthread_t handle;
  // The unique_ptr still owns the parameters here, so a failed start frees them on return.
  const bool success = pthread_create(&handle, &attributes, ThreadFunc, params.get()) == 0;
  pthread_attr_destroy(&attributes);
  if (!success) return false;
  params.release();  // The new thread frees it.
  if (thread_handle) *thread_handle = handle;
  return true;
}

}  // namespace

PlatformThreadId PlatformThread::CurrentId() { return gettid(); }

void PlatformThread::YieldCurrentThread() { sched_yield(); }

void PlatformThread::Sleep(int duration_ms) {
  if (duration_ms <= 0) {
    YieldCurrentThread();
    return;
  }
  // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part must stay below one second.
  timespec remaining = {duration_ms / 1000, (duration_ms % 1000) * 1000000L};
  // A signal cuts the sleep short and leaves the unslept time in remaining, so the loop sleeps
  // only the rest.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void PlatformThread::Sleep(TimeDelta duration) {
  // Rounding up keeps a delay of under a millisecond from becoming 0, which would merely yield.
  Sleep(static_cast<int>(duration.InMillisecondsRoundedUp()));
}

// The slot keeps the pointer, not a copy, so the string must live as long as GetName may be called
// on this thread. A null name clears the slot and leaves the kernel's name alone.
void PlatformThread::SetName(const char* name) {
  ThreadNameSlot().Set(name);
  if (!name) return;
  char system_name[kMaxSystemThreadNameLength + 1] = {};
  // The buffer is zeroed and one byte longer than this limit, so a cut name is still terminated.
  strncpy(system_name, name, kMaxSystemThreadNameLength);
  pthread_setname_np(pthread_self(), system_name);
}

const char* PlatformThread::GetName() { return ThreadNameSlot().Get(); }

bool PlatformThread::Create(size_t stack_size, Delegate* delegate,
                            PlatformThreadHandle* thread_handle) {
  // A joinable thread whose handle nobody keeps could never be joined.
  if (!thread_handle) return false;
  return CreateThread(stack_size, true, delegate, thread_handle);
}

bool PlatformThread::CreateWithPriority(size_t stack_size, Delegate* delegate,
                                        PlatformThreadHandle* thread_handle,
                                        ThreadPriority priority) {
  if (!Create(stack_size, delegate, thread_handle)) return false;
  // The thread may already be running at this point, and true tells only that it was started, not
  // that the priority took effect.
  SetThreadPriority(*thread_handle, priority);
  return true;
}

bool PlatformThread::CreateNonJoinable(size_t stack_size, Delegate* delegate) {
  return CreateThread(stack_size, false, delegate, nullptr);
}

void PlatformThread::Join(PlatformThreadHandle thread_handle) {
  pthread_join(thread_handle, nullptr);
}

void PlatformThread::SetThreadPriority(PlatformThreadHandle handle, int priority) {
  // SCHED_OTHER requires a sched_priority of 0, which this gives.
  sched_param param = {};
  switch (priority) {
    case kThreadPriority_Normal:
      pthread_setschedparam(handle, SCHED_OTHER, &param);
      break;
    case kThreadPriority_RealtimeAudio:
      // Needs privileges the process may lack; the thread then keeps its priority.
      param.sched_priority = sched_get_priority_max(SCHED_RR);
      pthread_setschedparam(handle, SCHED_RR, &param);
      break;
    default:
      break;
  }
}

}  // namespace cr_base
