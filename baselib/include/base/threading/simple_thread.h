// SimpleThread: a thread that runs one Run and is joined; its delegate form and a pool of them.
#pragma once

#include <stddef.h>

#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"

namespace cr_base {

// Start once, Join once, and Join before destruction.
class SimpleThread : public PlatformThread::Delegate {
 public:
  class Options {
   public:
    Options() = default;

    // 0 takes the system's default.
    void set_stack_size(size_t size) { stack_size_ = size; }
    size_t stack_size() const { return stack_size_; }

   private:
    size_t stack_size_ = 0;
  };

  explicit SimpleThread(const std::string& name_prefix);
  SimpleThread(const std::string& name_prefix, const Options& options);
  ~SimpleThread() override;

  // Returns once the new thread runs (its name and id are then set).
  virtual void Start();
  virtual void Join();
  virtual void Run() = 0;

  std::string name_prefix() const { return name_prefix_; }
  // The prefix, "/" and the thread id, once started.
  std::string name() const { return name_; }
  PlatformThreadId tid() const { return tid_; }

  bool HasBeenStarted();
  bool HasBeenJoined() const { return joined_; }

  void ThreadMain() override;

 private:
  const std::string name_prefix_;
  std::string name_;
  const Options options_;
  PlatformThreadHandle thread_ = kNullThreadHandle;
  WaitableEvent event_;
  PlatformThreadId tid_ = kInvalidThreadId;
  bool joined_ = false;
};

// Runs a delegate's Run once.
class DelegateSimpleThread : public SimpleThread {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void Run() = 0;
  };

  DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix);
  DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix, const Options& options);
  ~DelegateSimpleThread() override;

  void Run() override;

 private:
  Delegate* delegate_;
};

// A fixed set of threads that take delegates from a shared queue and run each once.
class DelegateSimpleThreadPool : public DelegateSimpleThread::Delegate {
 public:
  typedef DelegateSimpleThread::Delegate Delegate;

  DelegateSimpleThreadPool(const std::string& name_prefix, int num_threads);
  ~DelegateSimpleThreadPool() override;

  void Start();
  // Lets every thread finish the queued work, then joins and deletes them.
  void JoinAll();
  // Queues the delegate repeat_count times; a null delegate ends the thread that takes it.
  void AddWork(Delegate* work, int repeat_count);
  void AddWork(Delegate* work) { AddWork(work, 1); }

  // The loop of each pool thread.
  void Run() override;

 private:
  const std::string name_prefix_;
  const int num_threads_;
  std::vector<std::unique_ptr<DelegateSimpleThread>> threads_;
  std::queue<Delegate*> delegates_;
  Lock lock_;
  WaitableEvent has_work_;
};

}  // namespace cr_base
