// Tests of the message-loop proxy: posting while the loop lives, refusing once it is gone, and
// telling its own thread apart.
#include "base/message_loop_proxy_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::LifetimeProbe;
using test::TaskLog;

TEST(MessageLoopProxyTest, PostsReachTheLoopWhileItLives) {
  MessageLoop loop;
  scoped_refptr<MessageLoopProxy> proxy = MessageLoopProxy::current();
  ASSERT_TRUE(proxy);
  EXPECT_EQ(loop.message_loop_proxy(), proxy);
  TaskLog log;
  // The loop does not run yet, so posts from this thread only queue. The thread is joined before
  // Run, which makes the order of the two entries independent of thread timing.
  std::thread poster([&] {
    // Held as the base type, so this post goes through the TaskRunner interface and the delayed
    // one through the proxy's own.
    scoped_refptr<TaskRunner> runner = proxy;
    EXPECT_TRUE(runner->PostTask(FROM_HERE, LambdaClosure([&log] { log.Add("task"); })));
    EXPECT_TRUE(proxy->PostDelayedTask(FROM_HERE, LambdaClosure([&log] {
                                         log.Add("delayed");
                                         // The delayed task is the last one due, so quitting here
                                         // lets Run return only after both entries are logged.
                                         MessageLoop::current()->Quit();
                                       }),
                                       TimeDelta::FromMilliseconds(1)));
  });
  poster.join();
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"task", "delayed"}), log.entries());
}

TEST(MessageLoopProxyTest, PostAfterTheLoopDiedFailsAndReleasesTheTask) {
  // Declared outside the block, so that this reference outlives the loop it belongs to.
  scoped_refptr<MessageLoopProxy> proxy;
  {
    MessageLoop loop;
    proxy = loop.message_loop_proxy();
  }
  std::atomic<bool> freed{false};
  bool ran = false;
  {
    // The block's own reference ends at its closing brace. The flag can then be set only if both
    // refused closures, which each hold a copy of the reference, have been destroyed as well.
    scoped_refptr<LifetimeProbe> probe(new LifetimeProbe(&freed));
    EXPECT_FALSE(proxy->PostTask(FROM_HERE, LambdaClosure([probe, &ran] { ran = true; })));
    EXPECT_FALSE(proxy->PostNonNestableDelayedTask(
        FROM_HERE, LambdaClosure([probe, &ran] { ran = true; }), static_cast<int64_t>(5)));
  }
  EXPECT_TRUE(freed);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(proxy->RunsTasksOnCurrentThread());
}

TEST(MessageLoopProxyTest, BelongsOnlyToItsLoopsThread) {
  // No loop exists on the test's thread, so there is no current proxy to return.
  EXPECT_FALSE(MessageLoopProxy::current());
  Thread thread("ProxyTest.other");
  ASSERT_TRUE(thread.Start());
  scoped_refptr<MessageLoopProxy> proxy = thread.message_loop_proxy();
  EXPECT_FALSE(proxy->BelongsToCurrentThread());

  WaitableEvent done(true, false);
  std::atomic<bool> on_own_thread{false};
  proxy->PostTask(FROM_HERE, LambdaClosure([&] {
                    // Looks up the proxy from inside the other thread. The result is stored before
                    // the signal, so the waiting test reads the final value.
                    on_own_thread = MessageLoopProxy::current()->BelongsToCurrentThread();
                    done.Signal();
                  }));
  ASSERT_TRUE(done.TimedWait(TimeDelta::FromSeconds(5)));
  EXPECT_TRUE(on_own_thread);
  thread.Stop();
}

TEST(MessageLoopProxyTest, NonNestableTaskNeverRunsInsideANestedRun) {
  MessageLoop loop;
  scoped_refptr<MessageLoopProxy> proxy = loop.message_loop_proxy();
  TaskLog log;
  proxy->PostTask(FROM_HERE, LambdaClosure([&] {
                    // Queued while the outer task is running and before the nested run starts, so
                    // the nested run finds it waiting and has to pass over it.
                    proxy->PostNonNestableTask(FROM_HERE, LambdaClosure([&log] {
                                                 log.Add("non-nestable");
                                                 // The only quit in this test: if the held-back task
                                                 // were lost, the outer Run would not return.
                                                 MessageLoop::current()->Quit();
                                               }));
                    // Without this the nested run would execute nothing at all, and the test would
                    // say nothing about non-nestable tasks in particular.
                    MessageLoop::current()->SetNestableTasksAllowed(true);
                    MessageLoop::current()->RunAllPending();
                    log.Add("nested run returned");
                  }));
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"nested run returned", "non-nestable"}), log.entries());
}

TEST(MessageLoopProxyTest, DeleteSoonDeletesOnTheLoopsThread) {
  struct ThreadRecorder {
    // The result goes through a pointer, because the object itself is gone by the time the test
    // looks.
    explicit ThreadRecorder(std::atomic<PlatformThreadId>* deleted_on) : deleted_on(deleted_on) {}
    ~ThreadRecorder() { *deleted_on = PlatformThread::CurrentId(); }
    std::atomic<PlatformThreadId>* deleted_on;
  };
  // Starts as an invalid id, so a deletion that never happened cannot pass for one on the right
  // thread.
  std::atomic<PlatformThreadId> deleted_on{kInvalidThreadId};
  Thread thread("ProxyTest.delete");
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.message_loop_proxy()->DeleteSoon(FROM_HERE, new ThreadRecorder(&deleted_on)));
  const PlatformThreadId thread_id = thread.thread_id();
  // Stopping lets the thread finish the tasks already queued, the deletion among them, so the id
  // is final afterwards.
  thread.Stop();
  EXPECT_EQ(thread_id, deleted_on);
}

}  // namespace
}  // namespace cr_base
