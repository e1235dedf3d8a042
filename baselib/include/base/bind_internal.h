// The machinery under Bind: runnable adapters, bound states and their invokers.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/bind_helpers.h"
#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"

namespace cr_base {
namespace internal {

// Calls a plain function or a method through one interface; RunType puts the receiver first.
template <typename Functor>
class RunnableAdapter;

template <typename R, typename... Args>
class RunnableAdapter<R (*)(Args...)> {
 public:
  typedef R RunType(Args...);

  explicit RunnableAdapter(R (*function)(Args...)) : function_(function) {}

  template <typename... RunArgs>
  R Run(RunArgs&&... args) const {
    return function_(std::forward<RunArgs>(args)...);
  }

 private:
  R (*function_)(Args...);
};

template <typename R, typename T, typename... Args>
class RunnableAdapter<R (T::*)(Args...)> {
 public:
  typedef R RunType(T*, Args...);

  explicit RunnableAdapter(R (T::*method)(Args...)) : method_(method) {}

  template <typename... RunArgs>
  R Run(T* object, RunArgs&&... args) const {
    return (object->*method_)(std::forward<RunArgs>(args)...);
  }

 private:
  R (T::*method_)(Args...);
};

template <typename R, typename T, typename... Args>
class RunnableAdapter<R (T::*)(Args...) const> {
 public:
  typedef R RunType(const T*, Args...);

  explicit RunnableAdapter(R (T::*method)(Args...) const) : method_(method) {}

  template <typename... RunArgs>
  R Run(const T* object, RunArgs&&... args) const {
    return (object->*method_)(std::forward<RunArgs>(args)...);
  }

 private:
  R (T::*method_)(Args...) const;
};

// The signature left once the first N parameters are bound.
template <size_t N, typename Sig>
struct DropLeadingArgs;

template <typename R, typename... Args>
struct DropLeadingArgs<0, R(Args...)> {
  typedef R Type(Args...);
};

template <size_t N, typename R, typename First, typename... Rest>
requires(N > 0) struct DropLeadingArgs<N, R(First, Rest...)> {
  typedef typename DropLeadingArgs<N - 1, R(Rest...)>::Type Type;
};

// How a bound argument reaches the function: wrappers and counted pointers give raw pointers.
template <typename T>
const T& Unwrap(const T& o) {
  return o;
}
template <typename T>
T* Unwrap(const UnretainedWrapper<T>& unretained) {
  return unretained.get();
}
template <typename T>
T* Unwrap(const OwnedWrapper<T>& owned) {
  return owned.get();
}
template <typename T>
T* Unwrap(const scoped_refptr<T>& refptr) {
  return refptr.get();
}
template <typename T>
T* Unwrap(const WeakPtr<T>& weak) {
  return weak.get();
}

// A call whose receiver is a WeakPtr is dropped once the target is gone.
template <typename... Bound>
struct IsWeakCall : std::false_type {};
template <typename T, typename... Rest>
struct IsWeakCall<WeakPtr<T>, Rest...> : std::true_type {};

// The function of a runnable adapter and its bound arguments, each stored by value.
template <typename Runnable, typename RunType, typename... Bound>
class BindState : public BindStateBase {
 public:
  template <typename... Args>
  BindState(const Runnable& runnable, Args&&... bound)
      : runnable_(runnable), bound_args_(std::forward<Args>(bound)...) {}

  typedef typename DropLeadingArgs<sizeof...(Bound), RunType>::Type UnboundRunType;

  Runnable runnable_;
  std::tuple<Bound...> bound_args_;

 private:
  ~BindState() override = default;
};

template <typename StorageType, typename UnboundRunType>
struct Invoker;

template <typename StorageType, typename R, typename... Unbound>
struct Invoker<StorageType, R(Unbound...)> {
  static R Run(BindStateBase* base, Unbound... unbound) {
    StorageType* storage = static_cast<StorageType*>(base);
    return RunWithIndices(
        storage, std::make_index_sequence<std::tuple_size_v<decltype(storage->bound_args_)>>(),
        std::forward<Unbound>(unbound)...);
  }

 private:
  template <size_t... I>
  static R RunWithIndices(StorageType* storage, std::index_sequence<I...>, Unbound&&... unbound) {
    if constexpr (IsWeakCall<std::tuple_element_t<I, decltype(storage->bound_args_)>...>::value) {
      static_assert(std::is_void_v<R>, "a call through a WeakPtr cannot return a value");
      if (!std::get<0>(storage->bound_args_).get()) return;
    }
    return storage->runnable_.Run(Unwrap(std::get<I>(storage->bound_args_))...,
                                  std::forward<Unbound>(unbound)...);
  }
};

}  // namespace internal
}  // namespace cr_base
