// ObjectWatcher: waits for an event or a process without blocking, and reports the signal as a
// task on the loop of the thread that started the watch.
#pragma once

#include <memory>

#include "base/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/waitable_event.h"

namespace cr_base {
namespace win {

// What a watch can wait for here: one of the runtime's waitable events, or a process through
// its pidfd. The watcher owns neither.
class WatchedObject {
 public:
  WatchedObject() = default;
  static WatchedObject ForEvent(WaitableEvent* event) { return WatchedObject(event, -1); }
  // `pidfd` comes from pidfd_open and becomes readable when the process ends.
  static WatchedObject ForProcess(int pidfd) { return WatchedObject(nullptr, pidfd); }

  bool is_null() const { return !event_ && pidfd_ < 0; }
  WaitableEvent* event() const { return event_; }
  int pidfd() const { return pidfd_; }
  bool operator==(const WatchedObject& other) const = default;

 private:
  WatchedObject(WaitableEvent* event, int pidfd) : event_(event), pidfd_(pidfd) {}

  WaitableEvent* event_ = nullptr;
  int pidfd_ = -1;
};

// A watch fires at most once. Everything but the wait itself happens on the origin thread.
class ObjectWatcher : public MessageLoop::DestructionObserver {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // On the origin thread, once the watch has ended: the delegate may start a new watch or
    // delete the watcher.
    virtual void OnObjectSignaled(WatchedObject object) = 0;
  };

  ObjectWatcher();
  // Stops the watch.
  ~ObjectWatcher() override;
  ObjectWatcher(const ObjectWatcher&) = delete;
  ObjectWatcher& operator=(const ObjectWatcher&) = delete;

  // False when a watch is already active, or when the thread has no message loop or the wait
  // cannot be started.
  bool StartWatching(WatchedObject object, Delegate* delegate);
  // False when no watch is active. Returns after a signal already being reported has been
  // posted; that notification then does nothing.
  bool StopWatching();
  // Null when not watching.
  WatchedObject GetWatchedObject() const { return object_; }

 private:
  class Wait;

  // On the wait thread.
  static void DoneWaiting(ObjectWatcher* watcher);
  // On the origin thread.
  void Signal(Delegate* delegate);

  void WillDestroyCurrentMessageLoop() override;

  Closure callback_;
  WatchedObject object_;
  std::unique_ptr<Wait> wait_;
  MessageLoop* origin_loop_ = nullptr;
  WeakPtrFactory<ObjectWatcher> weak_factory_{this};
};

}  // namespace win
}  // namespace cr_base
