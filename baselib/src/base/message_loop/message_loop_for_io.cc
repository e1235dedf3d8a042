// MessageLoopForIO: forwards to the I/O pump.
#include "base/message_loop/message_loop_for_io.h"

#include "base/logging.h"

// static
MessageLoopForIO* MessageLoopForIO::current() {
  // A thread without a loop gives null, which passes the check and the cast unchanged.
  MessageLoop* loop = MessageLoop::current();
  DCHECK(!loop || loop->type() == TYPE_IO);
  return static_cast<MessageLoopForIO*>(loop);
}

bool MessageLoopForIO::RegisterIOHandler(int fd, IOHandler* handler) {
  return pump_io()->RegisterIOHandler(fd, handler);
}

void MessageLoopForIO::UnregisterIOHandler(int fd) { pump_io()->UnregisterIOHandler(fd); }

// True means that an event was taken, not that filter ran: the pump parks an event of another
// handler for a later call and still returns true.
bool MessageLoopForIO::WaitForIOCompletion(int timeout_ms, IOHandler* filter) {
  return pump_io()->WaitForIOCompletion(timeout_ms, filter);
}

void MessageLoopForIO::AddIOObserver(IOObserver* io_observer) {
  pump_io()->AddIOObserver(io_observer);
}

void MessageLoopForIO::RemoveIOObserver(IOObserver* io_observer) {
  pump_io()->RemoveIOObserver(io_observer);
}
