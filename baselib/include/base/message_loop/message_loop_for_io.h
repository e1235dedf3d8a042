// MessageLoopForIO: an I/O loop seen with its pump's descriptor calls.
#pragma once

#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_pump_io.h"

class MessageLoopForIO : public MessageLoop {
 public:
  typedef cr_base::MessagePumpForIO::IOHandler IOHandler;
  typedef cr_base::MessagePumpForIO::IOObserver IOObserver;

  MessageLoopForIO() : MessageLoop(TYPE_IO) {}

  // The calling thread's loop, which must be an I/O loop, or null.
  static MessageLoopForIO* current();

  bool RegisterIOHandler(int fd, IOHandler* handler);
  void UnregisterIOHandler(int fd);
  bool WaitForIOCompletion(int timeout_ms, IOHandler* filter);
  void AddIOObserver(IOObserver* io_observer);
  void RemoveIOObserver(IOObserver* io_observer);

 private:
  cr_base::MessagePumpForIO* pump_io() const {
    return static_cast<cr_base::MessagePumpForIO*>(pump());
  }
};
