// MessagePumpForIO: a pump that runs tasks and reports readiness of registered descriptors.
#pragma once

#include <stdint.h>

#include <list>
#include <map>

#include "base/files/scoped_file.h"
#include "base/message_loop/message_pump_win.h"
#include "base/observer_list.h"

namespace cr_base {

// Sleeps in epoll; other threads wake it through an eventfd. Registered descriptors are watched
// edge-triggered for reading and writing, so each change of readiness is reported once.
class MessagePumpForIO : public MessagePumpWin {
 public:
  class IOHandler {
   public:
    virtual ~IOHandler() = default;
    // `events` are the epoll events that fired (EPOLLIN, EPOLLOUT, EPOLLERR, EPOLLHUP, ...).
    virtual void OnIOCompleted(int fd, uint32_t events) = 0;
  };

  // Told around every delivery to a handler.
  class IOObserver {
   public:
    virtual void WillProcessIOEvent() = 0;
    virtual void DidProcessIOEvent() = 0;

   protected:
    virtual ~IOObserver() = default;
  };

  MessagePumpForIO();

  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

  // The loop's thread. False when the descriptor cannot be watched.
  bool RegisterIOHandler(int fd, IOHandler* handler);
  // Stops watching; readiness already noted for the descriptor is dropped.
  void UnregisterIOHandler(int fd);

  // Waits at most `timeout_ms` (-1: no limit) for one readiness event and delivers it, or, with
  // a filter, delivers only one of the filter's and keeps the others for later unfiltered waits.
  // True when it delivered or consumed an event.
  bool WaitForIOCompletion(int timeout_ms, IOHandler* filter);

  void AddIOObserver(IOObserver* obs);
  void RemoveIOObserver(IOObserver* obs);

 private:
  struct IOItem {
    IOHandler* handler;
    int fd;
    uint32_t events;
  };

  ~MessagePumpForIO() override;

  void DoRunLoop() override;
  bool GetIOItem(int timeout_ms, IOItem* item);
  bool MatchCompletedIOItem(IOHandler* filter, IOItem* item);
  void DeliverIOItem(const IOItem& item);

  ScopedFD epoll_fd_;
  ScopedFD wakeup_fd_;
  std::map<int, IOHandler*> handlers_;
  // Events taken by a filtered wait for other handlers, in arrival order.
  std::list<IOItem> completed_io_;
  ObserverList<IOObserver> io_observers_;
};

}  // namespace cr_base
