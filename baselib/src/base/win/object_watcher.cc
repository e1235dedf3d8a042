// ObjectWatcher: one wait thread per watch, cancelled and joined by StopWatching.
#include "base/win/object_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "base/bind.h"
#include "base/files/scoped_file.h"
#include "base/logging.h"
#include "base/threading/platform_thread.h"

namespace cr_base {
namespace win {

// The system-side wait: a thread that blocks until the object is signalled or the wait is
// cancelled, and tells the watcher only in the first case.
class ObjectWatcher::Wait : public PlatformThread::Delegate {
 public:
  Wait(WatchedObject object, ObjectWatcher* watcher)
      : object_(object),
        watcher_(watcher),
        cancel_event_(true, false),
        cancel_fd_(eventfd(0, EFD_CLOEXEC)) {}

  // Cancels the wait and returns once the thread has ended; a signal seen before the
  // cancellation is still reported.
  ~Wait() override {
    if (!started_) return;
    cancel_event_.Signal();
    const uint64_t one = 1;
    if (write(cancel_fd_.get(), &one, sizeof(one)) != sizeof(one)) {
      LOG_GETLASTERROR(ERROR) << "cannot cancel an object wait";
    }
    PlatformThread::Join(thread_);
  }

  bool Start() {
    if (!cancel_fd_.is_valid()) return false;
    started_ = PlatformThread::Create(0, this, &thread_);
    return started_;
  }

  void ThreadMain() override {
    if (WaitForObject()) ObjectWatcher::DoneWaiting(watcher_);
  }

 private:
  // True when the object was signalled; the object wins when both are.
  bool WaitForObject() {
    if (WaitableEvent* event = object_.event()) {
      WaitableEvent* events[] = {event, &cancel_event_};
      return WaitableEvent::WaitMany(events, 2) == 0;
    }
    pollfd fds[] = {{object_.pidfd(), POLLIN, 0}, {cancel_fd_.get(), POLLIN, 0}};
    for (;;) {
      const int ready = poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      // A descriptor that cannot be polled ends the wait without a signal.
      return ready > 0 && fds[0].revents != 0 && !(fds[0].revents & POLLNVAL);
    }
  }

  const WatchedObject object_;
  ObjectWatcher* const watcher_;
  WaitableEvent cancel_event_;
  ScopedFD cancel_fd_;
  PlatformThreadHandle thread_ = kNullThreadHandle;
  bool started_ = false;
};

ObjectWatcher::ObjectWatcher() = default;

ObjectWatcher::~ObjectWatcher() { StopWatching(); }

bool ObjectWatcher::StartWatching(WatchedObject object, Delegate* delegate) {
  if (wait_) return false;
  MessageLoop* loop = MessageLoop::current();
  DCHECK(loop);
  if (!loop || object.is_null()) return false;

  // Everything is set before the wait starts: it may end at once.
  callback_ = Bind(&ObjectWatcher::Signal, weak_factory_.GetWeakPtr(), delegate);
  object_ = object;
  origin_loop_ = loop;
  wait_ = std::make_unique<Wait>(object, this);
  if (!wait_->Start()) {
    wait_.reset();
    object_ = WatchedObject();
    callback_.Reset();
    origin_loop_ = nullptr;
    return false;
  }
  loop->AddDestructionObserver(this);
  return true;
}

bool ObjectWatcher::StopWatching() {
  if (!wait_) return false;
  DCHECK_EQ(origin_loop_, MessageLoop::current());
  // Blocks until a report already under way has been posted.
  wait_.reset();
  // A notification already posted finds no watcher.
  weak_factory_.InvalidateWeakPtrs();
  object_ = WatchedObject();
  callback_.Reset();
  MessageLoop::current()->RemoveDestructionObserver(this);
  origin_loop_ = nullptr;
  return true;
}

void ObjectWatcher::DoneWaiting(ObjectWatcher* watcher) {
  // The origin loop lives: its destruction stops this watch, which waits for this call.
  watcher->origin_loop_->PostTask(
      Location("cr_base::win::ObjectWatcher::DoneWaiting", "baselib/src/base/win/object_watcher.cc",
               91, GetProgramCounter()),
      watcher->callback_);
  watcher->callback_.Reset();
}

void ObjectWatcher::Signal(Delegate* delegate) {
  // The watch ends before the delegate runs, so the delegate may watch again or delete us.
  const WatchedObject object = object_;
  StopWatching();
  delegate->OnObjectSignaled(object);
}

void ObjectWatcher::WillDestroyCurrentMessageLoop() {
  // The loop must not be used once it is gone.
  StopWatching();
}

}  // namespace win
}  // namespace cr_base
