// Tests of Callback, Bind and the argument wrappers.
#include "base/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/bind.h"
#include "base/memory/weak_ptr.h"

namespace cr_base {
namespace {

// Checks how Bind stores a function with its leading arguments and how Callback runs, copies,
// compares and drops it. The helpers leave traces a test can read: RecordVoidPointer counts calls
// and keeps its argument, Counter counts Increment calls under reference counting, and
// DeleteCounter counts destructions.
int g_calls = 0;
void* g_last_arg = nullptr;

void RecordVoidPointer(void* arg) {
  ++g_calls;
  g_last_arg = arg;
}

int Add(int a, int b) { return a + b; }

std::string Join(const std::string& a, const std::string& b) { return a + b; }

class Counter : public RefCountedThreadSafe<Counter>, public SupportsWeakPtr<Counter> {
 public:
  void Increment() { ++count_; }
  int Scaled(int factor) const { return count_ * factor; }
  int count() const { return count_; }

 private:
  // The destructor is private, so a Counter is deleted by releasing its last reference; the base
  // class needs friendship to do that.
  friend class RefCountedThreadSafe<Counter>;
  ~Counter() = default;

  int count_ = 0;
};

struct DeleteCounter {
  explicit DeleteCounter(int* deletions) : deletions(deletions) {}
  ~DeleteCounter() { ++*deletions; }
  void Touch() {}
  int* deletions;
};

TEST(CallbackTest, NullUntilBoundAndAfterReset) {
  Closure closure;
  EXPECT_TRUE(closure.is_null());
  int marker = 0;
  closure = Bind(&RecordVoidPointer, static_cast<void*>(&marker));
  EXPECT_FALSE(closure.is_null());
  g_calls = 0;
  closure.Run();
  EXPECT_EQ(1, g_calls);
  EXPECT_EQ(&marker, g_last_arg);
  closure.Reset();
  EXPECT_TRUE(closure.is_null());
}

TEST(CallbackTest, EqualsOnlyForCopiesOfOneBinding) {
  Closure a = Bind(&RecordVoidPointer, static_cast<void*>(nullptr));
  Closure copy = a;
  Closure separate = Bind(&RecordVoidPointer, static_cast<void*>(nullptr));
  EXPECT_TRUE(a.Equals(copy));
  // Binding the same function and argument twice gives two distinct bindings, so equal contents
  // are not enough.
  EXPECT_FALSE(a.Equals(separate));
  EXPECT_TRUE(Closure().Equals(Closure()));
}

TEST(CallbackTest, BindsLeadingArgumentsAndPassesTheRest) {
  // The bound 2 becomes a and Run supplies b, giving 2 + 3.
  Callback<int(int)> add_two = Bind(&Add, 2);
  EXPECT_EQ(5, add_two.Run(3));
  Callback<int(int, int)> unbound = Bind(&Add);
  EXPECT_EQ(9, unbound.Run(4, 5));
  Callback<std::string()> joined = Bind(&Join, std::string("ab"), "cd");
  EXPECT_EQ("abcd", joined.Run());
}

TEST(CallbackTest, RefptrReceiverIsKeptAliveByTheCallback) {
  Counter* raw = new Counter;
  Closure increment = Bind(&Counter::Increment, scoped_refptr<Counter>(raw));
  scoped_refptr<Counter> keep(raw);
  // One reference sits in increment and one in keep.
  EXPECT_FALSE(raw->HasOneRef());
  increment.Run();
  increment.Run();
  EXPECT_EQ(2, raw->count());
  // Unretained takes no reference. After the reset below keep holds the only one, although scaled
  // still points at the object, so keep must outlive any call to scaled.
  Callback<int(int)> scaled = Bind(&Counter::Scaled, Unretained(raw));
  EXPECT_EQ(6, scaled.Run(3));
  increment.Reset();
  EXPECT_TRUE(raw->HasOneRef());
}

TEST(CallbackTest, WeakReceiverCallIsDroppedOnceTheTargetIsGone) {
  scoped_refptr<Counter> counter(new Counter);
  auto factory = std::make_unique<WeakPtrFactory<Counter>>(counter.get());
  Closure increment = Bind(&Counter::Increment, factory->GetWeakPtr());
  increment.Run();
  EXPECT_EQ(1, counter->count());
  // Destroying the factory invalidates its weak pointers while counter itself lives on, so an
  // unchanged count shows that the call was skipped.
  factory.reset();
  increment.Run();
  EXPECT_EQ(1, counter->count());
}

TEST(CallbackTest, OwnedArgumentIsDeletedWithTheLastCopy) {
  int deletions = 0;
  {
    Closure touch = Bind(&DeleteCounter::Touch, Owned(new DeleteCounter(&deletions)));
    Closure copy = touch;
    touch.Run();
    // copy shares the bound state, so the object survives this reset and is deleted when copy
    // leaves the block.
    touch.Reset();
    EXPECT_EQ(0, deletions);
    copy.Run();
  }
  EXPECT_EQ(1, deletions);
}

}  // namespace
}  // namespace cr_base
