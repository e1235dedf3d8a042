// Tests of the delayed-queue order of pending tasks.
#include "base/pending_task.h"

#include <gtest/gtest.h>
#include <limits.h>

#include "base/lambda_closure.h"

namespace cr_base {
namespace {

PendingTask MakeTask(int64_t run_time_ms, int sequence_num) {
  PendingTask task(FROM_HERE, LambdaClosure([] {}),
                   TimeTicks::FromInternalValue(run_time_ms * 1000), true);
  task.sequence_num = sequence_num;
  return task;
}

TEST(PendingTaskTest, EarlierAndThenFirstPostedTasksComeFirst) {
  struct Case {
    int64_t first_time;
    int first_sequence;
    int64_t second_time;
    int second_sequence;
  };
  // In each case the first task must leave the delayed queue first.
  const Case cases[] = {
      {10, 5, 20, 1},              // earlier time wins over an earlier post
      {10, 1, 10, 2},              // equal times: first posted
      {10, INT_MAX, 10, INT_MIN},  // the sequence counter wrapped between the two posts
  };
  for (const Case& c : cases) {
    DelayedTaskQueue queue;
    queue.push(MakeTask(c.second_time, c.second_sequence));
    queue.push(MakeTask(c.first_time, c.first_sequence));
    EXPECT_EQ(c.first_sequence, queue.top().sequence_num);
    EXPECT_TRUE(MakeTask(c.second_time, c.second_sequence) <
                MakeTask(c.first_time, c.first_sequence));
  }
}

TEST(PendingTaskTest, TaskQueueSwapsWholeQueues) {
  TaskQueue incoming, work;
  incoming.push(MakeTask(0, 1));
  incoming.push(MakeTask(0, 2));
  incoming.Swap(&work);
  EXPECT_TRUE(incoming.empty());
  ASSERT_EQ(2u, work.size());
  EXPECT_EQ(1, work.front().sequence_num);
}

}  // namespace
}  // namespace cr_base
