// Tests of SimpleThread, DelegateSimpleThread and DelegateSimpleThreadPool.
#include "base/threading/simple_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace cr_base {
namespace {

// Writes through a borrowed pointer without synchronization, so the target must outlive the thread
// and be read only after the join.
class SetIntRunner : public DelegateSimpleThread::Delegate {
 public:
  SetIntRunner(int* target, int value) : target_(target), value_(value) {}
  void Run() override { *target_ = value_; }

 private:
  int* target_;
  int value_;
};

// Several pool threads may run this one object at once, hence the atomic count.
class AtomicIncrementer : public DelegateSimpleThread::Delegate {
 public:
  void Run() override { ++count; }
  std::atomic<int> count{0};
};

class NameRecorder : public SimpleThread {
 public:
  NameRecorder() : SimpleThread("Pool.") {}
  void Run() override { seen_name = PlatformThread::GetName(); }
  std::string seen_name;
};

TEST(SimpleThreadTest, NameIsThePrefixASlashAndTheThreadId) {
  NameRecorder thread;
  // Before the start there is no thread id, so the name is just the prefix.
  EXPECT_EQ("Pool.", thread.name());
  EXPECT_FALSE(thread.HasBeenStarted());
  thread.Start();
  EXPECT_TRUE(thread.HasBeenStarted());
  // With thread id 1234 the name becomes Pool./1234.
  EXPECT_EQ("Pool./" + std::to_string(thread.tid()), thread.name());
  thread.Join();
  EXPECT_TRUE(thread.HasBeenJoined());
  // seen_name is written on the thread, so it is read only after Join.
  EXPECT_EQ(thread.name(), thread.seen_name);
  EXPECT_EQ("Pool.", thread.name_prefix());
}

TEST(SimpleThreadTest, JoiningANeverStartedThreadOrJoiningTwiceIsHarmless) {
  NameRecorder thread;
  thread.Join();
  // Joining before the start does nothing and does not count as a join, so the thread can still be
  // started.
  EXPECT_FALSE(thread.HasBeenJoined());
  thread.Start();
  thread.Join();
  thread.Join();
  EXPECT_TRUE(thread.HasBeenJoined());
}

TEST(SimpleThreadTest, DelegateThreadRunsItsDelegateOnce) {
  int value = 0;
  SetIntRunner runner(&value, 7);
  DelegateSimpleThread thread(&runner, "int_setter");
  thread.Start();
  thread.Join();
  EXPECT_EQ(7, value);
  value = 0;
  // Called directly on the test's thread.
  thread.Run();  // The delegate was forgotten after its run.
  EXPECT_EQ(0, value);
}

TEST(SimpleThreadTest, PoolRunsRepeatedWorkAndJoinsEveryThread) {
  AtomicIncrementer work;
  DelegateSimpleThreadPool pool("pool_test", 3);
  pool.Start();
  pool.AddWork(&work, 5);
  // A repeat count of zero adds no runs, so the total stays 5.
  pool.AddWork(&work, 0);
  // Returns only when the queued work is done, which makes the count final.
  pool.JoinAll();
  EXPECT_EQ(5, work.count.load());
}

TEST(SimpleThreadTest, PoolTakesWorkQueuedBeforeItStarts) {
  AtomicIncrementer work;
  DelegateSimpleThreadPool pool("early", 2);
  pool.AddWork(&work, 10);
  pool.Start();
  // The repeat count defaults to one: 10 + 1 = 11.
  pool.AddWork(&work);
  pool.JoinAll();
  EXPECT_EQ(11, work.count.load());
}

}  // namespace
}  // namespace cr_base
