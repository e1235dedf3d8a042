// Named and unnamed event objects of this process.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/kernel_object_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Nothing in the system waits on, sets or resets an event, so the object carries no state.
class EventObject : public KernelObject {};

// Named events stay findable while a handle to them is open.
std::mutex g_names_mutex;
std::map<std::wstring, std::weak_ptr<EventObject>>& NamedEvents() {
  static auto* events = new std::map<std::wstring, std::weak_ptr<EventObject>>;
  return *events;
}

}  // namespace
}  // namespace win_stand_in

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES /*security*/, BOOL /*manual_reset*/,
                    BOOL /*initial_state*/, LPCWSTR name) {
  using win_stand_in::EventObject;
  auto& table = win_stand_in::KernelObjectTable::Get();
  if (name == nullptr || *name == 0) {
    SetLastError(ERROR_SUCCESS);
    return table.Add(std::make_shared<EventObject>());
  }
  std::lock_guard<std::mutex> lock(win_stand_in::g_names_mutex);
  std::weak_ptr<EventObject>& slot = win_stand_in::NamedEvents()[name];
  if (std::shared_ptr<EventObject> existing = slot.lock()) {
    HANDLE handle = table.Add(existing);
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto event = std::make_shared<EventObject>();
  slot = event;
  SetLastError(ERROR_SUCCESS);
  return table.Add(std::move(event));
}
