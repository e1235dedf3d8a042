// TaskRunner: somewhere to post tasks without knowing which thread runs them.
#pragma once

#include <stdint.h>

#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace cr_base {

class TaskRunner;

// The last release asks the runner where it wants to be destroyed.
struct TaskRunnerTraits {
  static void Destruct(const TaskRunner* task_runner);
};

class TaskRunner : public RefCountedThreadSafe<TaskRunner, TaskRunnerTraits> {
 public:
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Every post returns true when the task was accepted; a refused task is released unrun.
  bool PostTask(const Location& from_here, const Closure& task);
  virtual bool PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta delay) = 0;
  virtual bool PostDelayedTask(const Location& from_here, const Closure& task,
                               int64_t delay_ms) = 0;

  virtual bool RunsTasksOnCurrentThread() const = 0;

  // Runs `task` here, then `reply` on the calling thread's message loop. False when `task`
  // could not be posted.
  bool PostTaskAndReply(const Location& from_here, const Closure& task, const Closure& reply);

 protected:
  friend struct TaskRunnerTraits;

  TaskRunner() = default;
  virtual ~TaskRunner() = default;

  // Deletes the runner; runners bound to a thread may move the deletion there.
  virtual void OnDestruct() const;
};

}  // namespace cr_base
