// WeakPtr: a pointer that reads null once its owner is gone; SupportsWeakPtr and WeakPtrFactory
// hand them out.
#pragma once

#include "base/memory/ref_counted.h"

namespace cr_base {

// Weak pointers belong to one thread: they are dereferenced and invalidated on it.
namespace internal {

// Shared by an owner and its weak pointers; once invalid it never becomes valid again.
class WeakReferenceFlag : public RefCountedThreadSafe<WeakReferenceFlag> {
 public:
  WeakReferenceFlag() = default;

  void Invalidate() { is_valid_ = false; }
  bool IsValid() const { return is_valid_; }

 private:
  friend class RefCountedThreadSafe<WeakReferenceFlag>;
  ~WeakReferenceFlag() = default;

  bool is_valid_ = true;
};

class WeakReference {
 public:
  WeakReference() = default;
  explicit WeakReference(const WeakReferenceFlag* flag) : flag_(flag) {}

  bool is_valid() const { return flag_ && flag_->IsValid(); }

 private:
  scoped_refptr<const WeakReferenceFlag> flag_;
};

class WeakReferenceOwner {
 public:
  WeakReferenceOwner() = default;
  ~WeakReferenceOwner() { Invalidate(); }
  WeakReferenceOwner(const WeakReferenceOwner&) = delete;
  WeakReferenceOwner& operator=(const WeakReferenceOwner&) = delete;

  // A fresh flag replaces one that nobody else holds any more.
  WeakReference GetRef() const {
    if (!HasRefs()) flag_ = new WeakReferenceFlag();
    return WeakReference(flag_.get());
  }
  bool HasRefs() const { return flag_ && !flag_->HasOneRef(); }
  void Invalidate() {
    if (!flag_) return;
    flag_->Invalidate();
    flag_ = nullptr;
  }

 private:
  mutable scoped_refptr<WeakReferenceFlag> flag_;
};

class WeakPtrBase {
 public:
  WeakPtrBase() = default;

 protected:
  explicit WeakPtrBase(const WeakReference& ref) : ref_(ref) {}

  WeakReference ref_;
};

}  // namespace internal

template <typename T>
class SupportsWeakPtr;
template <typename T>
class WeakPtrFactory;

template <typename T>
class WeakPtr : public internal::WeakPtrBase {
 public:
  WeakPtr() = default;
  // A WeakPtr to a derived class converts to one to its base.
  template <typename U>
  WeakPtr(const WeakPtr<U>& other)  // NOLINT
      : WeakPtrBase(other), ptr_(other.ptr_) {}

  // The target while its owner lives, else null.
  T* get() const { return ref_.is_valid() ? ptr_ : nullptr; }
  T& operator*() const { return *get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    ref_ = internal::WeakReference();
    ptr_ = nullptr;
  }

 private:
  template <typename U>
  friend class WeakPtr;
  friend class SupportsWeakPtr<T>;
  friend class WeakPtrFactory<T>;

  WeakPtr(const internal::WeakReference& ref, T* ptr) : WeakPtrBase(ref), ptr_(ptr) {}

  T* ptr_ = nullptr;
};

// Derive from it (with the derived class as T) to hand out weak pointers to this object.
template <typename T>
class SupportsWeakPtr {
 public:
  SupportsWeakPtr() = default;
  SupportsWeakPtr(const SupportsWeakPtr&) = delete;
  SupportsWeakPtr& operator=(const SupportsWeakPtr&) = delete;

  WeakPtr<T> AsWeakPtr() { return WeakPtr<T>(owner_.GetRef(), static_cast<T*>(this)); }

 protected:
  ~SupportsWeakPtr() = default;

 private:
  internal::WeakReferenceOwner owner_;
};

// A member of the object it points to; declare it last so it is destroyed first.
template <class T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

  WeakPtr<T> GetWeakPtr() { return WeakPtr<T>(owner_.GetRef(), ptr_); }
  void InvalidateWeakPtrs() { owner_.Invalidate(); }
  bool HasWeakPtrs() const { return owner_.HasRefs(); }

 private:
  internal::WeakReferenceOwner owner_;
  T* ptr_;
};

}  // namespace cr_base
