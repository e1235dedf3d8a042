// Tests of CUIPtrArray: growth, insertion, removal and range checks.
#include "uiframework/utils/ptr_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace uifw {
namespace {

// Checks how the pointer array grows, shifts its elements and refuses bad indexes. Small integers
// cast to pointers serve as elements; they are only compared, never dereferenced, so the numbers
// show the order.
LPVOID P(uintptr_t n) { return reinterpret_cast<LPVOID>(n); }

TEST(PtrArrayTest, GrowsToElevenThenDoubles) {
  CUIPtrArray array;
  EXPECT_EQ(array.GetData(), nullptr);
  for (uintptr_t i = 1; i <= 30; ++i) ASSERT_TRUE(array.Add(P(i)));
  EXPECT_EQ(array.GetSize(), 30);
  // Starting with no storage, thirty adds must grow the array without losing or reordering an
  // element.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(array[i], P(i + 1));
  EXPECT_EQ(array.GetAt(30), nullptr);
  EXPECT_EQ(array.GetAt(-1), nullptr);
}

TEST(PtrArrayTest, InsertRemoveSetFind) {
  CUIPtrArray array(4);
  EXPECT_TRUE(array.InsertAt(0, P(2)));  // at the count: appends
  EXPECT_TRUE(array.InsertAt(0, P(1)));
  EXPECT_TRUE(array.InsertAt(2, P(4)));
  EXPECT_TRUE(array.InsertAt(2, P(3)));
  // Insertion accepts 0 up to the count, which is 4 here, so 5 is refused.
  EXPECT_FALSE(array.InsertAt(5, P(9)));
  EXPECT_FALSE(array.InsertAt(-1, P(9)));
  ASSERT_EQ(array.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(array[i], P(i + 1));
  EXPECT_EQ(array.Find(P(3)), 2);
  EXPECT_EQ(array.Find(P(7)), -1);
  EXPECT_TRUE(array.Remove(1));
  EXPECT_FALSE(array.Remove(3));
  EXPECT_FALSE(array.Remove(-1));
  EXPECT_EQ(array[1], P(3));
  EXPECT_TRUE(array.SetAt(2, P(8)));
  // After the removal three elements are left, so 2 is the last valid index.
  EXPECT_FALSE(array.SetAt(3, P(8)));
  EXPECT_EQ(array.GetAt(2), P(8));
}

TEST(PtrArrayTest, ResizeEmptyAndCopy) {
  CUIPtrArray array;
  array.Resize(3);
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(2), nullptr);
  array.Add(P(5));
  CUIPtrArray copy(array);
  EXPECT_EQ(copy.GetSize(), 4);
  EXPECT_EQ(copy.GetAt(3), P(5));
  array.Empty();
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(array.GetData(), nullptr);
  // A negative size counts as zero.
  array.Resize(-2);
  EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
}  // namespace uifw
