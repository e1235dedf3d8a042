// ObserverList: observers notified in the order they were added, safe against changes while
// a notification runs.
#pragma once

#include <stddef.h>

#include <algorithm>
#include <vector>

#include "base/memory/weak_ptr.h"

namespace cr_base {

// Removing an observer during a notification leaves a hole that is dropped once the outermost
// notification ends; a notification stops early when the list itself is destroyed meanwhile.
template <class ObserverType>
class ObserverList {
 public:
  enum NotificationType {
    // Observers added during a notification are notified too.
    NOTIFY_ALL,
    // Only the observers present when the notification began.
    NOTIFY_EXISTING_ONLY,
  };

  // Walks the observers; holds a weak reference so that it notices the list's destruction.
  class Iterator {
   public:
    explicit Iterator(ObserverList& list)
        : ref_(list.weak_owner_.GetRef()),
          list_(&list),
          max_index_(list.type_ == NOTIFY_ALL ? static_cast<size_t>(-1) : list.observers_.size()) {
      ++list_->notify_depth_;
    }
    ~Iterator() {
      if (ref_.is_valid() && --list_->notify_depth_ == 0) list_->Compact();
    }
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    // The next observer still present, or null at the end.
    ObserverType* GetNext() {
      if (!ref_.is_valid()) return nullptr;
      const std::vector<ObserverType*>& observers = list_->observers_;
      const size_t max_index = std::min(max_index_, observers.size());
      while (index_ < max_index && !observers[index_]) ++index_;
      return index_ < max_index ? observers[index_++] : nullptr;
    }

   private:
    internal::WeakReference ref_;
    ObserverList* list_;
    size_t index_ = 0;
    const size_t max_index_;
  };

  ObserverList() = default;
  explicit ObserverList(NotificationType type) : type_(type) {}
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;

  // An observer already present is not added twice.
  void AddObserver(ObserverType* obs) {
    if (HasObserver(obs)) return;
    observers_.push_back(obs);
  }

  void RemoveObserver(ObserverType* obs) {
    auto it = std::find(observers_.begin(), observers_.end(), obs);
    if (it == observers_.end()) return;
    if (notify_depth_) {
      *it = nullptr;
    } else {
      observers_.erase(it);
    }
  }

  bool HasObserver(ObserverType* obs) const {
    return obs && std::find(observers_.begin(), observers_.end(), obs) != observers_.end();
  }

  void Clear() {
    if (notify_depth_) {
      std::fill(observers_.begin(), observers_.end(), nullptr);
    } else {
      observers_.clear();
    }
  }

  // Holes left by removals during a notification still count.
  size_t size() const { return observers_.size(); }
  bool might_have_observers() const { return !observers_.empty(); }

  // Calls `method` with `args` on every observer.
  template <typename Method, typename... Args>
  void Notify(Method method, const Args&... args) {
    Iterator it(*this);
    while (ObserverType* obs = it.GetNext()) (obs->*method)(args...);
  }

 private:
  void Compact() { std::erase(observers_, nullptr); }

  internal::WeakReferenceOwner weak_owner_;
  std::vector<ObserverType*> observers_;
  int notify_depth_ = 0;
  const NotificationType type_ = NOTIFY_ALL;
};

}  // namespace cr_base
