// TaskRunner: the non-virtual posting forms and the default destruction.
#include "base/task_runner.h"

#include "base/post_task_and_reply_impl.h"

namespace cr_base {

namespace {

// Posts the task half of a task-and-reply to one runner.
class PostTaskAndReplyTaskRunner : public internal::PostTaskAndReplyImpl {
 public:
  explicit PostTaskAndReplyTaskRunner(TaskRunner* destination) : destination_(destination) {}

 private:
  bool PostTask(const Location& from_here, const Closure& task) override {
    return destination_->PostTask(from_here, task);
  }

  TaskRunner* destination_;
};

}  // namespace

void TaskRunnerTraits::Destruct(const TaskRunner* task_runner) { task_runner->OnDestruct(); }

bool TaskRunner::PostTask(const Location& from_here, const Closure& task) {
  return PostDelayedTask(from_here, task, static_cast<int64_t>(0));
}

bool TaskRunner::PostTaskAndReply(const Location& from_here, const Closure& task,
                                  const Closure& reply) {
  return PostTaskAndReplyTaskRunner(this).PostTaskAndReply(from_here, task, reply);
}

void TaskRunner::OnDestruct() const { delete this; }

}  // namespace cr_base
