// Bind: makes a Callback from a function or method and the leading arguments to store with it.
#pragma once

#include <type_traits>
#include <utility>

#include "base/bind_internal.h"
#include "base/callback.h"

namespace cr_base {

template <typename Functor, typename... Args>
auto Bind(Functor functor, Args&&... args) {
  typedef internal::RunnableAdapter<Functor> Runnable;
  typedef internal::BindState<Runnable, typename Runnable::RunType, std::decay_t<Args>...> State;
  typedef typename State::UnboundRunType UnboundRunType;
  return Callback<UnboundRunType>(new State(Runnable(functor), std::forward<Args>(args)...),
                                  &internal::Invoker<State, UnboundRunType>::Run);
}

}  // namespace cr_base
