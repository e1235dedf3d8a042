// MessagePumpDefault: run tasks while there are any, else sleep until posted or due.
#include "base/message_loop/message_pump_default.h"

namespace cr_base {

// Auto-reset and not signalled at first: a Signal that comes before the wait is kept and ends that
// wait at once, so the wake-up is not lost.
MessagePumpDefault::MessagePumpDefault() : event_(false, false) {}

MessagePumpDefault::~MessagePumpDefault() = default;

void MessagePumpDefault::Run(Delegate* delegate) {
  for (;;) {
    bool did_work = delegate->DoWork();
    if (!keep_running_) break;

    did_work |= delegate->DoDelayedWork(&delayed_work_time_);
    if (!keep_running_) break;
    if (did_work) continue;

    did_work = delegate->DoIdleWork();
    if (!keep_running_) break;
    if (did_work) continue;

    if (delayed_work_time_.is_null()) {
      event_.Wait();
    } else {
      const TimeDelta delay = delayed_work_time_ - TimeTicks::Now();
      if (delay > TimeDelta()) {
        event_.TimedWait(delay);
      } else {
        // Due already: the next DoDelayedWork runs it.
        delayed_work_time_ = TimeTicks();
      }
    }
  }
  // Set again so that the pump can be run anew, and so that an outer Run goes on after a nested
  // one has quit.
  keep_running_ = true;
}

// Does not signal event_, so Run sees the request only after a delegate call returns.
void MessagePumpDefault::Quit() { keep_running_ = false; }

void MessagePumpDefault::ScheduleWork() { event_.Signal(); }

void MessagePumpDefault::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  delayed_work_time_ = delayed_work_time;
}

}  // namespace cr_base
