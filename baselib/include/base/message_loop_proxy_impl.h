// MessageLoopProxyImpl: the proxy a message loop makes for itself, detached when the loop dies.
#pragma once

#include "base/message_loop_proxy.h"
#include "base/synchronization/lock.h"

class MessageLoop;

namespace cr_base {

class MessageLoopProxyImpl : public MessageLoopProxy {
 public:
  bool PostDelayedTask(const Location& from_here, const Closure& task, TimeDelta delay) override;
  bool PostDelayedTask(const Location& from_here, const Closure& task, int64_t delay_ms) override;
  bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                  TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here, const Closure& task,
                                  int64_t delay_ms) override;
  bool RunsTasksOnCurrentThread() const override;

 protected:
  // Called by the loop's destructor: from now on every post fails.
  virtual void WillDestroyCurrentMessageLoop();

 private:
  friend class ::MessageLoop;
  friend struct DeleteHelper<MessageLoopProxyImpl>;

  // Only the loop makes its proxy, on its own thread.
  MessageLoopProxyImpl();
  ~MessageLoopProxyImpl() override;

  // While the loop lives, a last release on another thread moves the deletion to the loop.
  void OnDestruct() const override;

  bool PostTaskHelper(const Location& from_here, const Closure& task, TimeDelta delay,
                      bool nestable);

  mutable Lock message_loop_lock_;
  // Null once the loop is going away.
  MessageLoop* target_message_loop_;
};

}  // namespace cr_base
