// SequencedWorkerPool: a bounded set of worker threads, made on demand, that run posted tasks,
// one at a time per sequence token.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/message_loop_proxy.h"
#include "base/sequenced_task_runner.h"
#include "base/task_runner.h"

namespace cr_base {

// Tasks with the same token never overlap and start in posting order; tasks without one run in
// any order on any worker. Shutdown is called on the constructing thread before the last
// reference goes.
class SequencedWorkerPool : public TaskRunner {
 public:
  // What happens to a task when Shutdown comes.
  enum WorkerShutdown {
    // Dropped when not yet started; a running one is not waited for.
    CONTINUE_ON_SHUTDOWN,
    // Dropped when not yet started.
    SKIP_ON_SHUTDOWN,
    // Runs before Shutdown returns. The default.
    BLOCK_SHUTDOWN,
  };

  class SequenceToken {
   public:
    SequenceToken() = default;
    bool Equals(const SequenceToken& other) const { return id_ == other.id_; }

   private:
    friend class SequencedWorkerPool;

    explicit SequenceToken(int id) : id_(id) {}

    // 0: no sequence.
    int id_ = 0;
  };

  // Lets tests follow the pool's inner steps.
  class TestingObserver {
   public:
    virtual ~TestingObserver() = default;
    virtual void OnHasWork() = 0;
    virtual void WillWaitForShutdown() = 0;
    virtual void OnDestruct() = 0;
  };

  // No thread starts before the first post.
  SequencedWorkerPool(size_t max_threads, const std::string& thread_name_prefix);
  SequencedWorkerPool(size_t max_threads, const std::string& thread_name_prefix,
                      TestingObserver* observer);

  // A new token on every call.
  SequenceToken GetSequenceToken();
  // The same token for the same (non-empty) name.
  SequenceToken GetNamedSequenceToken(const std::string& name);

  scoped_refptr<SequencedTaskRunner> GetSequencedTaskRunner(SequenceToken token);
  scoped_refptr<SequencedTaskRunner> GetSequencedTaskRunnerWithShutdownBehavior(
      SequenceToken token, WorkerShutdown shutdown_behavior);
  scoped_refptr<TaskRunner> GetTaskRunnerWithShutdownBehavior(WorkerShutdown shutdown_behavior);

  // Every post returns false once Shutdown has been called; the task is then released unrun.
  bool PostWorkerTask(const Location& from_here, const Closure& task);
  bool PostWorkerTaskWithShutdownBehavior(const Location& from_here, const Closure& task,
                                          WorkerShutdown shutdown_behavior);
  bool PostSequencedWorkerTask(SequenceToken sequence_token, const Location& from_here,
                               const Closure& task);
  bool PostNamedSequencedWorkerTask(const std::string& token_name, const Location& from_here,
                                    const Closure& task);
  bool PostSequencedWorkerTaskWithShutdownBehavior(SequenceToken sequence_token,
                                                   const Location& from_here, const Closure& task,
                                                   WorkerShutdown shutdown_behavior);

  // The pool takes no delays: they must be zero.
  bool PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta delay) override;
  bool PostDelayedTask(const Location& from_here, const Closure& task, int64_t delay_ms) override;
  // True on the pool's workers.
  bool RunsTasksOnCurrentThread() const override;

  bool IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const;

  // Waits until no task is pending and every worker waits for work.
  void FlushForTesting();
  void SignalHasWorkForTesting();

  // On the constructing thread: refuses new posts, drops the tasks not yet started that do not
  // block shutdown, and returns once no blocking task is pending or running. When the
  // constructing thread has no message loop it also waits until every worker has let go of the
  // pool, so that the pool can be destroyed on that thread.
  void Shutdown();

 protected:
  ~SequencedWorkerPool() override;

  // A last release on a worker moves the deletion off the workers.
  void OnDestruct() const override;

 private:
  friend struct DeleteHelper<SequencedWorkerPool>;

  class Inner;
  class Worker;

  // Null when the constructing thread has no loop.
  const scoped_refptr<MessageLoopProxy> constructor_message_loop_;
  const std::unique_ptr<Inner> inner_;
};

}  // namespace cr_base
