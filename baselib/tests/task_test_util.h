// Helpers for the tests of loops, runners and pools: an ordered log, a probe of bound-state
// lifetimes and a clock the test moves by hand.
#pragma once

#include <stdint.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace cr_base {
namespace test {

// Entries from any thread, in the order they were added.
class TaskLog {
 public:
  void Add(const std::string& entry) {
    AutoLock lock(lock_);
    entries_.push_back(entry);
  }
  std::vector<std::string> entries() const {
    AutoLock lock(lock_);
    return entries_;
  }

 private:
  mutable Lock lock_;
  std::vector<std::string> entries_;
};

// Bound into a task, it tells when the task's bound state is released.
class LifetimeProbe : public RefCountedThreadSafe<LifetimeProbe> {
 public:
  explicit LifetimeProbe(std::atomic<bool>* destroyed) : destroyed_(destroyed) {}
  void Touch() {}

 private:
  friend class RefCountedThreadSafe<LifetimeProbe>;
  ~LifetimeProbe() { *destroyed_ = true; }

  std::atomic<bool>* destroyed_;
};

// Freezes TimeTicks::Now at the current tick until the test advances it; restores the real
// counter at the end of the scope.
class ScopedMockTicks {
 public:
  ScopedMockTicks() {
    previous_ = TimeTicks::SetMockTickFunction(&Ticks);
    now_ms_ = previous_();
  }
  ~ScopedMockTicks() { TimeTicks::SetMockTickFunction(previous_); }
  ScopedMockTicks(const ScopedMockTicks&) = delete;
  ScopedMockTicks& operator=(const ScopedMockTicks&) = delete;

  static void Advance(uint32_t ms) { now_ms_ += ms; }

 private:
  static uint32_t Ticks() { return now_ms_.load(); }

  static inline std::atomic<uint32_t> now_ms_{0};
  TimeTicks::TickFunctionType previous_;
};

}  // namespace test
}  // namespace cr_base
