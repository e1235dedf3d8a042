// SkRefCnt and sk_sp: adoption, sharing, release and deletion at the last reference.
#include "SkRefCnt.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Follows object lifetime through a counter that the destructor increments, so the tests can tell
// one deletion from none or two. The counter must outlive the object, which only points to it.
class Counted : public SkRefCnt {
 public:
  explicit Counted(int* deleted) : deleted_(deleted) {}
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(SkRefCntTest, SmartPointerSharesAndDeletesOnce) {
  int deleted = 0;
  {
    sk_sp<Counted> a(new Counted(&deleted));
    EXPECT_TRUE(a->unique());
    sk_sp<Counted> b = a;
    EXPECT_FALSE(a->unique());
    sk_sp<Counted> c = std::move(b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c, a);
    c.reset();
    EXPECT_TRUE(a->unique());
    // sk_ref_sp adds a reference, whereas constructing an sk_sp from a raw pointer adopts an
    // existing one.
    sk_sp<Counted> shared = sk_ref_sp(a.get());
    EXPECT_FALSE(a->unique());
  }
  EXPECT_EQ(deleted, 1);
  Counted* raw = sk_sp<Counted>(new Counted(&deleted)).release();
  SkSafeUnref(raw);
  EXPECT_EQ(deleted, 2);
}

TEST(SkRefCntTest, CountsAreAtomicAcrossThreads) {
  int deleted = 0;
  sk_sp<Counted> shared(new Counted(&deleted));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 10000; ++i) {
        sk_sp<Counted> copy = shared;
      }
    });
  }
  // The threads use `shared` by reference, so all must finish before its count is checked and it
  // is reset.
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(shared->unique());
  shared.reset();
  EXPECT_EQ(deleted, 1);
}

}  // namespace
