// Intrusive reference counts (single-thread and thread-safe) and scoped_refptr, their owner.
#pragma once

#include <stdint.h>

#include <atomic>
#include <cstddef>
#include <utility>

namespace cr_base {

namespace subtle {

// A count for objects that stay on one thread.
class RefCountedBase {
 public:
  bool HasOneRef() const { return ref_count_ == 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase() = default;
  RefCountedBase(const RefCountedBase&) = delete;
  RefCountedBase& operator=(const RefCountedBase&) = delete;

  void AddRef() const { ++ref_count_; }
  // True when the count reached zero; the caller then deletes.
  bool Release() const { return --ref_count_ == 0; }

 private:
  mutable int32_t ref_count_ = 0;
};

// A count that any thread may change.
class RefCountedThreadSafeBase {
 public:
  bool HasOneRef() const { return ref_count_.load(std::memory_order_acquire) == 1; }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase() = default;
  RefCountedThreadSafeBase(const RefCountedThreadSafeBase&) = delete;
  RefCountedThreadSafeBase& operator=(const RefCountedThreadSafeBase&) = delete;

  void AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  // True for exactly the one release that took the count from 1 to 0.
  bool Release() const { return ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }

 private:
  mutable std::atomic<int32_t> ref_count_{0};
};

}  // namespace subtle

template <class T>
class RefCounted : public subtle::RefCountedBase {
 public:
  void AddRef() const { subtle::RefCountedBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedBase::Release()) delete static_cast<const T*>(this);
  }

 protected:
  RefCounted() = default;
  ~RefCounted() = default;
};

template <class T, typename Traits>
class RefCountedThreadSafe;

// Deletes the object when its count drops to zero.
template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(x);
  }
};

// Traits decide what happens at zero: delete at once, or hand the deletion elsewhere.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release()) Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  RefCountedThreadSafe() = default;
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  static void DeleteInternal(const T* x) { delete x; }
};

// Holds one reference to a counted object.
template <class T>
class scoped_refptr {
 public:
  typedef T element_type;

  scoped_refptr() = default;
  scoped_refptr(std::nullptr_t) {}  // NOLINT: null converts implicitly.
  scoped_refptr(T* p) : ptr_(p) {   // NOLINT: raw pointers convert implicitly.
    if (ptr_) ptr_->AddRef();
  }
  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}
  template <typename U>
  scoped_refptr(const scoped_refptr<U>& r) : scoped_refptr(r.get()) {}  // NOLINT
  scoped_refptr(scoped_refptr&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
  template <typename U>
  scoped_refptr(scoped_refptr<U>&& r) noexcept : ptr_(r.release()) {}  // NOLINT

  ~scoped_refptr() {
    if (ptr_) ptr_->Release();
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Takes the new reference before dropping the old one, so self-assignment is safe.
  scoped_refptr& operator=(T* p) {
    if (p) p->AddRef();
    T* old = ptr_;
    ptr_ = p;
    if (old) old->Release();
    return *this;
  }
  scoped_refptr& operator=(const scoped_refptr& r) { return *this = r.ptr_; }
  template <typename U>
  scoped_refptr& operator=(const scoped_refptr<U>& r) {
    return *this = r.get();
  }
  scoped_refptr& operator=(scoped_refptr&& r) noexcept {
    scoped_refptr(std::move(r)).swap(*this);
    return *this;
  }
  template <typename U>
  scoped_refptr& operator=(scoped_refptr<U>&& r) noexcept {
    scoped_refptr(std::move(r)).swap(*this);
    return *this;
  }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  // Hands the reference to the caller.
  T* release() {
    T* p = ptr_;
    ptr_ = nullptr;
    return p;
  }

  template <typename U>
  bool operator==(const scoped_refptr<U>& r) const {
    return ptr_ == r.get();
  }
  bool operator==(const T* p) const { return ptr_ == p; }

 private:
  T* ptr_ = nullptr;
};

template <typename T>
scoped_refptr<T> make_scoped_refptr(T* t) {
  return scoped_refptr<T>(t);
}

}  // namespace cr_base
