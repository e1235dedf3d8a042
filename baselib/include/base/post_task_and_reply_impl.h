// PostTaskAndReplyImpl: runs a task somewhere, then its reply back on the posting thread's loop.
#pragma once

#include "base/callback.h"
#include "base/location.h"

namespace cr_base {
namespace internal {

// Subclasses say how the task half is posted.
class PostTaskAndReplyImpl {
 public:
  virtual ~PostTaskAndReplyImpl() = default;

  // The reply goes to the calling thread's message loop. False when the task could not be posted;
  // the task and the reply are then released here. A reply that cannot reach the posting thread
  // (no loop there, or the loop is gone) is released unrun.
  bool PostTaskAndReply(const Location& from_here, const Closure& task, const Closure& reply);

 private:
  virtual bool PostTask(const Location& from_here, const Closure& task) = 0;
};

}  // namespace internal
}  // namespace cr_base
