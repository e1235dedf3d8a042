// LazyInstance: an object built in static storage on first use, from any thread, without a lock.
#pragma once

#include <stdint.h>

#include <atomic>
#include <new>

namespace cr_base {

namespace internal {

// The state word: 0 = not created, 1 = being created, anything else = the instance.
constexpr intptr_t kLazyInstanceStateCreating = 1;

// True when the caller won the right to create; otherwise waits until the instance exists.
bool NeedsLazyInstance(std::atomic<intptr_t>* state);

// Publishes the instance and, when a deleter is given, registers it with the at-exit manager.
void CompleteLazyInstance(std::atomic<intptr_t>* state, intptr_t new_instance, void* lazy_instance,
                          void (*dtor)(void*));

}  // namespace internal

// Registers a deleter with the at-exit manager.
template <typename Type>
struct DefaultLazyInstanceTraits {
  static constexpr bool kRegisterOnExit = true;

  static Type* New(void* instance) { return new (instance) Type(); }
  static void Delete(Type* instance) { instance->~Type(); }
};

// Registers nothing: the object lives until the process ends.
template <typename Type>
struct LeakyLazyInstanceTraits {
  static constexpr bool kRegisterOnExit = false;

  static Type* New(void* instance) { return DefaultLazyInstanceTraits<Type>::New(instance); }
};

// Declare at namespace scope; the constant initialisation needs no static constructor.
template <typename Type, typename Traits = DefaultLazyInstanceTraits<Type>>
class LazyInstance {
 public:
  typedef LazyInstance<Type, LeakyLazyInstanceTraits<Type>> Leaky;

  constexpr LazyInstance() = default;
  LazyInstance(const LazyInstance&) = delete;
  LazyInstance& operator=(const LazyInstance&) = delete;

  Type& Get() { return *Pointer(); }

  Type* Pointer() {
    const intptr_t value = state_.load(std::memory_order_acquire);
    if (value != 0 && value != internal::kLazyInstanceStateCreating) {
      return reinterpret_cast<Type*>(value);
    }
    if (internal::NeedsLazyInstance(&state_)) {
      Type* instance = Traits::New(buffer_);
      void (*deleter)(void*) = nullptr;
      if constexpr (Traits::kRegisterOnExit) deleter = OnExit;
      internal::CompleteLazyInstance(&state_, reinterpret_cast<intptr_t>(instance), this, deleter);
    }
    return reinterpret_cast<Type*>(state_.load(std::memory_order_acquire));
  }

 private:
  // Destroys the object in place and lets the next Pointer() build it again.
  static void OnExit(void* lazy_instance) {
    LazyInstance* me = static_cast<LazyInstance*>(lazy_instance);
    Traits::Delete(reinterpret_cast<Type*>(me->state_.load(std::memory_order_acquire)));
    me->state_.store(0, std::memory_order_release);
  }

  std::atomic<intptr_t> state_{0};
  alignas(Type) unsigned char buffer_[sizeof(Type)];
};

}  // namespace cr_base
