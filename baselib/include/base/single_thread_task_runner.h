// SingleThreadTaskRunner: a sequenced task runner that runs every task on one thread.
#pragma once

#include "base/sequenced_task_runner.h"

namespace cr_base {

class SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  bool BelongsToCurrentThread() const { return RunsTasksOnCurrentThread(); }

 protected:
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace cr_base
