// The process's kernel objects (files, events) behind HANDLE values.
#include "kernel/kernel_object_table.h"

#include "win/kernel.h"

namespace win_stand_in {

DWORD KernelObject::Wait(DWORD /*milliseconds*/) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

KernelObjectTable& KernelObjectTable::Get() {
  // Never destroyed: handles stay valid while exit handlers run.
  static KernelObjectTable* table = new KernelObjectTable;
  return *table;
}

HANDLE KernelObjectTable::Add(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(mutex_);
  UINT_PTR value = next_value_;
  next_value_ += 4;
  objects_.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> KernelObjectTable::Find(HANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = objects_.find(reinterpret_cast<UINT_PTR>(handle));
  return it == objects_.end() ? nullptr : it->second;
}

bool KernelObjectTable::Remove(HANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  return objects_.erase(reinterpret_cast<UINT_PTR>(handle)) > 0;
}

}  // namespace win_stand_in
