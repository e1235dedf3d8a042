// ThreadLocalPointer and ThreadLocalBoolean: one operating-system thread-local slot each.
#pragma once

#include <pthread.h>

namespace cr_base {
namespace internal {

// The key is one value shared by all threads, while the pointer stored under it is separate for
// each thread.
struct ThreadLocalPlatform {
  typedef pthread_key_t SlotType;

  static void AllocateSlot(SlotType& slot);
  static void FreeSlot(SlotType& slot);
  static void* GetValueFromSlot(SlotType& slot);
  static void SetValueInSlot(SlotType& slot, void* value);
};

}  // namespace internal

// Holds a bare pointer per thread and does not own it: neither Set nor the destructor deletes the
// pointee, so whoever sets it must manage its lifetime.
template <typename Type>
class ThreadLocalPointer {
 public:
  ThreadLocalPointer() { internal::ThreadLocalPlatform::AllocateSlot(slot_); }
  ~ThreadLocalPointer() { internal::ThreadLocalPlatform::FreeSlot(slot_); }
  ThreadLocalPointer(const ThreadLocalPointer&) = delete;
  ThreadLocalPointer& operator=(const ThreadLocalPointer&) = delete;

  Type* Get() { return static_cast<Type*>(internal::ThreadLocalPlatform::GetValueFromSlot(slot_)); }
  void Set(Type* ptr) {
    // Type may be const, which static_cast alone cannot turn into void*; the const is cast away
    // for storage and comes back with Type in Get.
    internal::ThreadLocalPlatform::SetValueInSlot(slot_,
                                                  const_cast<void*>(static_cast<const void*>(ptr)));
  }

 private:
  internal::ThreadLocalPlatform::SlotType slot_;
};

// Stores its own address for true and null for false; every thread starts with false.
class ThreadLocalBoolean {
 public:
  ThreadLocalBoolean() = default;
  ThreadLocalBoolean(const ThreadLocalBoolean&) = delete;
  ThreadLocalBoolean& operator=(const ThreadLocalBoolean&) = delete;

  bool Get() { return tlp_.Get() != nullptr; }
  // The address serves only as a non-null marker that Get compares with null; it is not
  // dereferenced.
  void Set(bool val) { tlp_.Set(val ? this : nullptr); }

 private:
  ThreadLocalPointer<void> tlp_;
};

}  // namespace cr_base
