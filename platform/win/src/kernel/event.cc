// Named and unnamed event objects of this process.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/kernel_object_table.h"
#include "win/kernel.h"
#include "win/synch.h"

namespace win_stand_in {
namespace {

// Implements events as shared objects reached through handles in KernelObjectTable. CreateEventW
// makes an object or, for a name still in use, adds a handle to the existing one. SetEvent and
// ResetEvent resolve their handle through FindEvent and change the flag that Wait blocks on. Each
// object guards its flag with its own mutex, while g_names_mutex guards the map of names.
class EventObject : public KernelObject {
 public:
  EventObject(bool manual_reset, bool signaled)
      : manual_reset_(manual_reset), signaled_(signaled) {}

  void Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag stays set when nobody is waiting, so a later Wait returns at once.
    signaled_ = true;
    // An auto-reset event releases one waiter; a manual one all of them.
    if (manual_reset_) {
      changed_.notify_all();
    } else {
      changed_.notify_one();
    }
  }

  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signaled_ = false;
  }

  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Checking the flag covers spurious wakeups and makes a timeout of 0 a plain poll.
    auto is_signaled = [this] { return signaled_; };
    if (milliseconds == INFINITE) {
      changed_.wait(lock, is_signaled);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), is_signaled)) {
      return WAIT_TIMEOUT;
    }
    // Cleared under the lock that saw it set, so one signal of an auto-reset event lets a single
    // waiter through. Two Set calls before a wait count as one.
    if (!manual_reset_) signaled_ = false;
    return WAIT_OBJECT_0;
  }

 private:
  const bool manual_reset_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signaled_;
};

// Named events stay findable while a handle to them is open.
std::mutex g_names_mutex;
// Weak pointers keep the map from prolonging an event's life; an expired slot is refilled when its
// name is created again.
std::map<std::wstring, std::weak_ptr<EventObject>>& NamedEvents() {
  static auto* events = new std::map<std::wstring, std::weak_ptr<EventObject>>;
  return *events;
}

// The event behind `handle`; null, with ERROR_INVALID_HANDLE, for anything else.
std::shared_ptr<EventObject> FindEvent(HANDLE handle) {
  auto event = KernelObjectTable::Get().FindAs<EventObject>(handle);
  if (!event) SetLastError(ERROR_INVALID_HANDLE);
  return event;
}

}  // namespace
}  // namespace win_stand_in

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES /*security*/, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name) {
  using win_stand_in::EventObject;
  auto& table = win_stand_in::KernelObjectTable::Get();
  if (name == nullptr || *name == 0) {
    SetLastError(ERROR_SUCCESS);
    return table.Add(std::make_shared<EventObject>(manual_reset, initial_state));
  }
  // Held from lookup to insertion, so two threads cannot both create the same name.
  std::lock_guard<std::mutex> lock(win_stand_in::g_names_mutex);
  std::weak_ptr<EventObject>& slot = win_stand_in::NamedEvents()[name];
  if (std::shared_ptr<EventObject> existing = slot.lock()) {
    HANDLE handle = table.Add(existing);
    // Set after Add so that this code is the one the caller sees. The existing event keeps its own
    // reset mode and state.
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto event = std::make_shared<EventObject>(manual_reset, initial_state);
  slot = event;
  SetLastError(ERROR_SUCCESS);
  return table.Add(std::move(event));
}

BOOL SetEvent(HANDLE event) {
  // The shared pointer keeps the event alive during the call even if another thread closes the
  // handle.
  auto object = win_stand_in::FindEvent(event);
  if (!object) return FALSE;
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = win_stand_in::FindEvent(event);
  if (!object) return FALSE;
  object->Reset();
  return TRUE;
}
