// MessageLoop: the per-thread task loop, fed from any thread and run by its own thread's pump.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop/message_pump.h"
#include "base/observer_list.h"
#include "base/pending_task.h"
#include "base/sequenced_task_runner_helpers.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace cr_base {
class Histogram;
class MessageLoopProxy;
class MessageLoopProxyImpl;
class MessagePumpDispatcher;
class ThreadTaskRunnerHandle;
}  // namespace cr_base

// Tasks run on the loop's thread in posting order, delayed tasks by due time (posting order for
// equal times). A loop must be created, run and destroyed on one thread; other threads post to
// it while it lives, or safely through its proxy at any time.
class MessageLoop : public cr_base::MessagePump::Delegate {
 public:
  enum Type {
    // Tasks only.
    TYPE_DEFAULT,
    // Tasks, window messages and window timers of the thread.
    TYPE_UI,
    // Tasks and readiness of registered descriptors.
    TYPE_IO,
  };

  // Told before and after every task.
  class TaskObserver {
   public:
    virtual void WillProcessTask(cr_base::TimeTicks time_posted) = 0;
    virtual void DidProcessTask(cr_base::TimeTicks time_posted) = 0;

   protected:
    virtual ~TaskObserver() = default;
  };

  // Told once, on the loop's thread, just before the loop dies.
  class DestructionObserver {
   public:
    virtual void WillDestroyCurrentMessageLoop() = 0;

   protected:
    virtual ~DestructionObserver() = default;
  };

  typedef cr_base::MessagePump* MessagePumpFactory();

  explicit MessageLoop(Type type = TYPE_DEFAULT);
  ~MessageLoop() override;
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // The calling thread's loop, or null.
  static MessageLoop* current();

  // Loops that start running afterwards count their task runs in a histogram "MsgLoop:" plus
  // the thread name, while a statistics recorder is active. Off by default.
  static void EnableHistogrammer(bool enable_histogrammer);

  // Makes the pumps of later UI loops; may be set once per process.
  static bool InitMessagePumpForUIFactory(MessagePumpFactory* factory);

  // Any thread. Every post is accepted; the task must not be null. Delays are in milliseconds or
  // a TimeDelta rounded up to whole milliseconds, and must not be negative.
  void PostTask(const cr_base::Location& from_here, const cr_base::Closure& task);
  void PostDelayedTask(const cr_base::Location& from_here, const cr_base::Closure& task,
                       int64_t delay_ms);
  void PostDelayedTask(const cr_base::Location& from_here, const cr_base::Closure& task,
                       cr_base::TimeDelta delay);
  // Never run inside a nested Run.
  void PostNonNestableTask(const cr_base::Location& from_here, const cr_base::Closure& task);
  void PostNonNestableDelayedTask(const cr_base::Location& from_here, const cr_base::Closure& task,
                                  int64_t delay_ms);
  void PostNonNestableDelayedTask(const cr_base::Location& from_here, const cr_base::Closure& task,
                                  cr_base::TimeDelta delay);

  // Deletes the object, or drops one reference on it, as a non-nestable task.
  template <class T>
  void DeleteSoon(const cr_base::Location& from_here, const T* object) {
    PostNonNestableTask(from_here, cr_base::Bind(&cr_base::DeleteHelper<T>::DoDelete, object));
  }
  template <class T>
  void ReleaseSoon(const cr_base::Location& from_here, const T* object) {
    PostNonNestableTask(from_here, cr_base::Bind(&cr_base::ReleaseHelper<T>::DoRelease, object));
  }

  // The loop's thread only. Run may be nested.
  void Run();
  // Runs the work that is due, then returns.
  void RunAllPending();
  // The innermost Run returns once the loop is idle: due and incoming tasks run first.
  void Quit();
  // The innermost Run returns after the current task; queued tasks stay queued.
  void QuitNow();
  // Quits whatever loop is current when the closure runs.
  static cr_base::Closure QuitClosure();

  Type type() const { return type_; }

  // A loop is named once.
  void set_thread_name(const std::string& thread_name);
  const std::string& thread_name() const { return thread_name_; }

  // Shared and counted: the proxy may outlive the loop.
  cr_base::scoped_refptr<cr_base::MessageLoopProxy> message_loop_proxy();

  // A running task blocks nested tasks unless it allows them here.
  void SetNestableTasksAllowed(bool allowed);
  bool NestableTasksAllowed() const { return nestable_tasks_allowed_; }
  bool IsNested() const;
  bool is_running() const { return state_ != nullptr; }

  void AddTaskObserver(TaskObserver* task_observer);
  void RemoveTaskObserver(TaskObserver* task_observer);
  void AddDestructionObserver(DestructionObserver* destruction_observer);
  void RemoveDestructionObserver(DestructionObserver* destruction_observer);

  // Debug builds check that nothing is waiting in the incoming queue.
  void AssertIdle() const;

  // Set while a native modal loop runs on this thread; the UI pump then lets only paint and
  // timer messages through between tasks.
  void set_os_modal_loop(bool os_modal_loop) { os_modal_loop_ = os_modal_loop; }
  bool os_modal_loop() const { return os_modal_loop_; }

 protected:
  struct RunState {
    // 1 for the outermost Run.
    int run_depth = 0;
    bool quit_received = false;
    // UI loops only.
    cr_base::MessagePumpDispatcher* dispatcher = nullptr;
  };

  // One per Run: pushes a run state and pops it at the end of the scope.
  class AutoRunState : public RunState {
   public:
    explicit AutoRunState(MessageLoop* loop);
    ~AutoRunState();
    AutoRunState(const AutoRunState&) = delete;
    AutoRunState& operator=(const AutoRunState&) = delete;

   private:
    MessageLoop* loop_;
    RunState* previous_state_;
  };

  void RunHandler();

  cr_base::MessagePump* pump() const { return pump_.get(); }
  RunState* state() const { return state_; }

 private:
  void RunTask(const cr_base::PendingTask& pending_task);
  void StartHistogrammer();
  void HistogramEvent(int event);
  // Runs the task, or defers it when it may not run inside a nested loop; true when it ran.
  bool DeferOrRunPendingTask(const cr_base::PendingTask& pending_task);
  void AddToDelayedWorkQueue(const cr_base::PendingTask& pending_task);
  void AddToIncomingQueue(cr_base::PendingTask* pending_task);
  // Moves the incoming queue into the empty work queue in one step.
  void ReloadWorkQueue();
  // True when any queue held a task.
  bool DeletePendingTasks();
  bool ProcessNextDelayedNonNestableTask();
  void PostTaskWithDelay(const cr_base::Location& from_here, const cr_base::Closure& task,
                         int64_t delay_ms, bool nestable);
  cr_base::TimeTicks CalculateDelayedRuntime(int64_t delay_ms);

  bool DoWork() override;
  bool DoDelayedWork(cr_base::TimeTicks* next_delayed_work_time) override;
  bool DoIdleWork() override;

  const Type type_;
  // Loop thread only.
  cr_base::TaskQueue work_queue_;
  cr_base::DelayedTaskQueue delayed_work_queue_;
  // A cached "now": many due delayed tasks run against one reading of the clock.
  cr_base::TimeTicks recent_time_;
  cr_base::TaskQueue deferred_non_nestable_work_queue_;
  cr_base::scoped_refptr<cr_base::MessagePump> pump_;
  cr_base::ObserverList<DestructionObserver> destruction_observers_;
  bool nestable_tasks_allowed_ = true;
  std::string thread_name_;
  // Null until a run starts it (see EnableHistogrammer).
  cr_base::Histogram* message_histogram_ = nullptr;
  // Filled by any thread under its lock.
  cr_base::TaskQueue incoming_queue_;
  mutable cr_base::Lock incoming_queue_lock_;
  RunState* state_ = nullptr;
  // Null unless this loop holds the high-resolution timer; guarded by the incoming lock, since
  // posting threads update it.
  cr_base::TimeTicks high_resolution_timer_expiration_;
  bool os_modal_loop_ = false;
  int next_sequence_num_ = 0;
  cr_base::ObserverList<TaskObserver> task_observers_;
  cr_base::scoped_refptr<cr_base::MessageLoopProxyImpl> message_loop_proxy_;
  std::unique_ptr<cr_base::ThreadTaskRunnerHandle> thread_task_runner_handle_;
};
