// Tests of ObjectWatcher: events and processes reported on the origin loop, stopping, and the
// loop's or the watcher's death.
#include "base/win/object_watcher.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/files/scoped_file.h"
#include "base/threading/platform_thread.h"

namespace cr_base {
namespace win {
namespace {

// Counts the reports and keeps the last object and the reporting thread. It must outlive the watch
// it is given to, so the tests declare it before the scope that ends the watch.
class RecordingDelegate : public ObjectWatcher::Delegate {
 public:
  void OnObjectSignaled(WatchedObject object) override {
    ++calls;
    signaled = object;
    thread = PlatformThread::CurrentId();
    // Tests block in loop.Run() and rely on this Quit to return after the first report. The guard
    // skips a thread without a loop and a loop that is not running.
    if (MessageLoop* loop = MessageLoop::current(); loop && loop->is_running()) loop->Quit();
  }

  int calls = 0;
  WatchedObject signaled;
  // Starts invalid, so the thread comparison fails if no report came.
  PlatformThreadId thread = kInvalidThreadId;
};

TEST(ObjectWatcherTest, EventSignalledElsewhereIsReportedOnTheOriginLoop) {
  MessageLoop loop;
  WaitableEvent event(false, false);
  ObjectWatcher watcher;
  RecordingDelegate delegate;
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
  EXPECT_EQ(WatchedObject::ForEvent(&event), watcher.GetWatchedObject());

  // The signal is raised on another thread while this one runs the loop. The lambda holds the
  // event by reference, so the join must come before the event is destroyed.
  std::thread signaller([&event] { event.Signal(); });
  loop.Run();
  signaller.join();
  EXPECT_EQ(1, delegate.calls);
  EXPECT_EQ(&event, delegate.signaled.event());
  EXPECT_EQ(PlatformThread::CurrentId(), delegate.thread);
  // The watch ended before the delegate was told.
  EXPECT_TRUE(watcher.GetWatchedObject().is_null());
  // No watch is left to stop, hence false.
  EXPECT_FALSE(watcher.StopWatching());
}

TEST(ObjectWatcherTest, AlreadySignalledEventIsReportedOnTheNextTurn) {
  MessageLoop loop;
  WaitableEvent event(true, true);
  ObjectWatcher watcher;
  RecordingDelegate delegate;
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
  // StartWatching does not call the delegate itself, even for an event that is already signalled;
  // the report needs a turn of the loop.
  EXPECT_EQ(0, delegate.calls);
  loop.Run();
  EXPECT_EQ(1, delegate.calls);
}

TEST(ObjectWatcherTest, SecondWatchIsRefusedAndTheFirstKept) {
  MessageLoop loop;
  WaitableEvent first(true, false), second(true, false);
  ObjectWatcher watcher;
  RecordingDelegate delegate;
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&first), &delegate));
  // The refusal must leave the first watch intact, which the signal on the first event then
  // proves.
  EXPECT_FALSE(watcher.StartWatching(WatchedObject::ForEvent(&second), &delegate));
  EXPECT_EQ(&first, watcher.GetWatchedObject().event());
  first.Signal();
  loop.Run();
  EXPECT_EQ(&first, delegate.signaled.event());
}

TEST(ObjectWatcherTest, StoppedWatchReportsNothing) {
  MessageLoop loop;
  WaitableEvent event(true, false);
  ObjectWatcher watcher;
  RecordingDelegate delegate;
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
  EXPECT_TRUE(watcher.StopWatching());
  EXPECT_FALSE(watcher.StopWatching());
  // Signalled only after the stop, then the pending work is drained, so a leftover watch would
  // show up as a call.
  event.Signal();
  loop.RunAllPending();
  EXPECT_EQ(0, delegate.calls);
  // A stopped watcher can watch again.
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
  // The event is still signalled from before, so the new watch reports without another Signal.
  loop.Run();
  EXPECT_EQ(1, delegate.calls);
}

TEST(ObjectWatcherTest, NotificationOfADestroyedWatcherDoesNothing) {
  MessageLoop loop;
  WaitableEvent event(true, false);
  RecordingDelegate delegate;
  {
    // The inner scope ends the watcher before the loop has run, so a notification already posted
    // finds its watcher gone.
    ObjectWatcher watcher;
    ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
    event.Signal();
    // Destruction waits until the signal seen before it has been posted.
  }
  loop.RunAllPending();
  EXPECT_EQ(0, delegate.calls);
}

TEST(ObjectWatcherTest, DestroyingTheOriginLoopStopsTheWatch) {
  WaitableEvent event(true, false);
  RecordingDelegate delegate;
  // Declared outside the loop's scope so that it outlives the loop it watches on.
  ObjectWatcher watcher;
  {
    MessageLoop loop;
    ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&event), &delegate));
  }
  EXPECT_TRUE(watcher.GetWatchedObject().is_null());
  event.Signal();
  EXPECT_FALSE(watcher.StopWatching());
  EXPECT_EQ(0, delegate.calls);
}

TEST(ObjectWatcherTest, DelegateMayWatchAgain) {
  // The first report starts a watch on next_ and signals it; the report for next_ ends the loop.
  // Run() therefore returns only if the second watch works.
  class Rewatcher : public ObjectWatcher::Delegate {
   public:
    Rewatcher(ObjectWatcher* watcher, WaitableEvent* next) : watcher_(watcher), next_(next) {}
    void OnObjectSignaled(WatchedObject object) override {
      if (object.event() == next_) {
        MessageLoop::current()->Quit();
        return;
      }
      // This succeeds because the finished watch is cleared before the delegate is called; a watch
      // still active would make StartWatching refuse.
      rewatched = watcher_->StartWatching(WatchedObject::ForEvent(next_), this);
      next_->Signal();
    }
    bool rewatched = false;

   private:
    ObjectWatcher* watcher_;
    WaitableEvent* next_;
  };
  MessageLoop loop;
  WaitableEvent first(true, true), second(true, false);
  ObjectWatcher watcher;
  Rewatcher delegate(&watcher, &second);
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForEvent(&first), &delegate));
  loop.Run();
  EXPECT_TRUE(delegate.rewatched);
}

TEST(ObjectWatcherTest, EndedProcessIsReportedThroughItsPidfd) {
  int go[2];
  ASSERT_EQ(0, pipe(go));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child blocks until the parent writes a byte, so it is surely alive during the first check.
  // _exit leaves without running the exit handlers and test code inherited from the parent.
  if (child == 0) {
    char byte;
    _exit(read(go[0], &byte, 1) == 1 ? 0 : 1);
  }
  close(go[0]);
  ScopedFD write_end(go[1]);
  // A pidfd becomes readable when its process ends, which makes it something the loop can wait on.
  ScopedFD pidfd(static_cast<int>(syscall(SYS_pidfd_open, child, 0)));
  ASSERT_TRUE(pidfd.is_valid());

  MessageLoop loop;
  ObjectWatcher watcher;
  RecordingDelegate delegate;
  ASSERT_TRUE(watcher.StartWatching(WatchedObject::ForProcess(pidfd.get()), &delegate));
  // Still running: nothing to report yet.
  loop.RunAllPending();
  EXPECT_EQ(0, delegate.calls);

  // Releases the child, whose exit is what the watch should report.
  ASSERT_EQ(1, write(write_end.get(), "x", 1));
  loop.Run();
  EXPECT_EQ(1, delegate.calls);
  EXPECT_EQ(pidfd.get(), delegate.signaled.pidfd());
  int status = 0;
  // The pidfd only tells of the end, so the child is still reaped here; status 0 confirms that it
  // received the byte.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace win
}  // namespace cr_base
