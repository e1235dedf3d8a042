// Tests of Singleton: one instance under a race, deletion through the at-exit manager.
#include "base/memory/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace cr_base {
namespace {

std::atomic<int> g_constructions{0};
std::atomic<int> g_destructions{0};

class Slow {
 public:
  static Slow* GetInstance() { return Singleton<Slow>::get(); }

 private:
  friend struct DefaultSingletonTraits<Slow>;
  Slow() {
    ++g_constructions;
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  }
  ~Slow() { ++g_destructions; }
};

struct Deletable {
  ~Deletable() { ++g_destructions; }
};

struct Leaked {
  ~Leaked() { ++g_destructions; }
};

TEST(SingletonTest, RacingThreadsGetOneInstance) {
  std::atomic<bool> go{false};
  std::vector<Slow*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = Slow::GetInstance();
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(1, g_constructions.load());
  for (Slow* p : seen) EXPECT_EQ(seen[0], p);
}

TEST(SingletonTest, ManagerDeletesDefaultSingletonsButNotLeakyOnes) {
  g_destructions = 0;
  Deletable* first;
  {
    AtExitManager manager;
    first = Singleton<Deletable>::get();
    Singleton<Leaked, LeakySingletonTraits<Leaked>>::get();
    EXPECT_EQ(first, Singleton<Deletable>::get());
  }
  EXPECT_EQ(1, g_destructions.load());
  // Built again after the deletion, and deleted again so that the next run starts without it.
  AtExitManager manager;
  EXPECT_NE(nullptr, Singleton<Deletable>::get());
}

}  // namespace
}  // namespace cr_base
