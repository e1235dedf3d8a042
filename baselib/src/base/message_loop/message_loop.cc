// MessageLoop: posting, the work, delayed and deferred queues, nested runs and destruction.
#include "base/message_loop/message_loop.h"

#include <atomic>
#include <utility>

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/message_loop/message_pump_default.h"
#include "base/message_loop/message_pump_io.h"
#include "base/message_loop/message_pump_ui.h"
#include "base/message_loop_proxy_impl.h"
#include "base/metrics/linear_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/thread_task_runner_handle.h"
#include "base/threading/thread_local.h"
#include "base/tracked_objects.h"

using cr_base::Closure;
using cr_base::Location;
using cr_base::PendingTask;
using cr_base::TimeDelta;
using cr_base::TimeTicks;

namespace {

// Runs tasks, posted from any thread, on the one thread that owns the loop. A post fixes the
// task's due time, puts it in the incoming queue under a lock and wakes the pump. The pump calls
// back into DoWork, DoDelayedWork and DoIdleWork, which take the incoming tasks over in batches,
// sort delayed ones into their own queue and park non-nestable ones while a nested run is active.
// Each run has an AutoRunState on the stack holding its depth and quit flag. The loop must be
// destroyed on its own thread, outside any run.
cr_base::LazyInstance<cr_base::ThreadLocalPointer<MessageLoop>>::Leaky g_current_loop;

// Set at most once; while null, CreatePump makes the built-in UI pump.
std::atomic<MessageLoop::MessagePumpFactory*> g_ui_pump_factory{nullptr};

std::atomic<bool> g_enable_histogrammer{false};

// Samples of the message histogram.
constexpr int kTaskRunEvent = 0x1;
constexpr int kTimerEvent = 0x2;
constexpr int kLeastNonZeroMessageId = 1;
constexpr int kMaxMessageId = 1099;
constexpr int kNumberOfDistinctMessagesDisplayed = 1100;

const cr_base::Histogram::DescriptionPair kEventDescriptions[] = {
    {kTaskRunEvent, "kTaskRunEvent"},
    {kTimerEvent, "kTimerEvent"},
    {-1, nullptr},
};

// Delays below this ask for the high-resolution timer.
constexpr int64_t kHighResolutionDelayThresholdMs = 32;
// How long a loop holds the high-resolution timer after asking for it.
constexpr int64_t kHighResolutionTimerHoldMs = 1000;
// Destroying pending tasks may post new ones; give up after this many rounds.
constexpr int kMaxDeletePendingTasksPasses = 100;

cr_base::MessagePump* CreatePump(MessageLoop::Type type) {
  switch (type) {
    case MessageLoop::TYPE_UI:
      if (MessageLoop::MessagePumpFactory* factory = g_ui_pump_factory.load()) return factory();
      return new cr_base::MessagePumpForUI();
    case MessageLoop::TYPE_IO:
      return new cr_base::MessagePumpForIO();
    case MessageLoop::TYPE_DEFAULT:
      break;
  }
  return new cr_base::MessagePumpDefault();
}

// Looks the loop up when it runs, not when the closure is made, so it quits the loop of whichever
// thread runs it and does nothing on a thread without one.
void QuitCurrentLoop() {
  if (MessageLoop* loop = MessageLoop::current()) loop->Quit();
}

}  // namespace

MessageLoop::MessageLoop(Type type) : type_(type) {
  DCHECK(!current()) << "should only have one message loop per thread";
  g_current_loop.Get().Set(this);
  message_loop_proxy_ = new cr_base::MessageLoopProxyImpl();
  thread_task_runner_handle_ =
      std::make_unique<cr_base::ThreadTaskRunnerHandle>(message_loop_proxy_);
  pump_ = CreatePump(type);
}

MessageLoop::~MessageLoop() {
  DCHECK_EQ(this, current());
  DCHECK(!state_);

  // Destroying a task may post another; repeat until a pass finds nothing new.
  for (int i = 0; i < kMaxDeletePendingTasksPasses; ++i) {
    DeletePendingTasks();
    ReloadWorkQueue();
    // The second deletion sees only what the first one caused to be posted. If destroying A posts
    // B, the reload brings B in, this call destroys it and returns true, and another round checks
    // whether B posted anything in turn.
    if (!DeletePendingTasks()) break;
  }

  // Comes before the teardown below, so observers still find this loop through current() and the
  // proxy still attached.
  destruction_observers_.Notify(&DestructionObserver::WillDestroyCurrentMessageLoop);

  thread_task_runner_handle_.reset();
  // The proxy is reference-counted and others may keep it beyond this loop, so it has to learn
  // that the loop is going before the reference here is dropped.
  message_loop_proxy_->WillDestroyCurrentMessageLoop();
  message_loop_proxy_ = nullptr;

  g_current_loop.Get().Set(nullptr);

  cr_base::AutoLock lock(incoming_queue_lock_);
  // A set expiration means this loop still holds an activation of the high-resolution timer, which
  // has to be given back.
  if (!high_resolution_timer_expiration_.is_null()) {
    cr_base::Time::ActivateHighResolutionTimer(false);
  }
}

// static
MessageLoop* MessageLoop::current() { return g_current_loop.Get().Get(); }

// static
void MessageLoop::EnableHistogrammer(bool enable_histogrammer) {
  g_enable_histogrammer.store(enable_histogrammer);
}

// static
bool MessageLoop::InitMessagePumpForUIFactory(MessagePumpFactory* factory) {
  MessagePumpFactory* expected = nullptr;
  // Only the first factory is taken; a later call leaves it in place and returns false.
  const bool installed = g_ui_pump_factory.compare_exchange_strong(expected, factory);
  DCHECK(installed);
  return installed;
}

void MessageLoop::PostTask(const Location& from_here, const Closure& task) {
  PostTaskWithDelay(from_here, task, 0, true);
}

void MessageLoop::PostDelayedTask(const Location& from_here, const Closure& task,
                                  int64_t delay_ms) {
  PostTaskWithDelay(from_here, task, delay_ms, true);
}

void MessageLoop::PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta delay) {
  // Rounding up keeps a task from running early, and keeps a delay of 0.2 ms from becoming 0,
  // which would make it an immediate task.
  PostTaskWithDelay(from_here, task, delay.InMillisecondsRoundedUp(), true);
}

void MessageLoop::PostNonNestableTask(const Location& from_here, const Closure& task) {
  PostTaskWithDelay(from_here, task, 0, false);
}

void MessageLoop::PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                             int64_t delay_ms) {
  PostTaskWithDelay(from_here, task, delay_ms, false);
}

void MessageLoop::PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                             TimeDelta delay) {
  PostTaskWithDelay(from_here, task, delay.InMillisecondsRoundedUp(), false);
}

void MessageLoop::PostTaskWithDelay(const Location& from_here, const Closure& task,
                                    int64_t delay_ms, bool nestable) {
  DCHECK(!task.is_null()) << from_here.ToString();
  PendingTask pending_task(from_here, task, CalculateDelayedRuntime(delay_ms), nestable);
  AddToIncomingQueue(&pending_task);
}

void MessageLoop::Run() {
  AutoRunState save_state(this);
  RunHandler();
}

// With the quit flag set from the start, the run ends at the first DoIdleWork that finds no
// deferred task to run. Delayed tasks not yet due stay queued.
void MessageLoop::RunAllPending() {
  AutoRunState save_state(this);
  state_->quit_received = true;
  RunHandler();
}

// Only marks the innermost run; DoIdleWork acts on the mark, so work done before the pump goes
// idle still runs. QuitNow tells the pump directly instead.
void MessageLoop::Quit() {
  if (state_) {
    state_->quit_received = true;
  } else {
    DCHECK(false) << "Must be inside Run to call Quit";
  }
}

void MessageLoop::QuitNow() {
  if (state_) {
    pump_->Quit();
  } else {
    DCHECK(false) << "Must be inside Run to call Quit";
  }
}

// static
Closure MessageLoop::QuitClosure() { return cr_base::Bind(&QuitCurrentLoop); }

void MessageLoop::set_thread_name(const std::string& thread_name) {
  DCHECK(thread_name_.empty()) << "Should not rename this thread!";
  thread_name_ = thread_name;
}

cr_base::scoped_refptr<cr_base::MessageLoopProxy> MessageLoop::message_loop_proxy() {
  return message_loop_proxy_;
}

// A task that starts a nested run must allow nested tasks first, since RunTask has forbidden them
// and DoWork and DoDelayedWork would run nothing.
void MessageLoop::SetNestableTasksAllowed(bool allowed) {
  if (nestable_tasks_allowed_ != allowed) {
    nestable_tasks_allowed_ = allowed;
    if (!nestable_tasks_allowed_) return;
    // Work may have been skipped while nested tasks were blocked.
    pump_->ScheduleWork();
  }
}

bool MessageLoop::IsNested() const { return state_ && state_->run_depth > 1; }

void MessageLoop::AddTaskObserver(TaskObserver* task_observer) {
  DCHECK_EQ(this, current());
  task_observers_.AddObserver(task_observer);
}

void MessageLoop::RemoveTaskObserver(TaskObserver* task_observer) {
  DCHECK_EQ(this, current());
  task_observers_.RemoveObserver(task_observer);
}

void MessageLoop::AddDestructionObserver(DestructionObserver* destruction_observer) {
  DCHECK_EQ(this, current());
  destruction_observers_.AddObserver(destruction_observer);
}

void MessageLoop::RemoveDestructionObserver(DestructionObserver* destruction_observer) {
  DCHECK_EQ(this, current());
  destruction_observers_.RemoveObserver(destruction_observer);
}

// Looks at the incoming queue alone; tasks already taken over, delayed or deferred are not
// noticed.
void MessageLoop::AssertIdle() const {
  cr_base::AutoLock lock(incoming_queue_lock_);
  DCHECK(incoming_queue_.empty());
}

// The states form a chain through the stack: an outer run has depth 1, a run started by one of its
// tasks depth 2. Quitting the inner one leaves the outer quit flag untouched, and the destructor
// makes the outer state current again.
MessageLoop::AutoRunState::AutoRunState(MessageLoop* loop)
    : loop_(loop), previous_state_(loop->state_) {
  run_depth = previous_state_ ? previous_state_->run_depth + 1 : 1;
  loop_->state_ = this;
}

MessageLoop::AutoRunState::~AutoRunState() { loop_->state_ = previous_state_; }

// Called at the start of each run, but makes the histogram once. The thread needs its name by
// then, as the name becomes part of the histogram's.
void MessageLoop::StartHistogrammer() {
  if (!g_enable_histogrammer.load() || message_histogram_ ||
      !cr_base::StatisticsRecorder::IsActive())
    return;
  DCHECK(!thread_name_.empty());
  message_histogram_ = cr_base::LinearHistogram::FactoryGet(
      "MsgLoop:" + thread_name_, kLeastNonZeroMessageId, kMaxMessageId,
      kNumberOfDistinctMessagesDisplayed, cr_base::Histogram::kHexRangePrintingFlag);
  message_histogram_->SetRangeDescriptions(kEventDescriptions);
}

void MessageLoop::HistogramEvent(int event) {
  if (message_histogram_) message_histogram_->Add(event);
}

void MessageLoop::RunHandler() {
  StartHistogrammer();
  if (type_ == TYPE_UI && state_->dispatcher) {
    // The cast is unchecked, so a UI pump from the factory must be a MessagePumpWin if the loop is
    // to run with a dispatcher.
    static_cast<cr_base::MessagePumpWin*>(pump_.get())->RunWithDispatcher(this, state_->dispatcher);
    return;
  }
  pump_->Run(this);
}

void MessageLoop::RunTask(const PendingTask& pending_task) {
  DCHECK(nestable_tasks_allowed_);
  // A task is not re-entered unless it allows nested tasks itself.
  nestable_tasks_allowed_ = false;
  HistogramEvent(kTaskRunEvent);
  const cr_base::TrackedTime start_of_run =
      cr_base::ThreadData::NowForStartOfRun(pending_task.birth_tally);
  task_observers_.Notify(&TaskObserver::WillProcessTask, pending_task.time_posted);
  pending_task.task.Run();
  task_observers_.Notify(&TaskObserver::DidProcessTask, pending_task.time_posted);
  cr_base::ThreadData::TallyRunOnNamedThreadIfTracking(pending_task, start_of_run,
                                                       cr_base::ThreadData::NowForEndOfRun());
  // Set outright rather than restored from a saved value: it was true on entry, and the task may
  // have changed it either way.
  nestable_tasks_allowed_ = true;
}

// True means the task ran. False means it is parked, because it is non-nestable and a nested run
// is active; it then waits for the outermost run to go idle.
bool MessageLoop::DeferOrRunPendingTask(const PendingTask& pending_task) {
  if (pending_task.nestable || state_->run_depth == 1) {
    RunTask(pending_task);
    return true;
  }
  deferred_non_nestable_work_queue_.push(pending_task);
  return false;
}

void MessageLoop::AddToDelayedWorkQueue(const PendingTask& pending_task) {
  PendingTask new_pending_task(pending_task);
  // Records the order of arrival, which the due time cannot tell for two tasks due at the same
  // moment.
  new_pending_task.sequence_num = next_sequence_num_++;
  delayed_work_queue_.push(std::move(new_pending_task));
}

void MessageLoop::AddToIncomingQueue(PendingTask* pending_task) {
  // Holds its own reference to the pump: once the lock is released, the loop's thread may run the
  // task and even destroy the loop, so no member may be touched after that.
  cr_base::scoped_refptr<cr_base::MessagePump> pump;
  {
    cr_base::AutoLock lock(incoming_queue_lock_);
    const bool was_empty = incoming_queue_.empty();
    incoming_queue_.push(std::move(*pending_task));
    // The queue alone holds the task's bound state now.
    pending_task->task.Reset();
    // A queue with tasks in it means an earlier post already saw to the wake-up and the loop has
    // not collected the batch yet.
    if (!was_empty) return;
    pump = pump_;
  }
  // Outside the lock: a burst of posts costs one wake-up.
  pump->ScheduleWork();
}

// Takes the whole batch with one swap, so the lock is not needed for each task. Doing so only when
// the work queue is empty keeps posting order and leaves the incoming queue empty, which the next
// post relies on to wake the pump.
void MessageLoop::ReloadWorkQueue() {
  if (!work_queue_.empty()) return;
  cr_base::AutoLock lock(incoming_queue_lock_);
  if (incoming_queue_.empty()) return;
  incoming_queue_.Swap(&work_queue_);
}

bool MessageLoop::DeletePendingTasks() {
  bool did_work = !work_queue_.empty();
  while (!work_queue_.empty()) {
    // Moved out and popped first, so the task is destroyed after it has left the queue; anything
    // its destructor posts goes to the incoming queue.
    PendingTask pending_task = std::move(work_queue_.front());
    work_queue_.pop();
    // Delayed tasks die in due-time order, with the rest of the delayed queue.
    if (!pending_task.delayed_run_time.is_null()) AddToDelayedWorkQueue(pending_task);
  }
  did_work |= !deferred_non_nestable_work_queue_.empty();
  while (!deferred_non_nestable_work_queue_.empty()) deferred_non_nestable_work_queue_.pop();
  did_work |= !delayed_work_queue_.empty();
  while (!delayed_work_queue_.empty()) delayed_work_queue_.pop();
  return did_work;
}

// Takes one task from the deferred queue, not the delayed one, and only in the outermost run.
bool MessageLoop::ProcessNextDelayedNonNestableTask() {
  if (state_->run_depth != 1) return false;
  if (deferred_non_nestable_work_queue_.empty()) return false;
  PendingTask pending_task = std::move(deferred_non_nestable_work_queue_.front());
  deferred_non_nestable_work_queue_.pop();
  RunTask(pending_task);
  return true;
}

// A null result stands for "no delay", and DoWork tells the two kinds of task apart by it. Posting
// threads call this, hence the lock around the timer's expiration.
TimeTicks MessageLoop::CalculateDelayedRuntime(int64_t delay_ms) {
  DCHECK_GE(delay_ms, 0) << "delay should not be negative";
  TimeTicks delayed_run_time;
  const TimeTicks now = TimeTicks::Now();
  cr_base::AutoLock lock(incoming_queue_lock_);
  if (delay_ms > 0) {
    delayed_run_time = now + TimeDelta::FromMilliseconds(delay_ms);
    // For example, a 20 ms delay posted at 5000 ms is due at 5020 and holds the timer until 6000.
    // Further short delays meanwhile find the expiration set and do not activate it again.
    if (high_resolution_timer_expiration_.is_null() && delay_ms < kHighResolutionDelayThresholdMs &&
        cr_base::Time::ActivateHighResolutionTimer(true)) {
      high_resolution_timer_expiration_ =
          now + TimeDelta::FromMilliseconds(kHighResolutionTimerHoldMs);
    }
  }
  // Expiry is noticed only when something is posted: with a hold until 6000 ms, a post at 6001
  // releases the timer, whatever its own delay.
  if (!high_resolution_timer_expiration_.is_null() && now > high_resolution_timer_expiration_) {
    cr_base::Time::ActivateHighResolutionTimer(false);
    high_resolution_timer_expiration_ = TimeTicks();
  }
  return delayed_run_time;
}

// Runs at most one task per call and returns true if it did. Tasks that are merely sorted into the
// delayed or deferred queue do not count, so the loop goes on to the next one.
bool MessageLoop::DoWork() {
  if (!nestable_tasks_allowed_) return false;
  for (;;) {
    ReloadWorkQueue();
    if (work_queue_.empty()) return false;
    do {
      PendingTask pending_task = std::move(work_queue_.front());
      work_queue_.pop();
      if (!pending_task.delayed_run_time.is_null()) {
        AddToDelayedWorkQueue(pending_task);
        // A new earliest task moves the pump's wake-up forward.
        if (delayed_work_queue_.top().task.Equals(pending_task.task)) {
          pump_->ScheduleDelayedWork(pending_task.delayed_run_time);
        }
      } else if (DeferOrRunPendingTask(pending_task)) {
        return true;
      }
    } while (!work_queue_.empty());
  }
}

bool MessageLoop::DoDelayedWork(TimeTicks* next_delayed_work_time) {
  if (!nestable_tasks_allowed_ || delayed_work_queue_.empty()) {
    // A null time tells the pump there is no delayed work to wait for, and clearing recent_time_
    // makes the next call read the clock again.
    recent_time_ = *next_delayed_work_time = TimeTicks();
    return false;
  }

  // Read the clock only when the earliest task is not yet known to be due.
  const TimeTicks next_run_time = delayed_work_queue_.top().delayed_run_time;
  // With recent_time_ at 100, tasks due at 90 and 95 run without a clock reading. One due at 120
  // needs it: if the clock says 110, the pump is given 120 to wait for.
  if (next_run_time > recent_time_) {
    recent_time_ = TimeTicks::Now();
    if (next_run_time > recent_time_) {
      *next_delayed_work_time = next_run_time;
      return false;
    }
  }

  // The task leaves the queue and the next due time is noted before it runs, because a nested run
  // inside it may work on the same queue.
  PendingTask pending_task = delayed_work_queue_.top();
  delayed_work_queue_.pop();
  if (!delayed_work_queue_.empty()) {
    *next_delayed_work_time = delayed_work_queue_.top().delayed_run_time;
  }
  return DeferOrRunPendingTask(pending_task);
}

// In the outermost run, deferred tasks go first, one per call, and a requested quit waits until
// none is left. A nested run skips them and quits at once, leaving them to the outer run.
bool MessageLoop::DoIdleWork() {
  if (ProcessNextDelayedNonNestableTask()) return true;
  if (state_->quit_received) pump_->Quit();
  return false;
}
