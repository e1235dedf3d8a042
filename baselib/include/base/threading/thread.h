// Thread: a named thread that owns a message loop and is stopped by posting a quit task to it.
#pragma once

#include <stddef.h>

#include <atomic>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop_proxy.h"
#include "base/threading/platform_thread.h"

namespace cr_base {

// Start and Stop belong to the controlling thread; a stopped thread may be started again.
class Thread : public PlatformThread::Delegate {
 public:
  struct Options {
    MessageLoop::Type message_loop_type = MessageLoop::TYPE_DEFAULT;
    // 0 takes the system's default.
    size_t stack_size = 0;
  };

  explicit Thread(const std::string& name);
  // Stops the thread when it runs. A subclass that overrides Init, Run or CleanUp stops it in
  // its own destructor.
  ~Thread() override;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start();
  // True once the new thread's loop exists, so posting to message_loop() right away is safe;
  // false when the thread cannot be created.
  bool StartWithOptions(const Options& options);
  // Quits the loop once the tasks already queued have run, and waits for the thread to end.
  void Stop();
  // Posts the quit task without waiting; the controlling thread's call, not the thread's own.
  void StopSoon();

  // Null before start-up completes and after the loop ended.
  MessageLoop* message_loop() const { return message_loop_.load(); }
  // The loop's proxy while started: posts through it fail safely once the loop is gone.
  scoped_refptr<MessageLoopProxy> message_loop_proxy() const { return message_loop_proxy_; }

  const std::string& thread_name() const { return name_; }
  PlatformThreadHandle thread_handle() const { return thread_; }
  // The id while the thread runs, else 0.
  PlatformThreadId thread_id() const { return thread_id_.load(); }
  bool IsRunning() const { return thread_id() != kInvalidThreadId; }

 protected:
  // Run on the new thread before and after its loop; nothing unless overridden.
  virtual void Init() {}
  // Runs the loop until it quits.
  virtual void Run(MessageLoop* message_loop);
  virtual void CleanUp() {}

  // Recorded per thread when the quit task runs; never consulted, so reading it yields true.
  static void SetThreadWasQuitProperly(bool flag);
  static bool GetThreadWasQuitProperly();

 private:
  struct StartupData;

  void ThreadMain() override;
  // The quit task: the tasks already queued run first.
  static void QuitCurrentLoop();

  bool started_ = false;
  bool stopping_ = false;
  // Valid only while StartWithOptions waits for the new thread.
  StartupData* startup_data_ = nullptr;
  PlatformThreadHandle thread_ = kNullThreadHandle;
  std::atomic<MessageLoop*> message_loop_{nullptr};
  scoped_refptr<MessageLoopProxy> message_loop_proxy_;
  std::atomic<PlatformThreadId> thread_id_{kInvalidThreadId};
  const std::string name_;
};

}  // namespace cr_base
