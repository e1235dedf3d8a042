// Tests of LazyInstance: one construction under a race, deleter registration, leaky instances.
#include "base/lazy_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/at_exit.h"

namespace cr_base {
namespace {

std::atomic<int> g_constructions{0};
std::atomic<int> g_destructions{0};

struct Counted {
  Counted() {
    ++g_constructions;
    // Widens the window in which other threads find the instance being created.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  }
  ~Counted() { ++g_destructions; }
  int value = 42;
};

struct Other {
  ~Other() { ++g_destructions; }
};

LazyInstance<Counted> g_raced;
LazyInstance<Counted> g_deleted;
LazyInstance<Other>::Leaky g_leaky;

TEST(LazyInstanceTest, RacingThreadsConstructOnceAndShareTheInstance) {
  // Destroys the instance at the end, so that the next run constructs it again.
  AtExitManager manager;
  g_constructions = 0;
  std::atomic<bool> go{false};
  std::vector<Counted*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = g_raced.Pointer();
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(1, g_constructions.load());
  for (Counted* p : seen) EXPECT_EQ(seen[0], p);
  EXPECT_EQ(42, seen[0]->value);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(seen[0]) % alignof(Counted));
}

TEST(LazyInstanceTest, DefaultInstanceIsDestroyedByTheManagerAndCanBeRebuilt) {
  g_constructions = 0;
  g_destructions = 0;
  {
    AtExitManager manager;
    g_deleted.Get();
    g_leaky.Get();
  }
  EXPECT_EQ(1, g_destructions.load());  // Only the default one; the leaky one registered nothing.
  AtExitManager manager;                // destroys the rebuilt one at the end
  g_deleted.Get();
  EXPECT_EQ(2, g_constructions.load());
}

}  // namespace
}  // namespace cr_base
