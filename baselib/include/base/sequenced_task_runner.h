// SequencedTaskRunner: a task runner whose tasks run one at a time, in posting order.
#pragma once

#include "base/bind.h"
#include "base/sequenced_task_runner_helpers.h"
#include "base/task_runner.h"

namespace cr_base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // Non-nestable tasks never run inside a nested run of the runner's loop.
  bool PostNonNestableTask(const Location& from_here, const Closure& task);
  virtual bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                          TimeDelta delay) = 0;
  virtual bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                          int64_t delay_ms) = 0;

  // Deletes the object, or drops one reference on it, as a non-nestable task of this runner.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return PostNonNestableTask(from_here, Bind(&DeleteHelper<T>::DoDelete, object));
  }
  template <class T>
  bool ReleaseSoon(const Location& from_here, const T* object) {
    return PostNonNestableTask(from_here, Bind(&ReleaseHelper<T>::DoRelease, object));
  }

 protected:
  ~SequencedTaskRunner() override = default;
};

}  // namespace cr_base
