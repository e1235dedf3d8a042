// Tests of PlatformThread: creation, joining, names and priorities.
#include "base/threading/platform_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {
namespace {

// Records on the new thread what that thread sees. The fields have no lock: the tests read them
// only after Join or after waiting for done_, and a new test must do the same.
class RecordingDelegate : public PlatformThread::Delegate {
 public:
  explicit RecordingDelegate(const char* name = nullptr) : name_(name) {}

  void ThreadMain() override {
    id_ = PlatformThread::CurrentId();
    // With no name given the thread stays unnamed, and GetName then returns null.
    if (name_) PlatformThread::SetName(name_);
    seen_name_ = PlatformThread::GetName();
    char system_name[64] = {};
    pthread_getname_np(pthread_self(), system_name, sizeof(system_name));
    system_name_ = system_name;
    // The call returns the previous setting, which tells whether singletons were allowed when the
    // thread started.
    singleton_allowed_ = ThreadRestrictions::SetSingletonAllowed(true);
    // Must stay last, since a test waiting on the event reads the fields as soon as it wakes.
    done_.Signal();
  }

  const char* name_;
  PlatformThreadId id_ = kInvalidThreadId;
  const char* seen_name_ = nullptr;
  std::string system_name_;
  bool singleton_allowed_ = false;
  WaitableEvent done_{true, false};
};

TEST(PlatformThreadTest, JoinableThreadRunsItsDelegateOnANewThread) {
  RecordingDelegate delegate;
  PlatformThreadHandle handle = kNullThreadHandle;
  ASSERT_TRUE(PlatformThread::Create(0, &delegate, &handle));
  // The delegate lives on this test's stack, so the thread has to finish before the test returns.
  PlatformThread::Join(handle);
  EXPECT_NE(kInvalidThreadId, delegate.id_);
  EXPECT_NE(PlatformThread::CurrentId(), delegate.id_);
  EXPECT_EQ(nullptr, delegate.seen_name_);
  EXPECT_TRUE(delegate.singleton_allowed_);
}

TEST(PlatformThreadTest, JoinableThreadNeedsAPlaceForItsHandle) {
  RecordingDelegate delegate;
  // Refused because nobody could join the thread without its handle. The same delegate then serves
  // for a valid call.
  EXPECT_FALSE(PlatformThread::Create(0, &delegate, nullptr));
  PlatformThreadHandle handle = kNullThreadHandle;
  ASSERT_TRUE(PlatformThread::CreateWithPriority(0, &delegate, &handle, kThreadPriority_Normal));
  PlatformThread::Join(handle);
  EXPECT_NE(kInvalidThreadId, delegate.id_);
}

TEST(PlatformThreadTest, NameIsKeptWholeAndTheSystemGetsFifteenBytes) {
  static const char kName[] = "SkiaMultiThreadRenderPool.Worker1";
  RecordingDelegate delegate(kName);
  PlatformThreadHandle handle = kNullThreadHandle;
  ASSERT_TRUE(PlatformThread::Create(64 * 1024, &delegate, &handle));
  PlatformThread::Join(handle);
  // Compares addresses, not text: GetName must return the very pointer given to SetName, so a name
  // has to outlive its use. The static array does.
  EXPECT_EQ(kName, delegate.seen_name_);
  // Linux limits a thread name to 16 bytes with the ending zero, so the system's copy is cut after
  // 15.
  EXPECT_EQ("SkiaMultiThread", delegate.system_name_);
}

TEST(PlatformThreadTest, NonJoinableThreadMayNotUseSingletons) {
  RecordingDelegate delegate;
  ASSERT_TRUE(PlatformThread::CreateNonJoinable(0, &delegate));
  // There is no handle to join, so the event is the only sign that the delegate has recorded its
  // results.
  delegate.done_.Wait();
  EXPECT_FALSE(delegate.singleton_allowed_);
}

TEST(PlatformThreadTest, UnknownPriorityLeavesTheThreadUnchanged) {
  int policy_before;
  sched_param param_before;
  pthread_getschedparam(pthread_self(), &policy_before, &param_before);
  // The value 2 is not a known priority. It is applied to the test's own thread, whose policy and
  // priority must both stay the same.
  PlatformThread::SetThreadPriority(pthread_self(), 2);
  int policy_after;
  sched_param param_after;
  pthread_getschedparam(pthread_self(), &policy_after, &param_after);
  EXPECT_EQ(policy_before, policy_after);
  EXPECT_EQ(param_before.sched_priority, param_after.sched_priority);
}

TEST(PlatformThreadTest, SleepWaitsAtLeastTheRoundedUpDelay) {
  const TimeTicks start = TimeTicks::HighResNow();
  PlatformThread::Sleep(TimeDelta::FromMicroseconds(1500));
  // 1500 microseconds round up to 2 milliseconds; rounding down would sleep for only 1.
  EXPECT_GE((TimeTicks::HighResNow() - start).InMicroseconds(), 2000);
  PlatformThread::Sleep(-5);  // Returns at once.
}

}  // namespace
}  // namespace cr_base
