// AtExitManager: the chain of managers and their closure stacks.
#include "base/at_exit.h"

#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"

namespace cr_base {

namespace {
// The innermost live manager, or null.
std::atomic<AtExitManager*> g_top_manager{nullptr};
}  // namespace

AtExitManager::AtExitManager() : AtExitManager(false) {}

AtExitManager::AtExitManager(bool shadow) : next_manager_(g_top_manager.load()) {
  DCHECK(shadow || !g_top_manager);
  g_top_manager.store(this);
}

AtExitManager::~AtExitManager() {
  if (!g_top_manager.load()) {
    NOTREACHED() << "Tried to ~AtExitManager without an AtExitManager";
    return;
  }
  DCHECK_EQ(this, g_top_manager);
  ProcessCallbacksNow();
  g_top_manager.store(next_manager_);
}

void AtExitManager::RegisterCallback(AtExitCallbackType func, void* param) {
  DCHECK(func);
  if (!func) return;
  RegisterTask(Bind(func, param));
}

void AtExitManager::RegisterTask(Closure task) {
  AtExitManager* top = g_top_manager.load();
  if (!top) {
    NOTREACHED() << "Tried to RegisterCallback without an AtExitManager";
    return;
  }
  AutoLock lock(top->lock_);
  top->stack_.push(std::move(task));
}

void AtExitManager::ProcessCallbacksNow() {
  AtExitManager* top = g_top_manager.load();
  if (!top) {
    NOTREACHED() << "Tried to ProcessCallbacksNow without an AtExitManager";
    return;
  }
  AutoLock lock(top->lock_);
  while (!top->stack_.empty()) {
    // Popped before it runs, so a closure it registers lands on top and runs next.
    Closure task = top->stack_.top();
    top->stack_.pop();
    task.Run();
  }
}

}  // namespace cr_base
