// Tests of MessageLoop: posting order, delayed tasks, quitting, nesting, observers, destruction.
#include "base/message_loop/message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/lambda_closure.h"
#include "base/message_loop/message_pump_default.h"
#include "base/synchronization/waitable_event.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::LifetimeProbe;
using test::ScopedMockTicks;
using test::TaskLog;

// The entry is copied into the closure but the log is kept by pointer, so the log must live until
// the task has run.
Closure LogTask(TaskLog* log, const std::string& entry) {
  return LambdaClosure([log, entry] { log->Add(entry); });
}

// The loop is looked up when the task runs, not when the closure is made. So the closure can be
// made on a thread that has no loop, as the third poster of the next test does.
Closure LogAndQuit(TaskLog* log, const std::string& entry) {
  return LambdaClosure([log, entry] {
    log->Add(entry);
    MessageLoop::current()->Quit();
  });
}

TEST(MessageLoopTest, TasksFromSeveralThreadsRunInPostingOrder) {
  MessageLoop loop;
  TaskLog log;
  // Each thread posts its task only after the previous thread has posted.
  WaitableEvent a_posted(true, false), b_posted(true, false);
  std::thread a([&] {
    loop.PostTask(FROM_HERE, LogTask(&log, "A"));
    a_posted.Signal();
  });
  std::thread b([&] {
    a_posted.Wait();
    loop.PostTask(FROM_HERE, LogTask(&log, "B"));
    b_posted.Signal();
  });
  std::thread c([&] {
    b_posted.Wait();
    loop.PostTask(FROM_HERE, LogAndQuit(&log, "C"));
  });
  // All three posts are queued before Run starts, so the logged order is the order of the queue
  // and owes nothing to the loop's own timing.
  a.join();
  b.join();
  c.join();
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), log.entries());
}

TEST(MessageLoopTest, ConcurrentPostersKeepTheirOwnOrderAndWakeTheLoop) {
  constexpr int kThreads = 4;
  constexpr int kTasksPerThread = 200;
  MessageLoop loop;
  // One list per poster. The lists are written only by tasks, which all run on the loop's thread,
  // and read after Run has returned, so they need no lock.
  std::vector<std::vector<int>> seen(kThreads);
  // Starts at 4 * 200 = 800; the task that brings it to 0 is the last one and quits the loop.
  std::atomic<int> remaining{kThreads * kTasksPerThread};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because it changes while the threads are already running; the
    // rest is shared by reference.
    posters.emplace_back([&, t] {
      for (int i = 0; i < kTasksPerThread; ++i) {
        // Both indexes are copied into the task, which may run long after the poster has moved on
        // to its next number.
        loop.PostTask(FROM_HERE, LambdaClosure([&, t, i] {
                        seen[t].push_back(i);
                        if (--remaining == 0) MessageLoop::current()->Quit();
                      }));
      }
    });
  }
  // The loop sleeps and is woken while the posters are still running.
  loop.Run();
  for (auto& poster : posters) poster.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(static_cast<size_t>(kTasksPerThread), seen[t].size());
    // Only the order within one poster is checked, 0 to 199. How the four posters interleave
    // depends on the scheduler.
    for (int i = 0; i < kTasksPerThread; ++i) EXPECT_EQ(i, seen[t][i]);
  }
}

TEST(MessageLoopTest, DelayedTasksRunByDueTimeAndInPostingOrderForEqualTimes) {
  // With the clock under the test's control, the three 10 ms tasks get exactly the same due time,
  // so only the posting order can tell them apart.
  ScopedMockTicks ticks;
  MessageLoop loop;
  TaskLog log;
  loop.PostDelayedTask(FROM_HERE, LogTask(&log, "10ms first"), 10);
  // The integer overload counts in milliseconds, so this TimeDelta gives the same due time as the
  // plain 10 in the posts around it.
  loop.PostDelayedTask(FROM_HERE, LogTask(&log, "10ms second"), TimeDelta::FromMilliseconds(10));
  loop.PostDelayedTask(FROM_HERE, LogTask(&log, "5ms"), 5);
  loop.PostDelayedTask(FROM_HERE, LogAndQuit(&log, "15ms"), 15);
  loop.PostDelayedTask(FROM_HERE, LogTask(&log, "10ms third"), 10);
  // Immediate work runs first; it makes every delayed task due at once.
  loop.PostTask(FROM_HERE, LambdaClosure([&log] {
                  log.Add("immediate");
                  // Moves past the latest due time, 15 ms, without any real waiting. From here the
                  // tasks must come out sorted: 5, then the three at 10 as posted, then 15, which
                  // quits.
                  ScopedMockTicks::Advance(20);
                }));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"immediate", "5ms", "10ms first", "10ms second", "10ms third",
                                      "15ms"}),
            log.entries());
}

TEST(MessageLoopTest, DelayedTaskWaitsForItsTimeWhileLaterImmediateTasksRun) {
  MessageLoop loop;
  TaskLog log;
  // Read before the task is posted, so the measured span cannot come out shorter than the delay
  // because of this line.
  const TimeTicks posted = TimeTicks::Now();
  TimeTicks ran;
  loop.PostDelayedTask(FROM_HERE, LambdaClosure([&] {
                         ran = TimeTicks::Now();
                         log.Add("delayed");
                         MessageLoop::current()->Quit();
                       }),
                       10);
  loop.PostTask(FROM_HERE, LogTask(&log, "immediate"));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"immediate", "delayed"}), log.entries());
  // Only the lower bound is checked: a busy machine may run the task later, but it must not run
  // early.
  EXPECT_GE((ran - posted).InMilliseconds(), 10);
}

TEST(MessageLoopTest, QuitRunsTheQueuedTasksFirstButQuitNowLeavesThem) {
  MessageLoop loop;
  TaskLog log;
  // Quit lets the loop finish the immediate work it has. The second task is already queued when
  // this one runs, so it still runs before Run returns.
  loop.PostTask(FROM_HERE, LogAndQuit(&log, "quit"));
  loop.PostTask(FROM_HERE, LogTask(&log, "behind quit"));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"quit", "behind quit"}), log.entries());

  TaskLog now_log;
  // QuitNow ends the run as soon as this task returns, whatever is still queued behind it.
  loop.PostTask(FROM_HERE, LambdaClosure([&now_log] {
                  now_log.Add("quit now");
                  MessageLoop::current()->QuitNow();
                }));
  loop.PostTask(FROM_HERE, LogTask(&now_log, "behind quit now"));
  // The same loop is run a second time: having quit once does not stop it from being used again.
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"quit now"}), now_log.entries());
  // The task left behind is still queued.
  loop.RunAllPending();
  EXPECT_EQ((std::vector<std::string>{"quit now", "behind quit now"}), now_log.entries());
}

TEST(MessageLoopTest, QuitClosureQuitsTheCurrentLoop) {
  MessageLoop loop;
  TaskLog log;
  loop.PostTask(FROM_HERE, LogTask(&log, "before"));
  // The closure is an ordinary task here, so it takes its turn in the queue and the task posted
  // before it runs first.
  loop.PostTask(FROM_HERE, MessageLoop::QuitClosure());
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"before"}), log.entries());
  EXPECT_FALSE(loop.is_running());
}

TEST(MessageLoopTest, NonNestableTaskWaitsForTheNestedRunToEnd) {
  MessageLoop loop;
  TaskLog log;
  loop.PostTask(FROM_HERE, LambdaClosure([&] {
                  MessageLoop* current = MessageLoop::current();
                  // First in the queue, yet the nested run must pass over it. It is logged last,
                  // and its quit is the one that ends the outer Run.
                  current->PostNonNestableTask(FROM_HERE, LogAndQuit(&log, "non-nestable"));
                  current->PostTask(
                      FROM_HERE, LambdaClosure([&] {
                        log.Add(MessageLoop::current()->IsNested() ? "nested" : "outer");
                        // Ends the innermost run only. The outer task then continues after its
                        // nested Run, and the outer loop goes on to the task that was held back.
                        MessageLoop::current()->Quit();
                      }));
                  // Nesting is off while a task runs. Without this line the nested Run could not
                  // reach the task that quits it.
                  current->SetNestableTasksAllowed(true);
                  current->Run();
                  log.Add("nested run returned");
                }));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"nested", "nested run returned", "non-nestable"}),
            log.entries());
}

TEST(MessageLoopTest, NestedTasksWaitUntilTheRunningTaskAllowsThem) {
  MessageLoop loop;
  TaskLog log;
  loop.PostTask(FROM_HERE, LambdaClosure([&] {
                  MessageLoop* current = MessageLoop::current();
                  // The loop turns nesting off around each task, so a task that wants a nested run
                  // has to ask for it.
                  EXPECT_FALSE(current->NestableTasksAllowed());
                  current->PostTask(FROM_HERE, LogTask(&log, "inner"));
                  // Nothing runs inside the task until it allows nested tasks.
                  current->RunAllPending();
                  log.Add("after blocked run");
                  current->SetNestableTasksAllowed(true);
                  // The same call as before with only the permission changed, so the flag alone
                  // accounts for the inner task running now.
                  current->RunAllPending();
                  log.Add("after allowed run");
                  // Posted after both nested runs, so neither of them can consume it and it is the
                  // outer Run that quits.
                  current->PostTask(FROM_HERE, MessageLoop::QuitClosure());
                }));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"after blocked run", "inner", "after allowed run"}),
            log.entries());
}

TEST(MessageLoopTest, RunAllPendingRunsDueWorkOnly) {
  MessageLoop loop;
  TaskLog log;
  loop.PostTask(FROM_HERE, LogTask(&log, "due"));
  // The delay is 1000 ms. RunAllPending does not wait for it, so the task is still queued when the
  // test ends and is destroyed with the loop.
  loop.PostDelayedTask(FROM_HERE, LogTask(&log, "in a second"), 1000);
  loop.RunAllPending();
  EXPECT_EQ((std::vector<std::string>{"due"}), log.entries());
}

TEST(MessageLoopTest, DestructionDeletesQueuedTasksAndTellsObserversOnce) {
  struct CountingObserver : MessageLoop::DestructionObserver {
    void WillDestroyCurrentMessageLoop() override {
      ++calls;
      // Recorded during the call, because afterwards the loop is gone. Observers may rely on the
      // loop still being the current one at this point.
      loop_was_current = MessageLoop::current() != nullptr;
    }
    int calls = 0;
    bool loop_was_current = false;
  };
  std::atomic<bool> immediate_freed{false}, delayed_freed{false}, deferred_freed{false};
  bool ran = false;
  // Must outlive the loop, whose destructor calls it, so it is declared outside the block.
  CountingObserver observer;
  {
    MessageLoop loop;
    loop.AddDestructionObserver(&observer);
    // The three local references are declared after the loop and so are released before its
    // destructor runs. The queued closures then hold the last ones, and a flag is set only if the
    // loop destroys that closure.
    scoped_refptr<LifetimeProbe> immediate(new LifetimeProbe(&immediate_freed));
    scoped_refptr<LifetimeProbe> delayed(new LifetimeProbe(&delayed_freed));
    scoped_refptr<LifetimeProbe> deferred(new LifetimeProbe(&deferred_freed));
    loop.PostTask(FROM_HERE, LambdaClosure([immediate, &ran] { ran = true; }));
    // The three tasks differ in how they are posted: immediate, delayed by 5 s and non-nestable.
    // Each kind has to be released although the loop never ran.
    loop.PostDelayedTask(FROM_HERE, LambdaClosure([delayed, &ran] { ran = true; }), 5000);
    loop.PostNonNestableTask(FROM_HERE, LambdaClosure([deferred, &ran] { ran = true; }));
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(immediate_freed);
  EXPECT_TRUE(delayed_freed);
  EXPECT_TRUE(deferred_freed);
  EXPECT_EQ(1, observer.calls);
  EXPECT_TRUE(observer.loop_was_current);
  EXPECT_EQ(nullptr, MessageLoop::current());
}

TEST(MessageLoopTest, TaskObserversAreToldAroundEachTask) {
  // Writes to the same log as the tasks, so the entries show where the calls fall relative to the
  // task itself.
  struct RecordingObserver : MessageLoop::TaskObserver {
    explicit RecordingObserver(TaskLog* log) : log(log) {}
    void WillProcessTask(TimeTicks) override { log->Add("will"); }
    void DidProcessTask(TimeTicks) override { log->Add("did"); }
    TaskLog* log;
  };
  MessageLoop loop;
  TaskLog log;
  RecordingObserver observer(&log);
  loop.AddTaskObserver(&observer);
  loop.PostTask(FROM_HERE, LogTask(&log, "task"));
  loop.RunAllPending();
  // Removed before the second task is posted; that task's entry must then stand alone, with no
  // calls around it.
  loop.RemoveTaskObserver(&observer);
  loop.PostTask(FROM_HERE, LogTask(&log, "unobserved"));
  loop.RunAllPending();
  EXPECT_EQ((std::vector<std::string>{"will", "task", "did", "unobserved"}), log.entries());
}

// Reports its deletion through a flag of the caller, which has to outlive it. A plain bool is
// enough, as the object is made and deleted on one thread.
class Deletable {
 public:
  explicit Deletable(bool* deleted) : deleted_(deleted) {}
  ~Deletable() { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST(MessageLoopTest, DeleteSoonAndReleaseSoonActWhenTheLoopRuns) {
  std::atomic<bool> released{false};
  bool deleted = false;
  MessageLoop loop;
  loop.DeleteSoon(FROM_HERE, new Deletable(&deleted));
  LifetimeProbe* probe = new LifetimeProbe(&released);
  // This reference has no owner in the test: ReleaseSoon takes it over, and dropping it frees the
  // probe. Without it there would be nothing for the loop to release.
  probe->AddRef();
  loop.ReleaseSoon(FROM_HERE, probe);
  // Both calls only queue work, so nothing may happen to the objects before the loop runs.
  EXPECT_FALSE(deleted);
  EXPECT_FALSE(released);
  loop.RunAllPending();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(released);
}

// A global, since the factory is a plain function pointer and has no other place to keep a count.
int g_factory_pumps = 0;

MessagePump* CountingPumpFactory() {
  ++g_factory_pumps;
  return new MessagePumpDefault();
}

TEST(MessageLoopTest, UIPumpFactoryMakesThePumpsOfUILoopsOnly) {
  // The factory is set once per process, however often the test runs.
  static const bool installed = MessageLoop::InitMessagePumpForUIFactory(&CountingPumpFactory);
  EXPECT_TRUE(installed);
  // A second installation is refused, even with the same function.
  EXPECT_FALSE(MessageLoop::InitMessagePumpForUIFactory(&CountingPumpFactory));
  // Repeated runs in one process leave the count above zero, so the checks compare with this value
  // and not with 0 and 1.
  const int before = g_factory_pumps;
  { MessageLoop loop(MessageLoop::TYPE_DEFAULT); }
  EXPECT_EQ(before, g_factory_pumps);
  MessageLoop loop(MessageLoop::TYPE_UI);
  EXPECT_EQ(before + 1, g_factory_pumps);
  // The loop is also run, to show that the pump from the factory really drives it.
  loop.PostTask(FROM_HERE, MessageLoop::QuitClosure());
  loop.Run();
}

TEST(MessageLoopTest, ThreadNameIsKept) {
  MessageLoop loop;
  loop.set_thread_name("worker");
  EXPECT_EQ("worker", loop.thread_name());
  EXPECT_EQ(&loop, MessageLoop::current());
  EXPECT_EQ(MessageLoop::TYPE_DEFAULT, loop.type());
}

TEST(MessageLoopTest, ShortDelaysHoldTheHighResolutionTimerOnlyWhenEnabled) {
  ScopedMockTicks ticks;
  {
    MessageLoop loop;
    // The clock is mocked and the loop is never run, so this task stays queued; posting it is what
    // may turn the timer on.
    loop.PostDelayedTask(FROM_HERE, LambdaClosure([] {}), 20);
    EXPECT_FALSE(Time::IsHighResolutionTimerInUse());
  }
  // The setting belongs to the process, not to one loop, so it is switched off again at the end to
  // leave later tests as they were.
  Time::EnableHighResolutionTimer(true);
  {
    MessageLoop loop;
    loop.PostDelayedTask(FROM_HERE, LambdaClosure([] {}), 20);
    EXPECT_TRUE(Time::IsHighResolutionTimerInUse());
    // The timer is not held for good by one short delay: once 1001 ms have passed, it is expected
    // to be released by the time the next post returns.
    ScopedMockTicks::Advance(1001);
    loop.PostTask(FROM_HERE, LambdaClosure([] {}));
    EXPECT_FALSE(Time::IsHighResolutionTimerInUse());
  }
  Time::EnableHighResolutionTimer(false);
}

}  // namespace
}  // namespace cr_base
