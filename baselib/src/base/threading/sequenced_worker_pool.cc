// SequencedWorkerPool: the pending list, worker creation one at a time, the worker loop and
// shutdown.
#include "base/threading/sequenced_worker_pool.h"

#include <atomic>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/simple_thread.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

namespace {

// Runs posted closures on a bounded set of worker threads, keeping tasks that share a sequence
// token in order and one at a time. A post goes through Inner::PostTask into one pending list,
// then starts another worker or signals a waiting one. Workers loop in ThreadLoop, taking the
// first runnable task with GetWork and running it with lock_ released. Shutdown must come before
// destruction: it refuses further posts and waits for blocking tasks while there are workers to
// run them. Workers hold references to the pool, so OnDestruct handles a last release on one of
// them.
enum PoolHistogramId { kTaskCount, kUnrunnableTaskCount, kShutdownDelayTime };

// Each made on first use and kept, so that counting costs no registry look-up.
Histogram* PoolHistogram(PoolHistogramId id) {
  const int flags = Histogram::kUmaTargetedHistogramFlag;
  switch (id) {
    case kTaskCount: {
      static Histogram* const histogram =
          Histogram::FactoryGet("SequencedWorkerPool.TaskCount", 1, 100, 50, flags);
      return histogram;
    }
    case kUnrunnableTaskCount: {
      static Histogram* const histogram =
          Histogram::FactoryGet("SequencedWorkerPool.UnrunnableTaskCount", 1, 100, 50, flags);
      return histogram;
    }
    case kShutdownDelayTime:
      // Left to the code below the switch, so that every path ends in a return.
      break;
  }
  static Histogram* const histogram = Histogram::FactoryTimeGet(
      "SequencedWorkerPool.ShutdownDelayTime", TimeDelta::FromMilliseconds(1),
      TimeDelta::FromSeconds(10), 50, flags);
  return histogram;
}

// A token id of 0 means that the task belongs to no sequence and may run beside any other.
struct SequencedTask {
  int sequence_token_id = 0;
  SequencedWorkerPool::WorkerShutdown shutdown_behavior = SequencedWorkerPool::BLOCK_SHUTDOWN;
  Location location;
  Closure task;
};

// Posts every form to the pool with one shutdown behaviour; delays are ignored.
class SequencedWorkerPoolTaskRunner : public TaskRunner {
 public:
  SequencedWorkerPoolTaskRunner(const scoped_refptr<SequencedWorkerPool>& pool,
                                SequencedWorkerPool::WorkerShutdown shutdown_behavior)
      : pool_(pool), shutdown_behavior_(shutdown_behavior) {}

  bool PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta) override {
    return pool_->PostWorkerTaskWithShutdownBehavior(from_here, task, shutdown_behavior_);
  }
  bool PostDelayedTask(const Location& from_here, const Closure& task, int64_t) override {
    return pool_->PostWorkerTaskWithShutdownBehavior(from_here, task, shutdown_behavior_);
  }
  bool RunsTasksOnCurrentThread() const override { return pool_->RunsTasksOnCurrentThread(); }

 private:
  ~SequencedWorkerPoolTaskRunner() override = default;

  // This reference keeps the pool alive for as long as the runner exists.
  const scoped_refptr<SequencedWorkerPool> pool_;
  const SequencedWorkerPool::WorkerShutdown shutdown_behavior_;
};

// Posts every form, nestable or not, to one sequence of the pool; delays are ignored.
class SequencedWorkerPoolSequencedTaskRunner : public SequencedTaskRunner {
 public:
  SequencedWorkerPoolSequencedTaskRunner(const scoped_refptr<SequencedWorkerPool>& pool,
                                         SequencedWorkerPool::SequenceToken token,
                                         SequencedWorkerPool::WorkerShutdown shutdown_behavior)
      : pool_(pool), token_(token), shutdown_behavior_(shutdown_behavior) {}

  bool PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta) override {
    return Post(from_here, task);
  }
  bool PostDelayedTask(const Location& from_here, const Closure& task, int64_t) override {
    return Post(from_here, task);
  }
  bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                  TimeDelta) override {
    return Post(from_here, task);
  }
  bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                  int64_t) override {
    return Post(from_here, task);
  }
  bool RunsTasksOnCurrentThread() const override {
    return pool_->IsRunningSequenceOnCurrentThread(token_);
  }

 private:
  ~SequencedWorkerPoolSequencedTaskRunner() override = default;

  // The non-nestable forms need no treatment of their own: with a non-null token, GetWork holds
  // back the next task until the running one has ended, even if that one runs a nested loop.
  bool Post(const Location& from_here, const Closure& task) {
    return pool_->PostSequencedWorkerTaskWithShutdownBehavior(token_, from_here, task,
                                                              shutdown_behavior_);
  }

  const scoped_refptr<SequencedWorkerPool> pool_;
  const SequencedWorkerPool::SequenceToken token_;
  const SequencedWorkerPool::WorkerShutdown shutdown_behavior_;
};

// Counts the workers that still hold a reference to the pool. The workers share it, so a worker
// can report after its reference is gone, when the pool itself may be gone too.
class WorkerReferenceCount : public RefCountedThreadSafe<WorkerReferenceCount> {
 public:
  WorkerReferenceCount() : none_left_(&lock_) {}

  // Called from the Worker constructor, before the thread starts, so a worker on its way is
  // already counted.
  void Add() {
    AutoLock lock(lock_);
    ++count_;
  }
  void Drop() {
    AutoLock lock(lock_);
    if (--count_ == 0) none_left_.Broadcast();
  }
  // Each worker must be able to finish meanwhile; called on a worker of the same pool, this would
  // wait for that worker's own reference for ever.
  void WaitUntilNone() {
    AutoLock lock(lock_);
    while (count_ > 0) none_left_.Wait();
  }

 private:
  friend class RefCountedThreadSafe<WorkerReferenceCount>;
  ~WorkerReferenceCount() = default;

  // Declared before none_left_, which is built on its address.
  Lock lock_;
  ConditionVariable none_left_;
  int count_ = 0;
};

// Deletes a pool whose last reference went on one of its own workers while no loop can take the
// deletion: the workers are joined here, the releasing one included.
class PoolDeleter : public PlatformThread::Delegate {
 public:
  explicit PoolDeleter(const SequencedWorkerPool* pool) : pool_(pool) {}

  // Once the thread has started, OnDestruct has given up ownership, so the object deletes itself
  // here.
  void ThreadMain() override {
    DeleteHelper<SequencedWorkerPool>::DoDelete(pool_);
    delete this;
  }

 private:
  const SequencedWorkerPool* pool_;
};

}  // namespace

// A worker thread; it keeps the pool alive while it runs.
class SequencedWorkerPool::Worker : public SimpleThread {
 public:
  Worker(const scoped_refptr<SequencedWorkerPool>& worker_pool, int thread_number,
         const std::string& thread_name_prefix,
         const scoped_refptr<WorkerReferenceCount>& references)
      : SimpleThread(thread_name_prefix + StringPrintf("Worker%d", thread_number)),
        worker_pool_(worker_pool),
        references_(references) {
    references_->Add();
  }
  // Covers a worker whose thread never started; after a normal run the reference is already gone
  // and ReleasePool does nothing.
  ~Worker() override { ReleasePool(); }

  void Run() override;

  void set_running_sequence(SequenceToken token) { running_sequence_ = token; }
  SequenceToken running_sequence() const { return running_sequence_; }

 private:
  void ReleasePool() {
    if (!worker_pool_) return;
    // The reference goes before Drop, so a waiter in WaitUntilNone cannot wake while this worker
    // still holds the pool. The worker object itself survives the release, because deleting the
    // pool joins this thread before it destroys the worker.
    worker_pool_ = nullptr;
    references_->Drop();
  }

  scoped_refptr<SequencedWorkerPool> worker_pool_;
  const scoped_refptr<WorkerReferenceCount> references_;
  // Needs no lock: the worker's own thread writes it around each task, and
  // IsRunningSequenceOnCurrentThread reads it only for the worker of the calling thread.
  SequenceToken running_sequence_;
};

// Holds the pool's state and scheduling. lock_ guards the containers, counts and flags that
// change, while closures are run and destroyed with it released, since they may call back into the
// pool.
class SequencedWorkerPool::Inner {
 public:
  Inner(SequencedWorkerPool* worker_pool, size_t max_threads, const std::string& thread_name_prefix,
        TestingObserver* observer);
  // Joins every worker; Shutdown must have been called.
  ~Inner();

  SequenceToken GetSequenceToken();
  SequenceToken GetNamedSequenceToken(const std::string& name);

  // A null token name posts with `sequence_token`.
  bool PostTask(const std::string* optional_token_name, SequenceToken sequence_token,
                WorkerShutdown shutdown_behavior, const Location& from_here, const Closure& task);

  bool RunsTasksOnCurrentThread() const;
  bool IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const;
  void FlushForTesting();
  void SignalHasWork();
  void Shutdown(bool wait_for_worker_references);

  // The loop of each worker thread.
  void ThreadLoop(Worker* this_worker);

 private:
  enum GetWorkStatus { GET_WORK_FOUND, GET_WORK_NOT_FOUND };

  int LockedGetNamedTokenID(const std::string& name);
  // Takes the first runnable task; collects the closures of tasks dropped by shutdown, to be
  // released outside the lock.
  GetWorkStatus GetWork(SequencedTask* task, std::vector<Closure>* delete_these_outside_lock);
  // Marks the task running; returns the number of a worker to start, or 0.
  int WillRunWorkerTask(const SequencedTask& task);
  void DidRunWorkerTask(const SequencedTask& task);
  // 0, or the number of the next worker, which the caller then starts outside the lock.
  int PrepareToStartAdditionalThreadIfHelpful();
  void FinishStartingAdditionalThread(int thread_number);
  bool IsIdle() const;
  bool CanShutdown() const;

  // A plain pointer, because the pool owns this object and a counted reference back would keep
  // both alive for ever.
  SequencedWorkerPool* const worker_pool_;
  // Atomic, so GetSequenceToken needs no lock and LockedGetNamedTokenID can call it while holding
  // lock_.
  std::atomic<int> last_sequence_number_{0};

  mutable Lock lock_;
  // Idle workers sleep on this; FlushForTesting and Shutdown wait on the other two conditions, all
  // under lock_.
  ConditionVariable has_work_cv_;
  ConditionVariable is_idle_cv_;
  ConditionVariable can_shutdown_cv_;

  const size_t max_threads_;
  const std::string thread_name_prefix_;
  std::map<std::string, int> named_sequence_tokens_;
  // Keyed by thread id to find the calling thread's worker. Workers enter it at the top of
  // ThreadLoop and stay until the destructor, so its size also counts those that have left their
  // loop after shutdown.
  std::map<PlatformThreadId, std::unique_ptr<Worker>> threads_;
  // True from the decision to start a worker until it registers or its start fails, which keeps
  // starts to one at a time.
  bool thread_being_created_ = false;
  // Workers inside the wait in ThreadLoop. One that was signalled but has not yet retaken lock_
  // still counts.
  size_t waiting_thread_count_ = 0;
  // Workers now running a BLOCK_SHUTDOWN task. GetWork lowers the pending count and
  // WillRunWorkerTask raises this one under a single hold of lock_, so CanShutdown cannot miss a
  // task between the two.
  size_t blocking_shutdown_thread_count_ = 0;
  std::list<SequencedTask> pending_tasks_;
  // Must change with each insertion into and removal from pending_tasks_, whose length it mirrors.
  size_t pending_task_count_ = 0;
  size_t blocking_shutdown_pending_task_count_ = 0;
  // Tokens with a task now running. GetWork takes no task whose token is in here, so each token
  // has at most one running task and one erase frees it.
  std::set<int> current_sequences_;
  bool shutdown_called_ = false;
  // May be null; otherwise it must outlive this object, whose destructor calls it last.
  TestingObserver* const testing_observer_;
  const scoped_refptr<WorkerReferenceCount> worker_references_;
};

void SequencedWorkerPool::Worker::Run() {
  worker_pool_->inner_->ThreadLoop(this);
  // The pool may die with this release; nothing of it is touched afterwards.
  ReleasePool();
}

SequencedWorkerPool::Inner::Inner(SequencedWorkerPool* worker_pool, size_t max_threads,
                                  const std::string& thread_name_prefix, TestingObserver* observer)
    : worker_pool_(worker_pool),
      has_work_cv_(&lock_),
      is_idle_cv_(&lock_),
      can_shutdown_cv_(&lock_),
      max_threads_(max_threads),
      thread_name_prefix_(thread_name_prefix),
      testing_observer_(observer),
      worker_references_(new WorkerReferenceCount()) {}

SequencedWorkerPool::Inner::~Inner() {
  // Every worker has left its loop: each held a reference to the pool until then.
  DCHECK(shutdown_called_);
  // A thread cannot join itself, so this must not run on a worker; OnDestruct sees to that. A
  // worker may still be on its way out after dropping its reference, so its thread is joined
  // before the object is deleted.
  for (auto& entry : threads_) entry.second->Join();
  threads_.clear();
  if (testing_observer_) testing_observer_->OnDestruct();
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::Inner::GetSequenceToken() {
  // The increment comes first, so ids start at 1 and 0 stays free to mean no sequence.
  return SequenceToken(++last_sequence_number_);
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::Inner::GetNamedSequenceToken(
    const std::string& name) {
  AutoLock lock(lock_);
  return SequenceToken(LockedGetNamedTokenID(name));
}

// Queues the task and returns true, or returns false once Shutdown has begun, even for a post made
// by a task that is still running. True does not promise a run: shutdown drops pending tasks that
// are not BLOCK_SHUTDOWN.
bool SequencedWorkerPool::Inner::PostTask(const std::string* optional_token_name,
                                          SequenceToken sequence_token,
                                          WorkerShutdown shutdown_behavior,
                                          const Location& from_here, const Closure& task) {
  // Built outside the lock, so that a refused task's closure is released outside it too.
  SequencedTask sequenced;
  sequenced.sequence_token_id = sequence_token.id_;
  sequenced.shutdown_behavior = shutdown_behavior;
  sequenced.location = from_here;
  sequenced.task = task;

  int create_thread_number = 0;
  {
    AutoLock lock(lock_);
    if (shutdown_called_) return false;
    if (optional_token_name) {
      // Resolved under the same hold of lock_ as the insertion, replacing the token passed in.
      sequenced.sequence_token_id = LockedGetNamedTokenID(*optional_token_name);
    }
    pending_tasks_.push_back(std::move(sequenced));
    ++pending_task_count_;
    if (shutdown_behavior == BLOCK_SHUTDOWN) ++blocking_shutdown_pending_task_count_;
    create_thread_number = PrepareToStartAdditionalThreadIfHelpful();
  }

  // The new worker must take lock_ to register, so it is started only after the lock is released.
  // It looks for work before it first waits and so needs no signal.
  if (create_thread_number) {
    FinishStartingAdditionalThread(create_thread_number);
  } else {
    // If nobody is waiting the signal is lost, but a busy worker looks through the list again
    // after its task.
    SignalHasWork();
  }
  return true;
}

// True on a registered worker of this pool whatever it is running, and still true while that
// worker drops its pool reference, which is what OnDestruct relies on.
bool SequencedWorkerPool::Inner::RunsTasksOnCurrentThread() const {
  AutoLock lock(lock_);
  return threads_.count(PlatformThread::CurrentId()) != 0;
}

bool SequencedWorkerPool::Inner::IsRunningSequenceOnCurrentThread(
    SequenceToken sequence_token) const {
  AutoLock lock(lock_);
  auto found = threads_.find(PlatformThread::CurrentId());
  // A thread that is not a worker of this pool gets false for any token.
  return found != threads_.end() && found->second->running_sequence().Equals(sequence_token);
}

void SequencedWorkerPool::Inner::FlushForTesting() {
  AutoLock lock(lock_);
  while (!IsIdle()) is_idle_cv_.Wait();
}

// Called with lock_ released, so the observer may use the pool from OnHasWork.
void SequencedWorkerPool::Inner::SignalHasWork() {
  has_work_cv_.Signal();
  if (testing_observer_) testing_observer_->OnHasWork();
}

// Must not be called from a BLOCK_SHUTDOWN task of this pool, which would wait for its own end.
void SequencedWorkerPool::Inner::Shutdown(bool wait_for_worker_references) {
  {
    AutoLock lock(lock_);
    // A second call returns at once, even while the first is still waiting.
    if (shutdown_called_) return;
    shutdown_called_ = true;
    // Wakes one waiting worker; each worker that leaves its loop wakes the next.
    has_work_cv_.Signal();
    if (!CanShutdown()) {
      // lock_ is held during this call, unlike during OnHasWork.
      if (testing_observer_) testing_observer_->WillWaitForShutdown();
      const TimeTicks shutdown_wait_begin = TimeTicks::Now();
      // Lets this thread block here even where waiting is otherwise disallowed.
      ThreadRestrictions::ScopedAllowWait allow_wait;
      while (!CanShutdown()) can_shutdown_cv_.Wait();
      PoolHistogram(kShutdownDelayTime)->AddTime(TimeTicks::Now() - shutdown_wait_begin);
    }
  }
  // Comes after lock_ is released, because workers need it to leave their loops before they can
  // drop their references.
  if (wait_for_worker_references) {
    ThreadRestrictions::ScopedAllowWait allow_wait;
    worker_references_->WaitUntilNone();
  }
}

// lock_ is held throughout the loop except while closures run or are destroyed, a worker is being
// started, or this one sleeps.
void SequencedWorkerPool::Inner::ThreadLoop(Worker* this_worker) {
  {
    AutoLock lock(lock_);
    // Both lines run under one hold of lock_, so the worker counts either as being created or as
    // registered, and CanShutdown cannot miss it in between.
    thread_being_created_ = false;
    threads_[this_worker->tid()].reset(this_worker);

    for (;;) {
      SequencedTask task;
      std::vector<Closure> delete_these_outside_lock;
      if (GetWork(&task, &delete_these_outside_lock) == GET_WORK_FOUND) {
        // The sequence is marked as running before lock_ is released; otherwise another worker
        // could take its next task at the same time.
        const int new_thread_number = WillRunWorkerTask(task);
        {
          AutoUnlock unlock(lock_);
          // Another worker may take the next task.
          SignalHasWork();
          delete_these_outside_lock.clear();
          if (new_thread_number) FinishStartingAdditionalThread(new_thread_number);

          this_worker->set_running_sequence(SequenceToken(task.sequence_token_id));
          task.task.Run();
          this_worker->set_running_sequence(SequenceToken());
          // Bound objects are destroyed outside the lock and before DidRunWorkerTask frees the
          // sequence, so the sequence's next task cannot start until they are gone.
          task.task.Reset();
        }
        // The worker goes straight back to GetWork, so tasks held back by this sequence are found
        // without any signal.
        DidRunWorkerTask(task);
        continue;
      }

      if (!delete_these_outside_lock.empty()) {
        // Posts may come meanwhile, so look for work again afterwards.
        AutoUnlock unlock(lock_);
        delete_these_outside_lock.clear();
        continue;
      }

      // Reached only when GetWork found nothing to run. Tasks may remain for a sequence that
      // another worker is running; that worker takes them when it looks again.
      if (shutdown_called_) break;
      ++waiting_thread_count_;
      // This worker already counts as waiting, so the last one to go idle sees the counts match
      // and wakes FlushForTesting.
      if (IsIdle()) is_idle_cv_.Signal();
      // Waking promises no work, as another worker may have taken it; the loop then simply looks
      // and waits again.
      has_work_cv_.Wait();
      --waiting_thread_count_;
    }
  }
  // Shutdown signalled has-work once; pass it on to the next worker.
  has_work_cv_.Signal();
  // Wakes Shutdown to test CanShutdown again; it goes on waiting if blocking work remains
  // elsewhere. The worker's pool reference keeps the conditions alive for these signals after
  // lock_ is released.
  can_shutdown_cv_.Signal();
}

// The caller holds lock_. An id is made on the first use of a name and never removed, so the same
// name gives the same sequence for the life of the pool.
int SequencedWorkerPool::Inner::LockedGetNamedTokenID(const std::string& name) {
  DCHECK(!name.empty());
  auto found = named_sequence_tokens_.find(name);
  if (found != named_sequence_tokens_.end()) return found->second;
  const int id = GetSequenceToken().id_;
  named_sequence_tokens_[name] = id;
  return id;
}

// Scans from the oldest task under lock_. With token 5 running and pending tasks of tokens 5, 5
// and 0, the first two are skipped, the third is returned and the unrunnable count is 2.
SequencedWorkerPool::Inner::GetWorkStatus SequencedWorkerPool::Inner::GetWork(
    SequencedTask* task, std::vector<Closure>* delete_these_outside_lock) {
  PoolHistogram(kTaskCount)->Add(static_cast<int>(pending_task_count_));
  int unrunnable_tasks = 0;
  for (auto it = pending_tasks_.begin(); it != pending_tasks_.end();) {
    // A task of a running sequence waits, which keeps its sequence's order.
    if (it->sequence_token_id && current_sequences_.count(it->sequence_token_id)) {
      ++unrunnable_tasks;
      ++it;
      continue;
    }
    // Tested after the sequence check, so a droppable task of a running sequence stays listed
    // until a later pass. Dropped tasks are never BLOCK_SHUTDOWN, so the blocking count does not
    // change.
    if (shutdown_called_ && it->shutdown_behavior != BLOCK_SHUTDOWN) {
      // Destroying a closure can run code that calls the pool, so the caller does it with lock_
      // released.
      delete_these_outside_lock->push_back(std::move(it->task));
      it = pending_tasks_.erase(it);
      --pending_task_count_;
      continue;
    }
    *task = std::move(*it);
    pending_tasks_.erase(it);
    --pending_task_count_;
    if (task->shutdown_behavior == BLOCK_SHUTDOWN) --blocking_shutdown_pending_task_count_;
    PoolHistogram(kUnrunnableTaskCount)->Add(unrunnable_tasks);
    return GET_WORK_FOUND;
  }
  PoolHistogram(kUnrunnableTaskCount)->Add(unrunnable_tasks);
  return GET_WORK_NOT_FOUND;
}

int SequencedWorkerPool::Inner::WillRunWorkerTask(const SequencedTask& task) {
  // Inserted before the check for another worker, so that waiting tasks of this same sequence are
  // no reason to start one.
  if (task.sequence_token_id) current_sequences_.insert(task.sequence_token_id);
  if (task.shutdown_behavior == BLOCK_SHUTDOWN) ++blocking_shutdown_thread_count_;
  return PrepareToStartAdditionalThreadIfHelpful();
}

// Undoes what WillRunWorkerTask marked; the caller must hold lock_ again and pass the same task,
// whose token and behaviour are still set.
void SequencedWorkerPool::Inner::DidRunWorkerTask(const SequencedTask& task) {
  if (task.shutdown_behavior == BLOCK_SHUTDOWN) --blocking_shutdown_thread_count_;
  if (task.sequence_token_id) current_sequences_.erase(task.sequence_token_id);
}

int SequencedWorkerPool::Inner::PrepareToStartAdditionalThreadIfHelpful() {
  // New workers only while every existing one is busy, and one at a time.
  if (shutdown_called_ || thread_being_created_ || threads_.size() >= max_threads_ ||
      waiting_thread_count_ != 0) {
    return 0;
  }
  // Another worker helps only if some pending task is not held back by a running sequence.
  for (const SequencedTask& pending : pending_tasks_) {
    if (!pending.sequence_token_id || !current_sequences_.count(pending.sequence_token_id)) {
      // Set under lock_, so that other callers get 0 meanwhile. A caller given a number must pass
      // it to FinishStartingAdditionalThread, or no further worker would start; with two
      // registered workers that number is 3.
      thread_being_created_ = true;
      return static_cast<int>(threads_.size() + 1);
    }
  }
  return 0;
}

// Call without lock_, which the failure path takes itself.
void SequencedWorkerPool::Inner::FinishStartingAdditionalThread(int thread_number) {
  auto worker = std::make_unique<Worker>(worker_pool_, thread_number, thread_name_prefix_,
                                         worker_references_);
  worker->Start();
  if (worker->HasBeenStarted()) {
    // The thread map owns it from the moment its thread registers.
    worker.release();
    return;
  }
  // The pool goes on with the workers it has, and a waiting Shutdown learns of the change.
  LOG(ERROR) << "Cannot start a worker thread of " << thread_name_prefix_;
  // Declared after worker, so it is released before the failed worker is destroyed and drops its
  // pool reference.
  AutoLock lock(lock_);
  thread_being_created_ = false;
  can_shutdown_cv_.Broadcast();
}

bool SequencedWorkerPool::Inner::IsIdle() const {
  // A pool that has no workers yet and nothing pending counts as idle, since both sides are 0.
  return pending_task_count_ == 0 && waiting_thread_count_ == threads_.size();
}

bool SequencedWorkerPool::Inner::CanShutdown() const {
  // A worker on its way may still take blocking tasks, so wait until it has registered or failed
  // to start.
  if (thread_being_created_) return false;
  // Without any worker nobody could run the blocking tasks still pending.
  if (threads_.empty()) return true;
  // Both counts are needed: one covers blocking tasks being run, the other those still in the
  // list.
  return blocking_shutdown_thread_count_ == 0 && blocking_shutdown_pending_task_count_ == 0;
}

SequencedWorkerPool::SequencedWorkerPool(size_t max_threads, const std::string& thread_name_prefix)
    : SequencedWorkerPool(max_threads, thread_name_prefix, nullptr) {}

SequencedWorkerPool::SequencedWorkerPool(size_t max_threads, const std::string& thread_name_prefix,
                                         TestingObserver* observer)
    : constructor_message_loop_(MessageLoopProxy::current()),
      inner_(new Inner(this, max_threads, thread_name_prefix, observer)) {}

SequencedWorkerPool::~SequencedWorkerPool() = default;

// Chooses the thread for the deletion: this one if it is not a worker, else the loop of the
// constructing thread, else a new detached thread.
void SequencedWorkerPool::OnDestruct() const {
  if (!inner_->RunsTasksOnCurrentThread()) {
    delete this;
    return;
  }
  // Deleting joins every worker, this one included, so it happens elsewhere.
  if (constructor_message_loop_ &&
      constructor_message_loop_->DeleteSoon(
          Location("cr_base::SequencedWorkerPool::OnDestruct",
                   "baselib/src/base/threading/sequenced_worker_pool.cc", 953, GetProgramCounter()),
          this)) {
    return;
  }
  auto deleter = std::make_unique<PoolDeleter>(this);
  // On success the thread owns the deleter; on failure the unique_ptr frees the deleter but not
  // the pool.
  if (PlatformThread::CreateNonJoinable(0, deleter.get())) {
    deleter.release();
  } else {
    LOG(ERROR) << "Cannot start a thread to delete a worker pool; it is leaked";
  }
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::GetSequenceToken() {
  return inner_->GetSequenceToken();
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::GetNamedSequenceToken(
    const std::string& name) {
  return inner_->GetNamedSequenceToken(name);
}

scoped_refptr<SequencedTaskRunner> SequencedWorkerPool::GetSequencedTaskRunner(
    SequenceToken token) {
  return GetSequencedTaskRunnerWithShutdownBehavior(token, BLOCK_SHUTDOWN);
}

scoped_refptr<SequencedTaskRunner> SequencedWorkerPool::GetSequencedTaskRunnerWithShutdownBehavior(
    SequenceToken token, WorkerShutdown shutdown_behavior) {
  return new SequencedWorkerPoolSequencedTaskRunner(this, token, shutdown_behavior);
}

scoped_refptr<TaskRunner> SequencedWorkerPool::GetTaskRunnerWithShutdownBehavior(
    WorkerShutdown shutdown_behavior) {
  return new SequencedWorkerPoolTaskRunner(this, shutdown_behavior);
}

bool SequencedWorkerPool::PostWorkerTask(const Location& from_here, const Closure& task) {
  return inner_->PostTask(nullptr, SequenceToken(), BLOCK_SHUTDOWN, from_here, task);
}

bool SequencedWorkerPool::PostWorkerTaskWithShutdownBehavior(const Location& from_here,
                                                             const Closure& task,
                                                             WorkerShutdown shutdown_behavior) {
  return inner_->PostTask(nullptr, SequenceToken(), shutdown_behavior, from_here, task);
}

// Tasks posted with the same non-null token run one at a time in the order they were posted,
// though not necessarily on the same worker.
bool SequencedWorkerPool::PostSequencedWorkerTask(SequenceToken sequence_token,
                                                  const Location& from_here, const Closure& task) {
  return inner_->PostTask(nullptr, sequence_token, BLOCK_SHUTDOWN, from_here, task);
}

bool SequencedWorkerPool::PostNamedSequencedWorkerTask(const std::string& token_name,
                                                       const Location& from_here,
                                                       const Closure& task) {
  DCHECK(!token_name.empty());
  // The empty token is only a placeholder; Inner::PostTask replaces it with the id kept for the
  // name.
  return inner_->PostTask(&token_name, SequenceToken(), BLOCK_SHUTDOWN, from_here, task);
}

bool SequencedWorkerPool::PostSequencedWorkerTaskWithShutdownBehavior(
    SequenceToken sequence_token, const Location& from_here, const Closure& task,
    WorkerShutdown shutdown_behavior) {
  return inner_->PostTask(nullptr, sequence_token, shutdown_behavior, from_here, task);
}

bool SequencedWorkerPool::PostDelayedTask(const Location& from_here, const Closure& task,
                                          TimeDelta delay) {
  // Where DCHECK is compiled out, a delay is ignored and the task is queued at once.
  DCHECK(delay == TimeDelta());
  return PostWorkerTask(from_here, task);
}

bool SequencedWorkerPool::PostDelayedTask(const Location& from_here, const Closure& task,
                                          int64_t delay_ms) {
  DCHECK_EQ(0, delay_ms);
  return PostWorkerTask(from_here, task);
}

bool SequencedWorkerPool::RunsTasksOnCurrentThread() const {
  return inner_->RunsTasksOnCurrentThread();
}

bool SequencedWorkerPool::IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const {
  return inner_->IsRunningSequenceOnCurrentThread(sequence_token);
}

void SequencedWorkerPool::FlushForTesting() { inner_->FlushForTesting(); }

void SequencedWorkerPool::SignalHasWorkForTesting() { inner_->SignalHasWork(); }

// Posts are refused from here on. Pending BLOCK_SHUTDOWN tasks are finished before this returns,
// provided that the pool has a worker.
void SequencedWorkerPool::Shutdown() {
  // Without a loop on this thread, nothing could take a deletion that a worker's last release
  // would hand on; waiting for the workers' references keeps the last one here.
  inner_->Shutdown(!constructor_message_loop_);
}

}  // namespace cr_base
