// MessageLoopForUI: runs with a dispatcher and the pump's observers.
#include "base/message_loop/message_loop_for_ui.h"

#include "base/logging.h"

// static
MessageLoopForUI* MessageLoopForUI::current() {
  MessageLoop* loop = MessageLoop::current();
  DCHECK(!loop || loop->type() == TYPE_UI);
  return static_cast<MessageLoopForUI*>(loop);
}

void MessageLoopForUI::RunWithDispatcher(cr_base::MessagePumpDispatcher* dispatcher) {
  AutoRunState save_state(this);
  // Written after save_state is built, so that the dispatcher belongs to this run and not to one
  // around it.
  state()->dispatcher = dispatcher;
  RunHandler();
}

void MessageLoopForUI::RunAllPendingWithDispatcher(cr_base::MessagePumpDispatcher* dispatcher) {
  AutoRunState save_state(this);
  state()->dispatcher = dispatcher;
  // Set before the handler starts, so the quit request is in place from the first pass of the run.
  state()->quit_received = true;
  RunHandler();
}

void MessageLoopForUI::AddObserver(cr_base::MessagePumpObserver* observer) {
  pump_ui()->AddObserver(observer);
}

void MessageLoopForUI::RemoveObserver(cr_base::MessagePumpObserver* observer) {
  pump_ui()->RemoveObserver(observer);
}

// Only tells the pump's observers; the message itself is not dispatched here.
void MessageLoopForUI::DidProcessMessage(const MSG& message) {
  pump_ui()->DidProcessMessage(message);
}
