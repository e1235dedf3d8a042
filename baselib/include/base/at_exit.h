// AtExitManager: a stack of closures run, last registered first, when the manager is destroyed.
#pragma once

#include <deque>
#include <stack>

#include "base/callback.h"
#include "base/synchronization/lock.h"

namespace cr_base {

// Managers nest; registrations go to the innermost live one. Without any manager, registered
// closures are dropped unrun.
class AtExitManager {
 public:
  typedef void (*AtExitCallbackType)(void*);

  AtExitManager();
  ~AtExitManager();
  AtExitManager(const AtExitManager&) = delete;
  AtExitManager& operator=(const AtExitManager&) = delete;

  // The function must not be null.
  static void RegisterCallback(AtExitCallbackType func, void* param);
  static void RegisterTask(Closure task);
  // Runs and removes every registered closure of the innermost manager now.
  static void ProcessCallbacksNow();

 protected:
  // A manager that may sit above another one (for tests).
  explicit AtExitManager(bool shadow);

 private:
  Lock lock_;
  std::stack<Closure, std::deque<Closure>> stack_;
  AtExitManager* next_manager_;
};

}  // namespace cr_base
