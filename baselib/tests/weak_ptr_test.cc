// Tests of weak pointers, their owners and factories.
#include "base/memory/weak_ptr.h"

#include <gtest/gtest.h>

#include <memory>

namespace cr_base {
namespace {

// The base class supplies AsWeakPtr and ends the validity of the pointers it gave out when the
// object is destroyed.
struct Target : public SupportsWeakPtr<Target> {
  int value = 7;
};

struct Derived : public Target {};

struct WithFactory {
  // The factory is given the address of the enclosing object, and that is what its pointers
  // resolve to.
  WithFactory() : factory(this) {}
  WeakPtrFactory<WithFactory> factory;
};

TEST(WeakPtrTest, ReadsNullAfterTheOwnerIsDestroyed) {
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->AsWeakPtr();
  WeakPtr<Target> copy = weak;
  ASSERT_EQ(target.get(), weak.get());
  EXPECT_EQ(7, weak->value);
  // The copy shares the validity flag of the original, so destroying the target turns both null.
  // The weak pointers themselves outlive it and may still be asked.
  target.reset();
  EXPECT_EQ(nullptr, weak.get());
  EXPECT_EQ(nullptr, copy.get());
  EXPECT_FALSE(weak);
}

TEST(WeakPtrTest, InvalidatedPointersStayInvalidWhenNewOnesAreHandedOut) {
  WithFactory object;
  WeakPtr<WithFactory> old = object.factory.GetWeakPtr();
  object.factory.InvalidateWeakPtrs();
  EXPECT_EQ(nullptr, old.get());

  // After an invalidation the factory starts a new flag. Reusing the old one would bring the
  // earlier pointer back to life.
  WeakPtr<WithFactory> fresh = object.factory.GetWeakPtr();
  EXPECT_EQ(&object, fresh.get());
  EXPECT_EQ(nullptr, old.get());
}

TEST(WeakPtrTest, OwnerMakesANewFlagOnceAllPointersAreDropped) {
  internal::WeakReferenceOwner owner;
  EXPECT_FALSE(owner.HasRefs());
  {
    // The inner scope drops the only reference, so the owner reports none again while still being
    // able to hand out a valid one.
    internal::WeakReference first = owner.GetRef();
    EXPECT_TRUE(owner.HasRefs());
    EXPECT_TRUE(first.is_valid());
  }
  EXPECT_FALSE(owner.HasRefs());
  internal::WeakReference second = owner.GetRef();
  EXPECT_TRUE(second.is_valid());
  owner.Invalidate();
  EXPECT_FALSE(second.is_valid());
  // The second reference still exists here, but Invalidate has cut the owner off from it, so it no
  // longer counts.
  EXPECT_FALSE(owner.HasRefs());
}

TEST(WeakPtrTest, ConvertsToABasePointerAndResets) {
  Derived derived;
  WeakPtr<Target> base = derived.AsWeakPtr();
  EXPECT_EQ(&derived, base.get());
  base.reset();
  EXPECT_EQ(nullptr, base.get());
  EXPECT_EQ(nullptr, WeakPtr<Target>().get());
}

}  // namespace
}  // namespace cr_base
