// CallbackBase: shared bound state and untyped invoker.
#include "base/callback_internal.h"

namespace cr_base {
namespace internal {

// Pairs a bound state with the untyped function that runs it; Reset drops both.
CallbackBase::CallbackBase(BindStateBase* bind_state, InvokeFuncStorage invoke)
    : bind_state_(bind_state), polymorphic_invoke_(invoke) {}

CallbackBase::~CallbackBase() = default;

void CallbackBase::Reset() {
  bind_state_ = nullptr;
  polymorphic_invoke_ = nullptr;
}

// States are compared by address, so separately made states differ even with equal contents.
bool CallbackBase::Equals(const CallbackBase& other) const {
  return bind_state_.get() == other.bind_state_.get() &&
         polymorphic_invoke_ == other.polymorphic_invoke_;
}

}  // namespace internal
}  // namespace cr_base
