// MessageLoopProxy: the current thread's proxy.
#include "base/message_loop_proxy.h"

#include "base/message_loop/message_loop.h"

namespace cr_base {

scoped_refptr<MessageLoopProxy> MessageLoopProxy::current() {
  MessageLoop* loop = MessageLoop::current();
  if (!loop) return nullptr;
  return loop->message_loop_proxy();
}

}  // namespace cr_base
