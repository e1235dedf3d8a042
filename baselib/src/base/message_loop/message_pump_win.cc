// MessagePumpWin: nested runs and the current delay.
#include "base/message_loop/message_pump_win.h"

#include <limits.h>
#include <math.h>

#include "base/logging.h"

namespace cr_base {

void MessagePumpWin::Run(Delegate* delegate) { RunWithDispatcher(delegate, nullptr); }

void MessagePumpWin::RunWithDispatcher(Delegate* delegate, MessagePumpDispatcher* dispatcher) {
  RunState state;
  state.delegate = delegate;
  state.dispatcher = dispatcher;
  state.should_quit = false;
  state.run_depth = state_ ? state_->run_depth + 1 : 1;

  RunState* previous_state = state_;
  state_ = &state;
  DoRunLoop();
  state_ = previous_state;
}

void MessagePumpWin::Quit() {
  DCHECK(state_);
  if (state_) state_->should_quit = true;
}

int MessagePumpWin::GetCurrentDelay() const {
  if (delayed_work_time_.is_null()) return -1;
  const double timeout = ceil((delayed_work_time_ - TimeTicks::Now()).InMillisecondsF());
  if (timeout < 0) return 0;
  // Far-off work: waking early is harmless, an overflowing wait is not.
  return timeout > INT_MAX ? INT_MAX : static_cast<int>(timeout);
}

}  // namespace cr_base
