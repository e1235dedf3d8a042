// SimpleThread, DelegateSimpleThread and DelegateSimpleThreadPool.
#include "base/threading/simple_thread.h"

#include "base/logging.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

SimpleThread::SimpleThread(const std::string& name_prefix) : SimpleThread(name_prefix, Options()) {}

SimpleThread::SimpleThread(const std::string& name_prefix, const Options& options)
    : name_prefix_(name_prefix), name_(name_prefix), options_(options), event_(true, false) {}

SimpleThread::~SimpleThread() {
  DCHECK(HasBeenStarted()) << "SimpleThread was never started.";
  DCHECK(HasBeenJoined()) << "SimpleThread destroyed without being Join()ed.";
}

void SimpleThread::Start() {
  DCHECK(!HasBeenStarted()) << "Tried to Start a thread multiple times.";
  // Without a thread nobody would ever signal the event.
  if (!PlatformThread::Create(options_.stack_size(), this, &thread_)) return;
  ThreadRestrictions::ScopedAllowWait allow_wait;
  event_.Wait();
}

void SimpleThread::Join() {
  DCHECK(HasBeenStarted()) << "Tried to Join a never-started thread.";
  DCHECK(!HasBeenJoined()) << "Tried to Join a thread multiple times.";
  // Joining no thread, or one thread twice, would crash the process.
  if (thread_ == kNullThreadHandle || joined_) return;
  PlatformThread::Join(thread_);
  joined_ = true;
}

bool SimpleThread::HasBeenStarted() {
  ThreadRestrictions::ScopedAllowWait allow_wait;
  return event_.IsSignaled();
}

void SimpleThread::ThreadMain() {
  tid_ = PlatformThread::CurrentId();
  name_ = name_prefix_ + "/" + std::to_string(tid_);
  PlatformThread::SetName(name_.c_str());
  event_.Signal();
  Run();
}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix)
    : SimpleThread(name_prefix), delegate_(delegate) {}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix,
                                           const Options& options)
    : SimpleThread(name_prefix, options), delegate_(delegate) {}

DelegateSimpleThread::~DelegateSimpleThread() = default;

void DelegateSimpleThread::Run() {
  // A second Run finds no delegate and does nothing.
  DCHECK(delegate_) << "Tried to call Run without a delegate (called twice?)";
  Delegate* delegate = delegate_;
  delegate_ = nullptr;
  if (delegate) delegate->Run();
}

DelegateSimpleThreadPool::DelegateSimpleThreadPool(const std::string& name_prefix, int num_threads)
    : name_prefix_(name_prefix), num_threads_(num_threads), has_work_(true, false) {}

DelegateSimpleThreadPool::~DelegateSimpleThreadPool() = default;

void DelegateSimpleThreadPool::Start() {
  DCHECK(threads_.empty()) << "Start() called with outstanding threads.";
  for (int i = 0; i < num_threads_; ++i) {
    auto thread = std::make_unique<DelegateSimpleThread>(this, name_prefix_);
    thread->Start();
    threads_.push_back(std::move(thread));
  }
}

void DelegateSimpleThreadPool::JoinAll() {
  DCHECK(!threads_.empty()) << "JoinAll() called with no outstanding threads.";
  // One null delegate per thread ends each of them after the queued work.
  AddWork(nullptr, num_threads_);
  for (auto& thread : threads_) thread->Join();
  threads_.clear();
}

void DelegateSimpleThreadPool::AddWork(Delegate* work, int repeat_count) {
  // Signalling an empty queue would send a worker to take work that is not there.
  if (repeat_count <= 0) return;
  AutoLock lock(lock_);
  for (int i = 0; i < repeat_count; ++i) delegates_.push(work);
  if (!has_work_.IsSignaled()) has_work_.Signal();
}

void DelegateSimpleThreadPool::Run() {
  while (true) {
    has_work_.Wait();
    Delegate* work;
    {
      AutoLock lock(lock_);
      // Another thread may have emptied the queue since the event woke us.
      if (!has_work_.IsSignaled()) continue;
      work = delegates_.front();
      delegates_.pop();
      if (delegates_.empty()) has_work_.Reset();
    }
    if (!work) break;
    work->Run();
  }
}

}  // namespace cr_base
