// ThreadTaskRunnerHandle: publishes the task runner of the calling thread's loop.
#pragma once

#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace cr_base {

// One per thread at a time; made and destroyed on that thread.
class ThreadTaskRunnerHandle {
 public:
  // The runner must belong to the calling thread, and the thread must have no handle yet.
  explicit ThreadTaskRunnerHandle(const scoped_refptr<SingleThreadTaskRunner>& task_runner);
  ~ThreadTaskRunnerHandle();
  ThreadTaskRunnerHandle(const ThreadTaskRunnerHandle&) = delete;
  ThreadTaskRunnerHandle& operator=(const ThreadTaskRunnerHandle&) = delete;

  // The calling thread's runner; the thread must have a handle.
  static scoped_refptr<SingleThreadTaskRunner> Get();

 private:
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
};

}  // namespace cr_base
