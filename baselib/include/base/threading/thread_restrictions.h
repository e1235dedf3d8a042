// ThreadRestrictions: per-thread flags saying whether a thread may do I/O, use singletons or wait.
#pragma once

namespace cr_base {

// Every thread starts with all three allowed. The assertions only read the flags: no check fires.
class ThreadRestrictions {
 public:
  // Allows waiting for a scope and restores the previous state at its end.
  class ScopedAllowWait {
   public:
    ScopedAllowWait() : previous_(SetWaitAllowed(true)) {}
    ~ScopedAllowWait() { SetWaitAllowed(previous_); }
    ScopedAllowWait(const ScopedAllowWait&) = delete;
    ScopedAllowWait& operator=(const ScopedAllowWait&) = delete;

   private:
    bool previous_;
  };

  // Allows singletons for a scope and restores the previous state at its end.
  class ScopedAllowSingleton {
   public:
    ScopedAllowSingleton() : previous_(SetSingletonAllowed(true)) {}
    ~ScopedAllowSingleton() { SetSingletonAllowed(previous_); }
    ScopedAllowSingleton(const ScopedAllowSingleton&) = delete;
    ScopedAllowSingleton& operator=(const ScopedAllowSingleton&) = delete;

   private:
    bool previous_;
  };

  ThreadRestrictions() = delete;

  // Each returns whether the thing was allowed before the call.
  static bool SetIOAllowed(bool allowed);
  static bool SetSingletonAllowed(bool allowed);
  static bool SetWaitAllowed(bool allowed);
  static void DisallowWaiting();

  static void AssertIOAllowed();
  static void AssertSingletonAllowed();
  static void AssertWaitAllowed();
};

}  // namespace cr_base
