// MessagePump: the wait-and-dispatch engine under a message loop, and the loop's side of it.
#pragma once

#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace cr_base {

class MessagePump : public RefCountedThreadSafe<MessagePump> {
 public:
  // The loop answers the pump's calls for work; each returns true when it did some.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual bool DoWork() = 0;
    // Sets `next_delayed_work_time` to the time of the next delayed task, or null when none.
    virtual bool DoDelayedWork(TimeTicks* next_delayed_work_time) = 0;
    virtual bool DoIdleWork() = 0;
  };

  MessagePump() = default;
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;

  // Calls the delegate until Quit; runs on the loop's thread.
  virtual void Run(Delegate* delegate) = 0;
  // Makes the innermost Run return once control is back in the pump.
  virtual void Quit() = 0;
  // Wakes the pump to call DoWork; the only call allowed from other threads.
  virtual void ScheduleWork() = 0;
  // Wakes the pump to call DoDelayedWork at the given time.
  virtual void ScheduleDelayedWork(const TimeTicks& delayed_work_time) = 0;

 protected:
  friend class RefCountedThreadSafe<MessagePump>;
  virtual ~MessagePump() = default;
};

}  // namespace cr_base
