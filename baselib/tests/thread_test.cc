// Tests of Thread: start-up, running posted tasks on the thread, stopping, restarting.
#include "base/threading/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/lambda_closure.h"
#include "base/synchronization/waitable_event.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::TaskLog;

// Each test drives a worker from its own thread: it starts the worker, posts closures to its loop,
// and reads what they wrote only after an event or Stop has shown that they ran. The later tests
// cover a loop that quits before Stop is called, and the overridable hooks that run around the
// loop. The test thread's waits on events are bounded by this timeout, so a lost signal becomes a
// failure instead of a hang.
constexpr TimeDelta kTimeout = TimeDelta::FromSeconds(5);

TEST(ThreadTest, StartedThreadRunsPostedTasksOnItsOwnNamedThread) {
  Thread thread("ThreadTest.worker");
  EXPECT_EQ(nullptr, thread.message_loop());
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.Start());
  ASSERT_NE(nullptr, thread.message_loop());
  EXPECT_TRUE(thread.IsRunning());

  WaitableEvent done(true, false);
  PlatformThreadId ran_on = kInvalidThreadId;
  std::string name, loop_name;
  thread.message_loop()->PostTask(FROM_HERE, LambdaClosure([&] {
                                    ran_on = PlatformThread::CurrentId();
                                    name = PlatformThread::GetName();
                                    loop_name = MessageLoop::current()->thread_name();
                                    // Signal comes last because the test thread reads the captured
                                    // locals as soon as its wait ends.
                                    done.Signal();
                                  }));
  ASSERT_TRUE(done.TimedWait(kTimeout));
  EXPECT_EQ(thread.thread_id(), ran_on);
  EXPECT_NE(PlatformThread::CurrentId(), ran_on);
  EXPECT_EQ("ThreadTest.worker", name);
  EXPECT_EQ("ThreadTest.worker", loop_name);

  thread.Stop();
  EXPECT_EQ(nullptr, thread.message_loop());
  EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, StopRunsTheTasksAlreadyQueued) {
  Thread thread("ThreadTest.queue");
  ASSERT_TRUE(thread.Start());
  WaitableEvent release(true, false);
  TaskLog log;
  // The first task holds the loop until the others are queued behind it.
  thread.message_loop()->PostTask(FROM_HERE, LambdaClosure([&] {
                                    release.Wait();
                                    log.Add("first");
                                  }));
  for (const char* entry : {"second", "third"}) {
    // The entry pointer is captured by value, since the loop variable is gone by the time the held
    // task lets this one run.
    thread.message_loop()->PostTask(FROM_HERE, LambdaClosure([&log, entry] { log.Add(entry); }));
  }
  release.Signal();
  // The log is read right after this returns, so Stop has to let the queue drain first: quitting
  // at once would lose the second and third entries.
  thread.Stop();
  EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), log.entries());
}

TEST(ThreadTest, StopIsHarmlessWhenNeverStartedOrRepeated) {
  Thread never_started("ThreadTest.never");
  never_started.Stop();
  EXPECT_FALSE(never_started.IsRunning());

  Thread thread("ThreadTest.twice");
  ASSERT_TRUE(thread.Start());
  thread.Stop();
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, StoppedThreadStartsAgainWithANewLoop) {
  Thread thread("ThreadTest.restart");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(thread.Start());
    // Each round needs its own event: this one is manual-reset, so one shared by both rounds would
    // still be signaled in the second and prove nothing.
    WaitableEvent done(true, false);
    thread.message_loop_proxy()->PostTask(FROM_HERE, LambdaClosure([&done] { done.Signal(); }));
    ASSERT_TRUE(done.TimedWait(kTimeout));
    thread.Stop();
  }
}

// Signals when the loop it watches is being destroyed.
class LoopDestructionSignal : public MessageLoop::DestructionObserver {
 public:
  // Runs on the worker while its loop is going away; the test thread is meanwhile blocked in
  // WaitForDestruction.
  void WillDestroyCurrentMessageLoop() override { destroyed_.Signal(); }
  bool WaitForDestruction() { return destroyed_.TimedWait(kTimeout); }

 private:
  WaitableEvent destroyed_{true, false};
};

TEST(ThreadTest, StopAfterTheLoopQuitByItselfDoesNotTouchTheDeadLoop) {
  Thread thread("ThreadTest.selfquit");
  ASSERT_TRUE(thread.Start());
  scoped_refptr<MessageLoopProxy> proxy = thread.message_loop_proxy();
  LoopDestructionSignal signal;
  // The observer is added from inside a task because current() names the loop of the calling
  // thread, and here that must be the worker's.
  proxy->PostTask(FROM_HERE, LambdaClosure([&signal] {
                    MessageLoop::current()->AddDestructionObserver(&signal);
                  }));
  // The loop quits once it is idle, so nothing more may be posted until it is gone.
  proxy->PostTask(FROM_HERE, MessageLoop::QuitClosure());
  ASSERT_TRUE(signal.WaitForDestruction());
  // The proxy lets go of the loop just after its destruction observers ran; once it has, it
  // refuses posts and Stop has nothing to post to.
  while (proxy->PostTask(FROM_HERE, LambdaClosure([] {}))) PlatformThread::Sleep(1);
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

class HookedThread : public Thread {
 public:
  explicit HookedThread(TaskLog* log) : Thread("ThreadTest.hooks"), log_(log) {}
  // Stop has to be called here and not left to the base destructor: by then the derived part is
  // gone, so CleanUp would no longer reach this class's override.
  ~HookedThread() override { Stop(); }

 protected:
  void Init() override { log_->Add(MessageLoop::current() ? "init with loop" : "init"); }
  void Run(MessageLoop* message_loop) override {
    log_->Add("run");
    // The base version is what runs the loop; the override only adds its entry before it.
    Thread::Run(message_loop);
  }
  void CleanUp() override { log_->Add(MessageLoop::current() ? "cleanup with loop" : "cleanup"); }

 private:
  TaskLog* log_;
};

TEST(ThreadTest, InitRunAndCleanUpRunOnTheThreadAroundTheLoop) {
  TaskLog log;
  {
    // The log is declared outside this block so that it outlives the thread. Leaving the block
    // runs the destructor's Stop, so the cleanup entry is present when the log is compared.
    HookedThread thread(&log);
    Thread::Options options;
    options.message_loop_type = MessageLoop::TYPE_IO;
    ASSERT_TRUE(thread.StartWithOptions(options));
    EXPECT_EQ(MessageLoop::TYPE_IO, thread.message_loop()->type());
  }
  EXPECT_EQ((std::vector<std::string>{"init with loop", "run", "cleanup with loop"}),
            log.entries());
}

}  // namespace
}  // namespace cr_base
