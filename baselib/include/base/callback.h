// Callback<Sig>: a copyable handle to a bound function; Closure is the void() form.
#pragma once

#include <utility>

#include "base/callback_internal.h"

namespace cr_base {

template <typename Sig>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> : public internal::CallbackBase {
 public:
  typedef R RunType(Args...);
  // The invoker receives the bound state and the call's own arguments.
  typedef R (*PolymorphicInvoke)(internal::BindStateBase*, Args...);

  Callback() : CallbackBase(nullptr, nullptr) {}

  // Used by Bind: adopts a fresh bound state together with the invoker of its type.
  Callback(internal::BindStateBase* bind_state, PolymorphicInvoke invoke)
      : CallbackBase(bind_state, reinterpret_cast<InvokeFuncStorage>(invoke)) {}

  bool Equals(const Callback& other) const { return CallbackBase::Equals(other); }

  // Running a null callback is a caller error.
  R Run(Args... args) const {
    PolymorphicInvoke f = reinterpret_cast<PolymorphicInvoke>(polymorphic_invoke_);
    return f(bind_state_.get(), std::forward<Args>(args)...);
  }
};

typedef Callback<void()> Closure;

}  // namespace cr_base
