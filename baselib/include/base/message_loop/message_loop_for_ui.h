// MessageLoopForUI: a UI loop seen with its pump's window-message calls.
#pragma once

#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_pump_ui.h"

class MessageLoopForUI : public MessageLoop {
 public:
  MessageLoopForUI() : MessageLoop(TYPE_UI) {}

  // The calling thread's loop, which must be a UI loop, or null.
  static MessageLoopForUI* current();

  // Like Run and RunAllPending, with every window message handed to the dispatcher.
  void RunWithDispatcher(cr_base::MessagePumpDispatcher* dispatcher);
  void RunAllPendingWithDispatcher(cr_base::MessagePumpDispatcher* dispatcher);

  void AddObserver(cr_base::MessagePumpObserver* observer);
  void RemoveObserver(cr_base::MessagePumpObserver* observer);
  // Tells the observers that a message was processed outside the pump.
  void DidProcessMessage(const MSG& message);

 private:
  cr_base::MessagePumpForUI* pump_ui() const {
    return static_cast<cr_base::MessagePumpForUI*>(pump());
  }
};
