// Accelerator tables, kept as copies of their entries, and the caret blink time.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "win/user.h"

namespace {

// Keeps a copy of each accelerator table in one process-wide list guarded by a mutex. A handle is
// the address of its copy, and destroying a table looks that address up in the list.
struct AcceleratorTables {
  std::mutex lock;
  std::vector<std::unique_ptr<std::vector<ACCEL>>> tables;
};

AcceleratorTables& Tables() {
  // Not deleted at exit, so the list stays usable while other static objects are destroyed.
  static AcceleratorTables* const tables = new AcceleratorTables();
  return *tables;
}

}  // namespace

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  // Each table has its own allocation, so its address holds when the outer list grows.
  auto table = std::make_unique<std::vector<ACCEL>>(entries, entries + count);
  HACCEL handle = reinterpret_cast<HACCEL>(table.get());
  AcceleratorTables& all = Tables();
  std::lock_guard<std::mutex> hold(all.lock);
  all.tables.push_back(std::move(table));
  return handle;
}

BOOL DestroyAcceleratorTable(HACCEL handle) {
  AcceleratorTables& all = Tables();
  std::lock_guard<std::mutex> hold(all.lock);
  // The handle is compared but not dereferenced, so an unknown one gives FALSE.
  auto it = std::find_if(all.tables.begin(), all.tables.end(), [&](const auto& table) {
    return reinterpret_cast<HACCEL>(table.get()) == handle;
  });
  if (it == all.tables.end()) return FALSE;
  all.tables.erase(it);
  return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }
