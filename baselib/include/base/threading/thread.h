// Thread: a named thread that owns a message loop and is stopped by posting a quit task to it.
#pragma once

#include <stddef.h>

#include <string>

#include "base/threading/platform_thread.h"

namespace cr_base {

// Starting, stopping and running the thread need the message loop; they come with it.
class Thread : public PlatformThread::Delegate {
 public:
  struct Options {
    // 0 takes the system's default.
    size_t stack_size = 0;
  };

  explicit Thread(const std::string& name);
  ~Thread() override;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  const std::string& thread_name() const { return name_; }
  // The id while the thread runs, else 0.
  PlatformThreadId thread_id() const { return thread_id_; }
  bool IsRunning() const { return thread_id_ != kInvalidThreadId; }

 protected:
  // Run on the new thread before and after its loop; nothing unless overridden.
  virtual void Init() {}
  virtual void CleanUp() {}

  // Recorded per thread when the quit task runs; never consulted, so reading it yields true.
  static void SetThreadWasQuitProperly(bool flag);
  static bool GetThreadWasQuitProperly();

 private:
  PlatformThreadId thread_id_ = kInvalidThreadId;
  const std::string name_;
};

}  // namespace cr_base
