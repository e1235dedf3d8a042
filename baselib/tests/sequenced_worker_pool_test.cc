// Tests of SequencedWorkerPool: worker limits and names, sequences, shutdown, destruction.
#include "base/threading/sequenced_worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::LifetimeProbe;
using test::TaskLog;

// Bounds each wait that could otherwise hang a failing test.
constexpr TimeDelta kTimeout = TimeDelta::FromSeconds(5);

// Counts tasks running at once and remembers the most seen.
class ConcurrencyMeter {
 public:
  // The condition variable is tied to lock_, which is declared before it and so is already
  // constructed here.
  ConcurrencyMeter() : changed_(&lock_) {}

  void Enter() {
    AutoLock lock(lock_);
    ++running_;
    // Updated under the same lock as the count, so no peak between two tasks can be missed.
    if (running_ > max_running_) max_running_ = running_;
    changed_.Broadcast();
  }
  // No broadcast is needed: waiters look for a count that has grown, and this one shrinks.
  void Leave() {
    AutoLock lock(lock_);
    --running_;
  }
  // False when `count` tasks were not running together before the timeout.
  bool WaitForRunning(int count) {
    AutoLock lock(lock_);
    // The deadline is fixed once. An early wakeup then waits only for the time left, not for a
    // whole new timeout.
    const TimeTicks deadline = TimeTicks::Now() + kTimeout;
    while (running_ < count) {
      const TimeDelta left = deadline - TimeTicks::Now();
      if (left <= TimeDelta()) return false;
      // Releases lock_ while waiting, which lets Enter change the count; the loop then checks the
      // count again.
      changed_.TimedWait(left);
    }
    return true;
  }
  int max_running() {
    AutoLock lock(lock_);
    return max_running_;
  }

 private:
  Lock lock_;
  ConditionVariable changed_;
  int running_ = 0;
  int max_running_ = 0;
};

// Records where the pool was destroyed, and quits the loop running there.
class DestructionObserver : public SequencedWorkerPool::TestingObserver {
 public:
  explicit DestructionObserver(WaitableEvent* on_wait_for_shutdown = nullptr)
      : on_wait_for_shutdown_(on_wait_for_shutdown) {}

  void OnHasWork() override {}
  // Called from within Shutdown. A test can hold a worker on this event to be sure that shutdown
  // has begun before the worker goes on.
  void WillWaitForShutdown() override {
    if (on_wait_for_shutdown_) on_wait_for_shutdown_->Signal();
  }
  // The thread id is stored before the event is signaled, so whoever sees the event set also reads
  // the right id. The loop is optional, because a pool may die on a thread that has none.
  void OnDestruct() override {
    destroyed_on = PlatformThread::CurrentId();
    MessageLoop* loop = MessageLoop::current();
    if (loop != nullptr && loop->is_running()) loop->Quit();
    destroyed.Signal();
  }

  std::atomic<PlatformThreadId> destroyed_on{kInvalidThreadId};
  // Manual reset: once set it stays set, so it can be checked repeatedly.
  WaitableEvent destroyed{true, false};

 private:
  WaitableEvent* on_wait_for_shutdown_;
};

// Lets go of the test's reference to a pool made on this thread's loop, and returns once the pool
// is gone: deleted here, or by the loop when a worker let go of it last. A test that ended first
// would leave that deletion to a loop already destroyed, and the pool would leak.
void ReleaseAndAwaitDestruction(scoped_refptr<SequencedWorkerPool>* pool,
                                DestructionObserver& observer) {
  *pool = nullptr;
  // Already deleted by the line above. Running the loop now would only sit out the timeout, as the
  // quit from OnDestruct has passed.
  if (observer.destroyed.IsSignaled()) return;
  // Ends the run after five seconds if the pool is never destroyed; the check below then fails
  // instead of the test hanging.
  MessageLoop::current()->PostDelayedTask(FROM_HERE, MessageLoop::QuitClosure(), kTimeout);
  MessageLoop::current()->Run();
  EXPECT_TRUE(observer.destroyed.IsSignaled());
}

TEST(SequencedWorkerPoolTest, AtMostTheMaximumOfWorkersRunTheTasks) {
  constexpr int kTasks = 10;
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(3, "SkiaMultiThreadRenderPool."));
  ConcurrencyMeter meter;
  // Holds every started task, so that tasks pile up and the pool has to add workers.
  WaitableEvent release(true, false);
  TaskLog names;
  std::atomic<int> ran{0};
  for (int i = 0; i < kTasks; ++i) {
    ASSERT_TRUE(pool->PostTask(FROM_HERE, LambdaClosure([&] {
                                 meter.Enter();
                                 names.Add(PlatformThread::GetName());
                                 release.Wait();
                                 meter.Leave();
                                 ++ran;
                               })));
  }
  // Workers are added while all existing ones are busy, up to three.
  ASSERT_TRUE(meter.WaitForRunning(3));
  // Manual reset, so one signal frees the three held tasks and lets the seven still queued pass
  // straight through.
  release.Signal();
  pool->FlushForTesting();
  pool->Shutdown();

  EXPECT_EQ(kTasks, ran);
  // Exactly three: the wait above proves that three ran together, and a fourth at any time would
  // have raised the maximum.
  EXPECT_EQ(3, meter.max_running());
  const std::vector<std::string> all = names.entries();
  const std::set<std::string> distinct(all.begin(), all.end());
  // Ten entries were logged, one for each task, but they come from three threads only.
  EXPECT_EQ(3u, distinct.size());
  for (const std::string& name : distinct) {
    // The part after the slash is a thread id that cannot be predicted, so only the part before it
    // is compared.
    const std::string::size_type slash = name.find('/');
    ASSERT_NE(std::string::npos, slash) << name;
    const std::string prefix = name.substr(0, slash);
    EXPECT_TRUE(prefix == "SkiaMultiThreadRenderPool.Worker1" ||
                prefix == "SkiaMultiThreadRenderPool.Worker2" ||
                prefix == "SkiaMultiThreadRenderPool.Worker3")
        << name;
  }
}

TEST(SequencedWorkerPoolTest, FirstWorkerIsNamedByPrefixNumberAndThreadId) {
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(3, "SkiaMultiThreadRenderPool."));
  std::string name;
  PlatformThreadId tid = kInvalidThreadId;
  pool->PostTask(FROM_HERE, LambdaClosure([&] {
                   name = PlatformThread::GetName();
                   tid = PlatformThread::CurrentId();
                 }));
  // The task writes plain locals, so they are read only after the flush has waited for it.
  pool->FlushForTesting();
  pool->Shutdown();
  // With thread id 1234 the name would be SkiaMultiThreadRenderPool.Worker1/1234.
  EXPECT_EQ(StringPrintf("SkiaMultiThreadRenderPool.Worker1/%d", tid), name);
}

TEST(SequencedWorkerPoolTest, TasksOfOneTokenNeverOverlapAndKeepTheirOrder) {
  constexpr int kTasksPerToken = 20;
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(4, "SequenceTest."));
  const SequencedWorkerPool::SequenceToken tokens[] = {pool->GetSequenceToken(),
                                                       pool->GetSequenceToken()};
  // One counter for each token. A task that finds its counter at 1 after adding itself is alone in
  // its sequence; 2 would mean an overlap.
  std::atomic<int> in_sequence[2] = {0, 0};
  std::atomic<bool> overlapped{false};
  std::vector<int> order[2];
  for (int i = 0; i < kTasksPerToken; ++i) {
    for (int s = 0; s < 2; ++s) {
      // The loop variables are captured by value, since the task runs after they have changed.
      pool->PostSequencedWorkerTask(
          tokens[s], FROM_HERE, LambdaClosure([&, s, i] {
            if (++in_sequence[s] != 1) overlapped = true;
            EXPECT_TRUE(pool->IsRunningSequenceOnCurrentThread(tokens[s]));
            // With two tokens, 1 - s is the other one: 0 gives 1 and 1 gives 0.
            EXPECT_FALSE(pool->IsRunningSequenceOnCurrentThread(tokens[1 - s]));
            // No lock guards this vector: it relies on the tasks of one token never running
            // together.
            order[s].push_back(i);
            // Gives up the processor while the counter is raised, which makes an overlap more
            // likely to show.
            PlatformThread::YieldCurrentThread();
            --in_sequence[s];
          }));
      // Unsequenced work keeps other workers busy and idle in turn.
      pool->PostWorkerTask(FROM_HERE, LambdaClosure([] { PlatformThread::YieldCurrentThread(); }));
    }
  }
  pool->FlushForTesting();
  pool->Shutdown();
  EXPECT_FALSE(overlapped);
  for (int s = 0; s < 2; ++s) {
    // The size is asserted first because the loop below indexes up to it.
    ASSERT_EQ(static_cast<size_t>(kTasksPerToken), order[s].size());
    for (int i = 0; i < kTasksPerToken; ++i) EXPECT_EQ(i, order[s][i]);
  }
}

TEST(SequencedWorkerPoolTest, NamedTokensAreSharedByName) {
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(2, "NamedTest."));
  EXPECT_TRUE(pool->GetNamedSequenceToken("a").Equals(pool->GetNamedSequenceToken("a")));
  EXPECT_FALSE(pool->GetNamedSequenceToken("a").Equals(pool->GetNamedSequenceToken("b")));
  // Unnamed tokens are new on each call, so two of them never match.
  EXPECT_FALSE(pool->GetSequenceToken().Equals(pool->GetSequenceToken()));

  std::atomic<bool> in_named_sequence{false};
  // Posting by name and looking the name up inside the task must lead to the same sequence.
  pool->PostNamedSequencedWorkerTask("a", FROM_HERE, LambdaClosure([&] {
                                       in_named_sequence = pool->IsRunningSequenceOnCurrentThread(
                                           pool->GetNamedSequenceToken("a"));
                                     }));
  pool->FlushForTesting();
  pool->Shutdown();
  EXPECT_TRUE(in_named_sequence);
}

TEST(SequencedWorkerPoolTest, RunsTasksOnCurrentThreadOnlyOnWorkers) {
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(2, "RunsTest."));
  scoped_refptr<SequencedTaskRunner> sequenced =
      pool->GetSequencedTaskRunner(pool->GetSequenceToken());
  // Each flag starts as the opposite of what is expected, so a task that never ran fails the test
  // too.
  std::atomic<bool> pool_inside{false}, sequenced_inside{false}, sequenced_in_plain_task{true};
  sequenced->PostTask(FROM_HERE, LambdaClosure([&] {
                        pool_inside = pool->RunsTasksOnCurrentThread();
                        sequenced_inside = sequenced->RunsTasksOnCurrentThread();
                      }));
  pool->PostTask(FROM_HERE, LambdaClosure([&] {
                   sequenced_in_plain_task = sequenced->RunsTasksOnCurrentThread();
                 }));
  pool->FlushForTesting();
  // The test's own thread is not a worker, even while the pool is alive.
  EXPECT_FALSE(pool->RunsTasksOnCurrentThread());
  EXPECT_TRUE(pool_inside);
  EXPECT_TRUE(sequenced_inside);
  EXPECT_FALSE(sequenced_in_plain_task);
  pool->Shutdown();
}

TEST(SequencedWorkerPoolTest, ShutdownRunsBlockingTasksAndDropsTheOthers) {
  WaitableEvent shutdown_waits(true, false);
  DestructionObserver observer(&shutdown_waits);
  // A single worker, so everything posted after the first task stays queued behind it.
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(1, "ShutdownTest.", &observer));
  TaskLog log;
  // The only worker is held until Shutdown has begun to wait.
  pool->PostTask(FROM_HERE, LambdaClosure([&] {
                   // Shutdown signals this through the observer. Until then the worker is stuck
                   // here, and the three tasks below are still waiting when their shutdown
                   // behavior is applied.
                   shutdown_waits.Wait();
                   log.Add("running when shutdown came");
                 }));
  std::atomic<bool> continue_freed{false}, skip_freed{false}, late_freed{false};
  scoped_refptr<LifetimeProbe> continue_probe(new LifetimeProbe(&continue_freed));
  scoped_refptr<LifetimeProbe> skip_probe(new LifetimeProbe(&skip_freed));
  pool->PostWorkerTaskWithShutdownBehavior(
      FROM_HERE, LambdaClosure([&log, continue_probe] { log.Add("continue"); }),
      SequencedWorkerPool::CONTINUE_ON_SHUTDOWN);
  pool->GetTaskRunnerWithShutdownBehavior(SequencedWorkerPool::SKIP_ON_SHUTDOWN)
      ->PostTask(FROM_HERE, LambdaClosure([&log, skip_probe] { log.Add("skip"); }));
  pool->PostWorkerTask(FROM_HERE, LambdaClosure([&log] { log.Add("block"); }));
  // Leaves the queued closures with the only references. If the test kept its own, the probes
  // would live on whatever the pool did with the tasks.
  continue_probe = nullptr;
  skip_probe = nullptr;

  pool->Shutdown();
  // The default behavior blocks shutdown, so the held task and the last one run, in order, while
  // the two between them are passed over.
  EXPECT_EQ((std::vector<std::string>{"running when shutdown came", "block"}), log.entries());

  {
    // The inner block ends the test's own reference, so late_freed shows whether the refused post
    // kept the closure.
    scoped_refptr<LifetimeProbe> late(new LifetimeProbe(&late_freed));
    EXPECT_FALSE(pool->PostTask(FROM_HERE, LambdaClosure([&log, late] { log.Add("late"); })));
  }
  EXPECT_TRUE(late_freed);
  // The test holds the last reference, so the pool is deleted within this assignment.
  pool = nullptr;
  EXPECT_TRUE(observer.destroyed.IsSignaled());
  // Dropped tasks are released, never run.
  EXPECT_TRUE(continue_freed);
  EXPECT_TRUE(skip_freed);
  // Counted again after the deletion, to show that destroying the pool ran nothing more.
  EXPECT_EQ(2u, log.entries().size());
}

TEST(SequencedWorkerPoolTest, PoolOfAThreadWithoutLoopShutsDownAndDiesThere) {
  // The case depends on this thread having no loop, so a loop left behind by another test would
  // make it meaningless.
  ASSERT_EQ(nullptr, MessageLoop::current());
  DestructionObserver observer;
  scoped_refptr<SequencedWorkerPool> pool(
      new SequencedWorkerPool(3, "SkiaMultiThreadRenderPool.", &observer));
  std::atomic<int> ran{0};
  for (int i = 0; i < 12; ++i) pool->PostTask(FROM_HERE, LambdaClosure([&ran] { ++ran; }));
  // No flush is needed: tasks posted with the default behavior are finished before Shutdown
  // returns.
  pool->Shutdown();
  EXPECT_EQ(12, ran);
  pool = nullptr;
  // Asserted first, since the thread id is recorded only on destruction.
  ASSERT_TRUE(observer.destroyed.IsSignaled());
  EXPECT_EQ(PlatformThread::CurrentId(), observer.destroyed_on);
}

TEST(SequencedWorkerPoolTest, LastReleaseOnAWorkerDeletesThePoolOnItsLoop) {
  // Made before the pool, which is to be deleted through it.
  MessageLoop loop;
  DestructionObserver observer;
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(1, "ReleaseTest.", &observer));
  WaitableEvent started(true, false), release(true, false);
  // The task keeps a reference that goes on the worker after our own reference is gone.
  pool->PostWorkerTaskWithShutdownBehavior(FROM_HERE, LambdaClosure([pool, &started, &release] {
                                             started.Signal();
                                             release.Wait();
                                           }),
                                           SequencedWorkerPool::CONTINUE_ON_SHUTDOWN);
  // Started, so that shutdown does not drop it.
  ASSERT_TRUE(started.TimedWait(kTimeout));
  // Returns while the task is still held, because CONTINUE_ON_SHUTDOWN is not waited for. A
  // blocking task would hang here, as release is signaled only further down.
  pool->Shutdown();
  pool = nullptr;
  // The closure's copy of the pointer still keeps the pool alive.
  EXPECT_FALSE(observer.destroyed.IsSignaled());
  release.Signal();
  loop.Run();  // Quit by the pool's destruction.
  // The last reference went on the worker, yet the deletion ran on this thread.
  EXPECT_EQ(PlatformThread::CurrentId(), observer.destroyed_on);
}

TEST(SequencedWorkerPoolTest, PostTaskAndReplyComesBackToTheLoop) {
  MessageLoop loop;
  DestructionObserver observer;
  scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(2, "ReplyTest.", &observer));
  std::atomic<bool> task_on_worker{false};
  // A plain bool is enough, as the reply runs on this thread; the flag set on the worker is
  // atomic.
  bool reply_on_loop = false;
  pool->PostTaskAndReply(FROM_HERE,
                         LambdaClosure([&] { task_on_worker = pool->RunsTasksOnCurrentThread(); }),
                         LambdaClosure([&] {
                           reply_on_loop = MessageLoop::current() == &loop;
                           // Without this the Run below would not return.
                           MessageLoop::current()->Quit();
                         }));
  loop.Run();
  pool->Shutdown();
  EXPECT_TRUE(task_on_worker);
  EXPECT_TRUE(reply_on_loop);
  // The reply can arrive while a worker still holds a reference, so the pool may outlive ours for
  // a moment.
  ReleaseAndAwaitDestruction(&pool, observer);
}

}  // namespace
}  // namespace cr_base
