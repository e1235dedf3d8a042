// The process's kernel objects (files, events) behind HANDLE values.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/types.h"

namespace win_stand_in {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // WaitForSingleObject's answer for this object; objects nothing can wait for fail the wait.
  virtual DWORD Wait(DWORD milliseconds);
};

class KernelObjectTable {
 public:
  static KernelObjectTable& Get();

  HANDLE Add(std::shared_ptr<KernelObject> object);
  // Null for a handle that is not open.
  std::shared_ptr<KernelObject> Find(HANDLE handle);
  template <typename T>
  std::shared_ptr<T> FindAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }
  // False for a handle that is not open.
  bool Remove(HANDLE handle);

 private:
  KernelObjectTable() = default;

  std::mutex mutex_;
  std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects_;
  // Handle values are multiples of 4 and never reused, so a stale handle stays invalid.
  UINT_PTR next_value_ = 0x100;
};

}  // namespace win_stand_in
