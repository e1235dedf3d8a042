// PostTaskAndReplyImpl: the relay that carries a task out and its reply home.
#include "base/post_task_and_reply_impl.h"

#include "base/bind.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop_proxy.h"

namespace cr_base {
namespace internal {

namespace {

// Shared by the task's closure and the reply's closure, so that whichever of them is dropped
// last, run or not, frees it: a task refused by its runner or a reply refused by a vanished
// origin loop is released rather than leaked.
class PostTaskAndReplyRelay : public RefCountedThreadSafe<PostTaskAndReplyRelay> {
 public:
  PostTaskAndReplyRelay(const Location& from_here, const Closure& task, const Closure& reply)
      : from_here_(from_here), origin_(MessageLoopProxy::current()), reply_(reply), task_(task) {}

  // On the destination. Without an origin loop there is nowhere to reply to.
  void Run() {
    task_.Run();
    if (!origin_) return;
    origin_->PostTask(from_here_, Bind(&PostTaskAndReplyRelay::RunReply,
                                       scoped_refptr<PostTaskAndReplyRelay>(this)));
  }

  // On the posting thread. The task's bound state goes before the reply runs, and the reply's
  // right after, so both die on this thread.
  void RunReply() {
    task_.Reset();
    reply_.Run();
    reply_.Reset();
  }

 private:
  friend class RefCountedThreadSafe<PostTaskAndReplyRelay>;
  ~PostTaskAndReplyRelay() = default;

  const Location from_here_;
  const scoped_refptr<MessageLoopProxy> origin_;
  Closure reply_;
  Closure task_;
};

}  // namespace

bool PostTaskAndReplyImpl::PostTaskAndReply(const Location& from_here, const Closure& task,
                                            const Closure& reply) {
  scoped_refptr<PostTaskAndReplyRelay> relay(new PostTaskAndReplyRelay(from_here, task, reply));
  return PostTask(from_here, Bind(&PostTaskAndReplyRelay::Run, relay));
}

}  // namespace internal
}  // namespace cr_base
