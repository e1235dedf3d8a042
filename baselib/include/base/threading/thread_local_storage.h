// ThreadLocalStorage: a process-wide table of 64 per-thread slots with destructors run at thread
// end.
#pragma once

namespace cr_base {

class ThreadLocalStorage {
 public:
  // Called with the slot's value when a thread ends with a non-null value in the slot.
  typedef void (*TLSDestructorFunc)(void* value);

  // Slot numbers run from 1 to 63 and are never reused.
  static constexpr int kThreadLocalStorageSize = 64;

  class Slot {
   public:
    explicit Slot(TLSDestructorFunc destructor = nullptr);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // False once every slot number has been handed out; the slot then stays unusable.
    bool Initialize(TLSDestructorFunc destructor);
    void Free();

    // The calling thread's value; null until Set on this thread.
    void* Get() const;
    void Set(void* value);

    bool initialized() const { return initialized_; }

   private:
    bool initialized_ = false;
    int slot_ = 0;
  };

  ThreadLocalStorage() = delete;
};

}  // namespace cr_base
