// Intrusive thread-safe reference counting: SkRefCnt and the owning pointer sk_sp.
#ifndef SKINSHOT_PLATFORM_SKIA_SKREFCNT_H_
#define SKINSHOT_PLATFORM_SKIA_SKREFCNT_H_

#include <atomic>
#include <cstdint>
#include <utility>

// Starts with one reference, owned by whoever created the object.
class SkRefCnt {
 public:
  SkRefCnt() : ref_count_(1) {}
  SkRefCnt(const SkRefCnt&) = delete;
  SkRefCnt& operator=(const SkRefCnt&) = delete;
  virtual ~SkRefCnt() = default;

  bool unique() const { return ref_count_.load(std::memory_order_acquire) == 1; }
  void ref() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  void unref() const {
    if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
    }
  }

 private:
  mutable std::atomic<int32_t> ref_count_;
};

template <typename T>
T* SkSafeRef(T* obj) {
  if (obj) obj->ref();
  return obj;
}

template <typename T>
void SkSafeUnref(T* obj) {
  if (obj) obj->unref();
}

// Owns one reference; constructing from a raw pointer adopts the reference the caller holds.
template <typename T>
class sk_sp {
 public:
  using element_type = T;

  constexpr sk_sp() : ptr_(nullptr) {}
  constexpr sk_sp(std::nullptr_t) : ptr_(nullptr) {}
  explicit sk_sp(T* obj) : ptr_(obj) {}
  sk_sp(const sk_sp& that) : ptr_(SkSafeRef(that.get())) {}
  template <typename U>
  sk_sp(const sk_sp<U>& that) : ptr_(SkSafeRef(that.get())) {}
  sk_sp(sk_sp&& that) : ptr_(that.release()) {}
  template <typename U>
  sk_sp(sk_sp<U>&& that) : ptr_(that.release()) {}
  ~sk_sp() { SkSafeUnref(ptr_); }

  sk_sp& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  sk_sp& operator=(const sk_sp& that) {
    if (this != &that) reset(SkSafeRef(that.get()));
    return *this;
  }
  sk_sp& operator=(sk_sp&& that) {
    reset(that.release());
    return *this;
  }

  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T* get() const { return ptr_; }

  // Drops the current reference and adopts obj's.
  void reset(T* obj = nullptr) {
    T* old = ptr_;
    ptr_ = obj;
    SkSafeUnref(old);
  }
  // Hands the reference to the caller.
  [[nodiscard]] T* release() {
    T* obj = ptr_;
    ptr_ = nullptr;
    return obj;
  }
  void swap(sk_sp& that) { std::swap(ptr_, that.ptr_); }

 private:
  T* ptr_;
};

template <typename T, typename U>
bool operator==(const sk_sp<T>& a, const sk_sp<U>& b) {
  return a.get() == b.get();
}
template <typename T>
bool operator==(const sk_sp<T>& a, std::nullptr_t) {
  return !a;
}
template <typename T, typename U>
bool operator!=(const sk_sp<T>& a, const sk_sp<U>& b) {
  return a.get() != b.get();
}
template <typename T>
bool operator!=(const sk_sp<T>& a, std::nullptr_t) {
  return static_cast<bool>(a);
}

// Shares obj: takes a new reference on it.
template <typename T>
sk_sp<T> sk_ref_sp(T* obj) {
  return sk_sp<T>(SkSafeRef(obj));
}

#endif  // SKINSHOT_PLATFORM_SKIA_SKREFCNT_H_
