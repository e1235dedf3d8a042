// Tests of ThreadTaskRunnerHandle: each loop thread publishes its loop's runner.
#include "base/thread_task_runner_handle.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"

namespace cr_base {
namespace {

TEST(ThreadTaskRunnerHandleTest, EachLoopPublishesItsOwnProxy) {
  MessageLoop loop;
  EXPECT_EQ(loop.message_loop_proxy(), ThreadTaskRunnerHandle::Get());

  Thread thread("HandleTest.other");
  ASSERT_TRUE(thread.Start());
  scoped_refptr<MessageLoopProxy> other = thread.message_loop_proxy();
  std::atomic<bool> same{false};
  WaitableEvent done(true, false);
  other->PostTask(FROM_HERE, LambdaClosure([&] {
                    same = ThreadTaskRunnerHandle::Get() == other;
                    done.Signal();
                  }));
  ASSERT_TRUE(done.TimedWait(TimeDelta::FromSeconds(5)));
  EXPECT_TRUE(same);
  thread.Stop();
}

TEST(ThreadTaskRunnerHandleTest, HandleGoesWithItsLoop) {
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    MessageLoop loop;
    runner = ThreadTaskRunnerHandle::Get();
  }
  // The loop's death released its handle: a new loop may publish its own.
  MessageLoop next;
  EXPECT_NE(runner, ThreadTaskRunnerHandle::Get());
  EXPECT_FALSE(runner->PostTask(FROM_HERE, LambdaClosure([] {})));
}

}  // namespace
}  // namespace cr_base
