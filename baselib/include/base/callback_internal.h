// CallbackBase and BindStateBase: the untyped core that every Callback shares.
#pragma once

#include "base/memory/ref_counted.h"

namespace cr_base {
namespace internal {

// The bound function and arguments of a callback; concrete states derive from it.
class BindStateBase : public RefCountedThreadSafe<BindStateBase> {
 protected:
  BindStateBase() = default;
  friend class RefCountedThreadSafe<BindStateBase>;
  virtual ~BindStateBase() = default;
};

class CallbackBase {
 public:
  // A callback is null when it has no bound state.
  bool is_null() const { return bind_state_.get() == nullptr; }
  // Drops the bound state and the invoker.
  void Reset();

 protected:
  // The invoker is stored untyped; Callback<Sig> casts it back to its own signature.
  typedef void (*InvokeFuncStorage)();

  // Takes a reference on a fresh state (nobody else may hold it yet).
  CallbackBase(BindStateBase* bind_state, InvokeFuncStorage invoke);
  CallbackBase(const CallbackBase&) = default;
  CallbackBase& operator=(const CallbackBase&) = default;
  CallbackBase(CallbackBase&&) = default;
  CallbackBase& operator=(CallbackBase&&) = default;
  ~CallbackBase();

  // The same bound state and the same invoker: copies of one callback.
  bool Equals(const CallbackBase& other) const;

  scoped_refptr<BindStateBase> bind_state_;
  InvokeFuncStorage polymorphic_invoke_ = nullptr;
};

}  // namespace internal
}  // namespace cr_base
