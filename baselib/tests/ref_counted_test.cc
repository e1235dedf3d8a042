// Tests of the reference counts and scoped_refptr.
#include "base/memory/ref_counted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace cr_base {
namespace {

// The destructor is private and the base a friend, so an object can go only through the base's
// counting, not by a plain delete or at the end of a scope. Each destruction adds one to the
// test's counter.
class Tracked : public RefCountedThreadSafe<Tracked> {
 public:
  explicit Tracked(int* deletions) : deletions_(deletions) {}

 private:
  friend class RefCountedThreadSafe<Tracked>;
  ~Tracked() { ++*deletions_; }

  int* deletions_;
};

// The same arrangement over the count that is meant for one thread, so its test starts no others.
class SingleThreaded : public RefCounted<SingleThreaded> {
 public:
  explicit SingleThreaded(int* deletions) : deletions_(deletions) {}

 private:
  friend class RefCounted<SingleThreaded>;
  ~SingleThreaded() { ++*deletions_; }

  int* deletions_;
};

// Exposes the base's Release so that its result can be observed.
class RawCount : public subtle::RefCountedThreadSafeBase {
 public:
  using subtle::RefCountedThreadSafeBase::AddRef;
  using subtle::RefCountedThreadSafeBase::Release;
};

// Two threads each drop one of two references, and each true result adds 1 to zeros. A decrement
// that was not atomic with its check could yield 0 or 2. The outcome depends on timing, hence the
// 200 rounds.
TEST(RefCountedTest, ConcurrentReleasesReportZeroExactlyOnce) {
  for (int round = 0; round < 200; ++round) {
    // Nothing is deleted at zero here, so the count can live on the stack. Both joins come before
    // it leaves scope.
    RawCount count;
    count.AddRef();
    count.AddRef();
    std::atomic<int> zeros{0};
    std::thread a([&] { zeros += count.Release(); });
    std::thread b([&] { zeros += count.Release(); });
    a.join();
    b.join();
    EXPECT_EQ(1, zeros.load());
  }
}

TEST(RefCountedTest, HasOneRefFollowsTheCount) {
  int deletions = 0;
  scoped_refptr<Tracked> first(new Tracked(&deletions));
  EXPECT_TRUE(first->HasOneRef());
  {
    // The copy raises the count from 1 to 2, and the end of the block brings it back to 1 without
    // a deletion.
    scoped_refptr<Tracked> second = first;
    EXPECT_FALSE(first->HasOneRef());
  }
  EXPECT_TRUE(first->HasOneRef());
  EXPECT_EQ(0, deletions);
  first = nullptr;
  EXPECT_EQ(1, deletions);
}

TEST(RefCountedTest, ScopedRefptrAssignmentKeepsTheObjectAlive) {
  int deletions = 0;
  scoped_refptr<Tracked> ptr(new Tracked(&deletions));
  ptr = ptr.get();  // Self-assignment takes the new reference before dropping the old one.
  ptr = ptr;
  EXPECT_EQ(0, deletions);

  // A move hands the reference over: the source becomes null and the object is not deleted.
  scoped_refptr<Tracked> moved = std::move(ptr);
  EXPECT_EQ(nullptr, ptr.get());
  EXPECT_EQ(0, deletions);

  int other_deletions = 0;
  moved = new Tracked(&other_deletions);
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(0, other_deletions);
}

TEST(RefCountedTest, SingleThreadCountDeletesAtZero) {
  int deletions = 0;
  {
    // Two pointers share a count of 2. The end of the block drops both references, and only the
    // second drop deletes, so the counter ends at 1.
    scoped_refptr<SingleThreaded> a(new SingleThreaded(&deletions));
    scoped_refptr<SingleThreaded> b = a;
    EXPECT_FALSE(a->HasOneRef());
  }
  EXPECT_EQ(1, deletions);
}

}  // namespace
}  // namespace cr_base
