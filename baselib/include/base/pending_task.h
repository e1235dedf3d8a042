// PendingTask: a task waiting in a message loop, and the queues that hold such tasks.
#pragma once

#include <queue>
#include <vector>

#include "base/callback.h"
#include "base/location.h"
#include "base/time/time.h"
#include "base/tracking_info.h"

namespace cr_base {

// The tracking part holds the birth of the posting site and the posting and due times.
struct PendingTask : public TrackingInfo {
  // Runs as soon as possible and may run inside a nested loop.
  PendingTask(const Location& posted_from, const Closure& task);
  PendingTask(const Location& posted_from, const Closure& task, TimeTicks delayed_run_time,
              bool nestable);
  PendingTask(const PendingTask& other);
  PendingTask& operator=(const PendingTask& other);
  ~PendingTask();

  // Ordering for the delayed queue, whose top is its greatest element: earlier run times are
  // greater, and at equal times the task with the smaller sequence number (posted first) is.
  bool operator<(const PendingTask& other) const;

  Closure task;
  Location posted_from;
  // Set when the task enters the delayed queue; orders tasks due at the same time.
  int sequence_num = 0;
  bool nestable = true;
};

// First in, first out; Swap exchanges whole queues in constant time.
class TaskQueue : public std::queue<PendingTask> {
 public:
  void Swap(TaskQueue* queue) { c.swap(queue->c); }
};

// The earliest task, first posted first, at the top.
typedef std::priority_queue<PendingTask> DelayedTaskQueue;

}  // namespace cr_base
