// The process-wide table of GDI objects.
#include "gdi/gdi_object.h"

namespace win_gdi {

// Allocated once and never deleted, so lookups during static destruction at exit still find a live
// table.
ObjectTable& ObjectTable::Get() {
  static ObjectTable* const table = new ObjectTable;
  return *table;
}

HGDIOBJ ObjectTable::Add(std::shared_ptr<GdiObject> object, bool stock) {
  // Read before the move below leaves `object` empty.
  HGDIOBJ handle = object->handle();
  std::lock_guard<std::mutex> lock(mutex_);
  objects_[handle] = Entry{std::move(object), stock};
  return handle;
}

std::shared_ptr<GdiObject> ObjectTable::Find(HGDIOBJ handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = objects_.find(handle);
  // The returned copy shares ownership, so the object outlives a Remove on another thread.
  return it == objects_.end() ? nullptr : it->second.object;
}

bool ObjectTable::Remove(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = objects_.find(handle);
  if (it == objects_.end()) return false;
  // A stock entry stays, yet the call reports success.
  if (!it->second.stock) objects_.erase(it);
  return true;
}

}  // namespace win_gdi
