// SequencedTaskRunner: the immediate non-nestable post.
#include "base/sequenced_task_runner.h"

namespace cr_base {

bool SequencedTaskRunner::PostNonNestableTask(const Location& from_here, const Closure& task) {
  return PostNonNestableDelayedTask(from_here, task, static_cast<int64_t>(0));
}

}  // namespace cr_base
