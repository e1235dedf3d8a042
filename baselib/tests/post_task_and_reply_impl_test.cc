// Tests of post-task-and-reply: the task on the destination, the reply back home, and what is
// released when either half cannot be delivered.
#include "base/post_task_and_reply_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

// Bounds the wait for the origin's post, so that a post that never happens fails the test instead
// of hanging it.
constexpr TimeDelta kTimeout = TimeDelta::FromSeconds(5);

TEST(PostTaskAndReplyTest, TaskRunsThereThenReplyRunsHereAfterTheTaskWasReleased) {
  MessageLoop loop;
  Thread worker("ReplyTest.worker");
  ASSERT_TRUE(worker.Start());
  TaskLog log;
  std::atomic<bool> task_state_freed{false};
  std::atomic<PlatformThreadId> task_thread{kInvalidThreadId};
  // The reply runs on this thread inside loop.Run(), so what it writes needs no atomics. The
  // worker writes task_thread, which therefore is atomic.
  bool freed_before_reply = false;
  PlatformThreadId reply_thread = kInvalidThreadId;
  {
    // The inner block drops this local reference before the loop runs. From then on only the
    // posted task keeps the probe alive, so the flag tells when the task itself was released.
    scoped_refptr<LifetimeProbe> probe(new LifetimeProbe(&task_state_freed));
    ASSERT_TRUE(worker.message_loop_proxy()->PostTaskAndReply(
        FROM_HERE, LambdaClosure([probe, &log, &task_thread] {
          task_thread = PlatformThread::CurrentId();
          log.Add("task");
        }),
        LambdaClosure([&] {
          // Sampled inside the reply, since a check after Run() could not tell whether the task
          // was released before or after the reply ran.
          freed_before_reply = task_state_freed;
          reply_thread = PlatformThread::CurrentId();
          log.Add("reply");
          MessageLoop::current()->Quit();
        })));
  }
  loop.Run();
  EXPECT_EQ((std::vector<std::string>{"task", "reply"}), log.entries());
  EXPECT_EQ(worker.thread_id(), task_thread);
  EXPECT_EQ(PlatformThread::CurrentId(), reply_thread);
  EXPECT_TRUE(freed_before_reply);
  worker.Stop();
}

TEST(PostTaskAndReplyTest, RefusedTaskReleasesBothHalves) {
  // Keeps the proxy beyond the life of its loop, so that the post below reaches a proxy with
  // nowhere to deliver.
  scoped_refptr<MessageLoopProxy> dead;
  {
    MessageLoop gone;
    dead = gone.message_loop_proxy();
  }
  MessageLoop loop;
  std::atomic<bool> task_freed{false}, reply_freed{false};
  {
    // Both local references end with this block. The flags can be true afterwards only if the
    // refused call kept neither closure.
    scoped_refptr<LifetimeProbe> task_probe(new LifetimeProbe(&task_freed));
    scoped_refptr<LifetimeProbe> reply_probe(new LifetimeProbe(&reply_freed));
    EXPECT_FALSE(dead->PostTaskAndReply(FROM_HERE, LambdaClosure([task_probe] {}),
                                        LambdaClosure([reply_probe] {})));
  }
  EXPECT_TRUE(task_freed);
  EXPECT_TRUE(reply_freed);
}

TEST(PostTaskAndReplyTest, ReplyToAVanishedOriginIsReleasedUnrun) {
  Thread origin("ReplyTest.origin");
  Thread destination("ReplyTest.destination");
  ASSERT_TRUE(origin.Start());
  ASSERT_TRUE(destination.Start());
  WaitableEvent posted(true, false), release_task(true, false);
  std::atomic<bool> reply_freed{false}, reply_ran{false};
  scoped_refptr<MessageLoopProxy> destination_proxy = destination.message_loop_proxy();
  // Posting from the origin's own thread makes its loop the home of the reply.
  origin.message_loop_proxy()->PostTask(
      FROM_HERE, LambdaClosure([&] {
        // Created inside the task, so once the task has returned the reply closure alone holds the
        // probe.
        scoped_refptr<LifetimeProbe> probe(new LifetimeProbe(&reply_freed));
        // The first half blocks the destination until release_task is signaled, which holds the
        // reply back while the origin is stopped.
        destination_proxy->PostTaskAndReply(
            FROM_HERE, LambdaClosure([&release_task] { release_task.Wait(); }),
            LambdaClosure([probe, &reply_ran] { reply_ran = true; }));
        posted.Signal();
      }));
  ASSERT_TRUE(posted.TimedWait(kTimeout));
  // The origin's loop dies while the task still runs.
  origin.Stop();
  // The task is still blocked, so its reply must still be held.
  EXPECT_FALSE(reply_freed);
  release_task.Signal();
  // Stopping waits for the destination's thread, so the attempt to deliver the reply is over
  // before the flags are read.
  destination.Stop();
  EXPECT_TRUE(reply_freed);
  EXPECT_FALSE(reply_ran);
}

}  // namespace
}  // namespace cr_base
