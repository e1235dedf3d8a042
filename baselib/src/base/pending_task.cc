// PendingTask and its ordering in the delayed queue.
#include "base/pending_task.h"

namespace cr_base {

PendingTask::PendingTask(const Location& posted_from, const Closure& task)
    : TrackingInfo(posted_from, TimeTicks()), task(task), posted_from(posted_from) {}

PendingTask::PendingTask(const Location& posted_from, const Closure& task,
                         TimeTicks delayed_run_time, bool nestable)
    : TrackingInfo(posted_from, delayed_run_time),
      task(task),
      posted_from(posted_from),
      nestable(nestable) {}

PendingTask::PendingTask(const PendingTask& other) = default;
PendingTask& PendingTask::operator=(const PendingTask& other) = default;
PendingTask::~PendingTask() = default;

bool PendingTask::operator<(const PendingTask& other) const {
  if (delayed_run_time < other.delayed_run_time) return false;
  if (delayed_run_time > other.delayed_run_time) return true;
  // The difference survives the counter's wrap-around where a plain comparison would not.
  return static_cast<int>(static_cast<unsigned>(sequence_num) -
                          static_cast<unsigned>(other.sequence_num)) > 0;
}

}  // namespace cr_base
