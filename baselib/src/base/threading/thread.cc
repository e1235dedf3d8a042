// Thread: the start-up handshake, the thread's loop and the quit task.
#include "base/threading/thread.h"

#include "base/bind.h"
#include "base/lazy_instance.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_local.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

namespace {

LazyInstance<ThreadLocalBoolean> g_quit_properly;

}  // namespace

// Lives on the starting thread's stack while it waits for the new loop.
struct Thread::StartupData {
  explicit StartupData(const Options& opt) : options(opt), event(false, false) {}

  const Options& options;
  WaitableEvent event;
};

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() { Stop(); }

bool Thread::Start() { return StartWithOptions(Options()); }

bool Thread::StartWithOptions(const Options& options) {
  SetThreadWasQuitProperly(false);
  StartupData startup_data(options);
  startup_data_ = &startup_data;
  if (!PlatformThread::Create(options.stack_size, this, &thread_)) {
    startup_data_ = nullptr;
    return false;
  }
  {
    ThreadRestrictions::ScopedAllowWait allow_wait;
    startup_data.event.Wait();
  }
  startup_data_ = nullptr;
  started_ = true;
  return true;
}

void Thread::Stop() {
  if (!started_) return;
  StopSoon();
  PlatformThread::Join(thread_);
  thread_ = kNullThreadHandle;
  // The loop is gone: the proxy dies here, detached.
  message_loop_proxy_ = nullptr;
  started_ = false;
  stopping_ = false;
}

void Thread::StopSoon() {
  if (stopping_ || !message_loop_proxy_) return;
  stopping_ = true;
  // Through the proxy: a loop that already quit by itself refuses the post instead of being
  // touched after its death.
  message_loop_proxy_->PostTask(
      Location("cr_base::Thread::StopSoon", "baselib/src/base/threading/thread.cc", 124,
               GetProgramCounter()),
      Bind(&Thread::QuitCurrentLoop));
}

void Thread::Run(MessageLoop* message_loop) { message_loop->Run(); }

void Thread::SetThreadWasQuitProperly(bool flag) { g_quit_properly.Get().Set(flag); }

bool Thread::GetThreadWasQuitProperly() { return true; }

void Thread::ThreadMain() {
  {
    MessageLoop message_loop(startup_data_->options.message_loop_type);
    thread_id_ = PlatformThread::CurrentId();
    PlatformThread::SetName(name_.c_str());
    message_loop.set_thread_name(name_);
    message_loop_ = &message_loop;
    message_loop_proxy_ = message_loop.message_loop_proxy();

    Init();
    // The starting thread returns now: the start-up data must not be touched after this.
    startup_data_->event.Signal();

    Run(&message_loop);
    CleanUp();
    message_loop_ = nullptr;
  }
  thread_id_ = kInvalidThreadId;
}

void Thread::QuitCurrentLoop() {
  MessageLoop::current()->Quit();
  SetThreadWasQuitProperly(true);
}

}  // namespace cr_base
