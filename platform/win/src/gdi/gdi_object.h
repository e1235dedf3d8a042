// GDI objects behind the opaque handles, and the process-wide table that validates handles.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/types.h"

namespace win_gdi {

enum class ObjectKind { kBitmap, kFont, kPen, kBrush, kRegion };

// A handle is the address of its object; the table keeps every live object, so a stale or foreign
// handle is refused instead of followed.
class GdiObject {
 public:
  virtual ~GdiObject() = default;
  virtual ObjectKind kind() const = 0;
  HGDIOBJ handle() { return this; }
};

class ObjectTable {
 public:
  static ObjectTable& Get();

  // Takes the object into the table; returns its handle.
  HGDIOBJ Add(std::shared_ptr<GdiObject> object, bool stock = false);
  std::shared_ptr<GdiObject> Find(HGDIOBJ handle);
  template <typename T>
  std::shared_ptr<T> Find(HGDIOBJ handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }
  // Drops the handle; the object lives on while a device context still holds it. Stock objects
  // stay. False for an unknown handle.
  bool Remove(HGDIOBJ handle);

 private:
  struct Entry {
    std::shared_ptr<GdiObject> object;
    bool stock;
  };
  std::mutex mutex_;
  std::unordered_map<HGDIOBJ, Entry> objects_;
};

}  // namespace win_gdi
