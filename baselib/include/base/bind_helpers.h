// Wrappers that say how Bind holds a pointer argument: Unretained (not owned) and Owned.
#pragma once

#include <memory>

namespace cr_base {
namespace internal {

// A raw pointer that the callback neither owns nor counts.
template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

// A pointer that the callback owns and deletes with its bound state; copies share it.
template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_.get(); }

 private:
  std::shared_ptr<T> ptr_;
};

}  // namespace internal

template <typename T>
internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

template <typename T>
internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}

}  // namespace cr_base
