// LambdaClosure: turns any callable into a Closure that owns a copy of it.
#pragma once

#include "base/bind.h"
#include "base/callback.h"
#include "base/memory/ref_counted.h"

namespace cr_base {

// The callable and its captures live exactly as long as the last copy of the closure.
template <typename Lambda>
Closure LambdaClosure(const Lambda& lambda) {
  class Inner : public RefCountedThreadSafe<Inner> {
   public:
    explicit Inner(const Lambda& callable) : callable_(callable) {}
    void Run() { callable_(); }

   private:
    friend class RefCountedThreadSafe<Inner>;
    ~Inner() = default;

    Lambda callable_;
  };
  return Bind(&Inner::Run, scoped_refptr<Inner>(new Inner(lambda)));
}

}  // namespace cr_base
