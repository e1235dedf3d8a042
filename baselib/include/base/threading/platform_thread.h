// PlatformThread: creating, joining, naming and scheduling operating-system threads.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <sys/types.h>

#include "base/time/time.h"

namespace cr_base {

// The kernel's id of a thread; 0 means none.
typedef pid_t PlatformThreadId;
typedef pthread_t PlatformThreadHandle;

constexpr PlatformThreadHandle kNullThreadHandle = 0;
constexpr PlatformThreadId kInvalidThreadId = 0;

enum ThreadPriority {
  kThreadPriority_Normal = 0,
  kThreadPriority_RealtimeAudio = 1,
};

class PlatformThread {
 public:
  // What a new thread runs.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void ThreadMain() = 0;
  };

  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  static void YieldCurrentThread();
  static void Sleep(int duration_ms);
  // Rounded up to whole milliseconds.
  static void Sleep(TimeDelta duration);

  // Keeps the pointer (the name must outlive the thread) and gives the system its first 15 bytes.
  static void SetName(const char* name);
  // The pointer given to SetName on this thread, or null.
  static const char* GetName();

  // A stack size of 0 takes the system's default. All return true on success.
  static bool Create(size_t stack_size, Delegate* delegate, PlatformThreadHandle* thread_handle);
  static bool CreateWithPriority(size_t stack_size, Delegate* delegate,
                                 PlatformThreadHandle* thread_handle, ThreadPriority priority);
  // The thread cannot be joined and may not use singletons.
  static bool CreateNonJoinable(size_t stack_size, Delegate* delegate);

  // Waits for a joinable thread to end.
  static void Join(PlatformThreadHandle thread_handle);

  // Priorities other than the two known ones leave the thread unchanged.
  static void SetThreadPriority(PlatformThreadHandle handle, int priority);
};

}  // namespace cr_base
