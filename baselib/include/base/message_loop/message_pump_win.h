// MessagePumpWin: what the UI and I/O pumps share: nested run states, the wake-up flag and the
// delay until delayed work.
#pragma once

#include <stdint.h>

#include <atomic>

#include "base/message_loop/message_pump.h"

namespace cr_base {

class MessagePumpDispatcher;

class MessagePumpWin : public MessagePump {
 public:
  MessagePumpWin() = default;

  void Run(Delegate* delegate) override;
  // Runs until Quit; a UI pump hands each message to the dispatcher when there is one.
  void RunWithDispatcher(Delegate* delegate, MessagePumpDispatcher* dispatcher);
  void Quit() override;

 protected:
  struct RunState {
    Delegate* delegate;
    MessagePumpDispatcher* dispatcher;
    bool should_quit;
    // 1 for the outermost run.
    int run_depth;
  };

  ~MessagePumpWin() override = default;

  virtual void DoRunLoop() = 0;

  // Milliseconds until the delayed work is due, rounded up: -1 without delayed work, 0 when it
  // is already due.
  int GetCurrentDelay() const;

  // Null when no delayed work is waiting.
  TimeTicks delayed_work_time_;
  // 1 while a wake-up is in flight, so that at most one is; changed only by exchange.
  std::atomic<int32_t> have_work_{0};
  // The innermost run, or null outside Run.
  RunState* state_ = nullptr;
};

}  // namespace cr_base
