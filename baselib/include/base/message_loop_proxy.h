// MessageLoopProxy: the task runner of a message loop, which outlives the loop safely.
#pragma once

#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace cr_base {

// Once its loop is gone, posts fail instead of touching the loop.
class MessageLoopProxy : public SingleThreadTaskRunner {
 public:
  // The calling thread's loop's proxy, or null when the thread has no loop.
  static scoped_refptr<MessageLoopProxy> current();

 protected:
  ~MessageLoopProxy() override = default;
};

}  // namespace cr_base
