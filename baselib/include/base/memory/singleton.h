// Singleton<Type>: one heap instance per type, created on first use from any thread.
#pragma once

#include <stdint.h>

#include <atomic>

#include "base/at_exit.h"

namespace cr_base {

namespace internal {

// Yields while the state word reads 1 (being created); returns the word.
intptr_t WaitForInstance(std::atomic<intptr_t>* state);

}  // namespace internal

// Deletes the instance through the at-exit manager.
template <typename Type>
struct DefaultSingletonTraits {
  static constexpr bool kRegisterAtExit = true;

  static Type* New() { return new Type(); }
  static void Delete(Type* x) { delete x; }
};

// Never deletes the instance.
template <typename Type>
struct LeakySingletonTraits : public DefaultSingletonTraits<Type> {
  static constexpr bool kRegisterAtExit = false;
};

// A class with a private constructor befriends its traits (DefaultSingletonTraits<Type>).
template <typename Type, typename Traits = DefaultSingletonTraits<Type>,
          typename DifferentiatingType = Type>
class Singleton {
 public:
  Singleton() = delete;

  static Type* get() {
    const intptr_t value = instance_.load(std::memory_order_acquire);
    if (value != 0 && value != kBeingCreated) return reinterpret_cast<Type*>(value);

    intptr_t expected = 0;
    if (instance_.compare_exchange_strong(expected, kBeingCreated, std::memory_order_acquire)) {
      Type* new_instance = Traits::New();
      instance_.store(reinterpret_cast<intptr_t>(new_instance), std::memory_order_release);
      if (new_instance && Traits::kRegisterAtExit) {
        AtExitManager::RegisterCallback(OnExit, nullptr);
      }
      return new_instance;
    }
    return reinterpret_cast<Type*>(internal::WaitForInstance(&instance_));
  }

 private:
  static constexpr intptr_t kBeingCreated = 1;

  static void OnExit(void*) {
    Traits::Delete(reinterpret_cast<Type*>(instance_.load(std::memory_order_acquire)));
    instance_.store(0, std::memory_order_release);
  }

  static inline std::atomic<intptr_t> instance_{0};
};

}  // namespace cr_base
