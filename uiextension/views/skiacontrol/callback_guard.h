// CallbackGuard: runs a callable once when the scope that holds it ends, by whatever path.
#pragma once

#include <functional>
#include <utility>

namespace uiext {

// The painters hand the closing of a canvas state (the paint clip, an inset clip) to a guard,
// so that every return path restores the canvas. An empty callable runs nothing.
class CallbackGuard {
 public:
  explicit CallbackGuard(std::function<void()> callback) : callback_(std::move(callback)) {}
  CallbackGuard(const CallbackGuard&) = delete;
  CallbackGuard& operator=(const CallbackGuard&) = delete;
  ~CallbackGuard() {
    if (callback_) callback_();
  }

 private:
  std::function<void()> callback_;
};

}  // namespace uiext
