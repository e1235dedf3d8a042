// MessagePumpDefault: a pump that only runs tasks, sleeping on an event between them.
#pragma once

#include "base/message_loop/message_pump.h"
#include "base/synchronization/waitable_event.h"

namespace cr_base {

class MessagePumpDefault : public MessagePump {
 public:
  MessagePumpDefault();

  void Run(Delegate* delegate) override;
  void Quit() override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

 private:
  ~MessagePumpDefault() override;

  bool keep_running_ = true;
  // Signalled when work is posted; auto-reset, so one wake-up per signal.
  WaitableEvent event_;
  // Null when no delayed task is waiting.
  TimeTicks delayed_work_time_;
};

}  // namespace cr_base
