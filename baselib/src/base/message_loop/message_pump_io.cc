// MessagePumpForIO: epoll for readiness, an eventfd for wake-ups.
#include "base/message_loop/message_pump_io.h"

#include <errno.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "base/logging.h"
#include "base/message_loop/message_loop_problem.h"

namespace cr_base {

namespace {
// Marks the wake-up descriptor in epoll's data; registered descriptors are never negative.
constexpr uint64_t kWakeupKey = ~0ULL;
}  // namespace

MessagePumpForIO::MessagePumpForIO()
    : epoll_fd_(epoll_create1(EPOLL_CLOEXEC)), wakeup_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  CHECK(epoll_fd_.is_valid() && wakeup_fd_.is_valid()) << "cannot create the I/O pump";
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.u64 = kWakeupKey;
  CHECK(epoll_ctl(epoll_fd_.get(), EPOLL_CTL_ADD, wakeup_fd_.get(), &event) == 0);
}

MessagePumpForIO::~MessagePumpForIO() = default;

void MessagePumpForIO::ScheduleWork() {
  if (have_work_.exchange(1)) return;  // A wake-up is already in flight.
  const uint64_t one = 1;
  if (write(wakeup_fd_.get(), &one, sizeof(one)) != sizeof(one)) {
    // Let the next post try again.
    have_work_.store(0);
    ReportMessageLoopProblem(COMPLETION_POST_ERROR);
  }
}

void MessagePumpForIO::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  // The wait in DoRunLoop times out when the work is due.
  delayed_work_time_ = delayed_work_time;
}

bool MessagePumpForIO::RegisterIOHandler(int fd, IOHandler* handler) {
  epoll_event event = {};
  event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  event.data.u64 = static_cast<uint64_t>(fd);
  if (epoll_ctl(epoll_fd_.get(), EPOLL_CTL_ADD, fd, &event) != 0) return false;
  handlers_[fd] = handler;
  return true;
}

void MessagePumpForIO::UnregisterIOHandler(int fd) {
  if (!handlers_.erase(fd)) return;
  epoll_ctl(epoll_fd_.get(), EPOLL_CTL_DEL, fd, nullptr);
  completed_io_.remove_if([fd](const IOItem& item) { return item.fd == fd; });
}

void MessagePumpForIO::AddIOObserver(IOObserver* obs) { io_observers_.AddObserver(obs); }

void MessagePumpForIO::RemoveIOObserver(IOObserver* obs) { io_observers_.RemoveObserver(obs); }

void MessagePumpForIO::DoRunLoop() {
  for (;;) {
    bool more_work_is_plausible = state_->delegate->DoWork();
    if (state_->should_quit) break;

    more_work_is_plausible |= WaitForIOCompletion(0, nullptr);
    if (state_->should_quit) break;

    more_work_is_plausible |= state_->delegate->DoDelayedWork(&delayed_work_time_);
    if (state_->should_quit) break;
    if (more_work_is_plausible) continue;

    more_work_is_plausible = state_->delegate->DoIdleWork();
    if (state_->should_quit) break;
    if (more_work_is_plausible) continue;

    DCHECK_EQ(1, state_->run_depth) << "Cannot nest an IO message loop!";
    WaitForIOCompletion(GetCurrentDelay(), nullptr);
  }
}

bool MessagePumpForIO::WaitForIOCompletion(int timeout_ms, IOHandler* filter) {
  IOItem item;
  if (completed_io_.empty() || !MatchCompletedIOItem(filter, &item)) {
    if (!GetIOItem(timeout_ms, &item)) return false;
    // The pump's own wake-up, or an event of a descriptor no longer registered.
    if (!item.handler) return true;
    if (filter && item.handler != filter) {
      completed_io_.push_back(item);
      return true;
    }
  }
  DeliverIOItem(item);
  return true;
}

bool MessagePumpForIO::GetIOItem(int timeout_ms, IOItem* item) {
  epoll_event event;
  const int count = epoll_wait(epoll_fd_.get(), &event, 1, timeout_ms);
  // A signal that interrupts the wait counts as nothing dequeued.
  if (count <= 0) return false;
  if (event.data.u64 == kWakeupKey) {
    // One read empties the counter.
    uint64_t value;
    if (read(wakeup_fd_.get(), &value, sizeof(value)) < 0) value = 0;
    // A new wake-up may be sent from now on.
    have_work_.store(0);
    *item = IOItem{nullptr, -1, 0};
    return true;
  }
  const int fd = static_cast<int>(event.data.u64);
  auto it = handlers_.find(fd);
  // A descriptor unregistered while its event was queued has no handler: the event is consumed.
  *item = IOItem{it == handlers_.end() ? nullptr : it->second, fd, event.events};
  return true;
}

bool MessagePumpForIO::MatchCompletedIOItem(IOHandler* filter, IOItem* item) {
  for (auto it = completed_io_.begin(); it != completed_io_.end(); ++it) {
    if (!filter || it->handler == filter) {
      *item = *it;
      completed_io_.erase(it);
      return true;
    }
  }
  return false;
}

void MessagePumpForIO::DeliverIOItem(const IOItem& item) {
  io_observers_.Notify(&IOObserver::WillProcessIOEvent);
  item.handler->OnIOCompleted(item.fd, item.events);
  io_observers_.Notify(&IOObserver::DidProcessIOEvent);
}

}  // namespace cr_base
