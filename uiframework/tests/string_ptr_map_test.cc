// Tests of CUIStringPtrMap: hashing, insertion rules, move-to-front and enumeration order.
#include "uiframework/utils/string_ptr_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace uifw {
namespace {

// Exercises the map through its public calls, with small integers cast to pointers as values, so
// that a value can be compared without anything being allocated or freed. The order inside a
// bucket shows only in enumeration, so the order tests list the keys by index and choose keys by
// character code to make them collide. Each test builds its own map, and no state passes from one
// to the next.
LPVOID P(uintptr_t n) { return reinterpret_cast<LPVOID>(n); }

std::vector<std::wstring> Keys(const CUIStringPtrMap& map) {
  std::vector<std::wstring> keys;
  // GetAt gives null past the last entry, which ends the loop. Listing does not reorder the
  // chains, so it can be repeated between lookups.
  for (int i = 0; map.GetAt(i) != nullptr; ++i) keys.push_back(map.GetAt(i));
  return keys;
}

TEST(StringPtrMapTest, HashKeyRunsFromTheLastCharacter) {
  EXPECT_EQ(CUIStringPtrMap::HashKey(L""), 0u);
  EXPECT_EQ(CUIStringPtrMap::HashKey(L"a"), 97u);
  // 'b' first, then 'a': (98 * 33) + 97.
  EXPECT_EQ(CUIStringPtrMap::HashKey(L"ab"), 98u * 33 + 97);
}

TEST(StringPtrMapTest, InsertSetFindRemove) {
  CUIStringPtrMap map;
  EXPECT_TRUE(map.Insert(L"one", P(1)));
  // A refused Insert leaves the first value in place. Set is the call that replaces: it returns
  // the old value, or null for a new key.
  EXPECT_FALSE(map.Insert(L"one", P(2)));
  EXPECT_EQ(map.Find(L"one"), P(1));
  EXPECT_EQ(map.Set(L"one", P(3)), P(1));
  EXPECT_EQ(map.Set(L"two", P(4)), nullptr);
  EXPECT_EQ(map.GetSize(), 2);
  EXPECT_EQ(map.Find(L"One"), nullptr);  // keys compare ordinally
  EXPECT_TRUE(map.Remove(L"one"));
  EXPECT_FALSE(map.Remove(L"one"));
  EXPECT_EQ(map.Find(L"one"), nullptr);
  EXPECT_EQ(map.GetSize(), 1);
  map.RemoveAll();
  EXPECT_EQ(map.GetSize(), 0);
  EXPECT_TRUE(map.Insert(L"again", P(5)));
}

TEST(StringPtrMapTest, SmallBucketCountsBecomeSixteen) {
  CUIStringPtrMap map(5);
  // "a" (97) and "q" (113) share a bucket only when there are 16 buckets.
  map.Insert(L"a", P(1));
  map.Insert(L"q", P(2));
  EXPECT_EQ(Keys(map), (std::vector<std::wstring>{L"q", L"a"}));
}

TEST(StringPtrMapTest, FindMovesAHitToTheFrontOfItsChain) {
  CUIStringPtrMap map(16);
  map.Insert(L"a", P(1));  // bucket 1
  map.Insert(L"q", P(2));  // bucket 1, now at the head
  map.Insert(L"b", P(3));  // bucket 2, enumerated first
  EXPECT_EQ(Keys(map), (std::vector<std::wstring>{L"b", L"q", L"a"}));
  // With false the lookup leaves the chain alone. The default call below moves "a" ahead of "q",
  // within bucket 1 only.
  EXPECT_EQ(map.Find(L"a", false), P(1));
  EXPECT_EQ(Keys(map), (std::vector<std::wstring>{L"b", L"q", L"a"}));
  EXPECT_EQ(map.Find(L"a"), P(1));
  EXPECT_EQ(Keys(map), (std::vector<std::wstring>{L"b", L"a", L"q"}));
  EXPECT_TRUE(map.Remove(L"q"));
  EXPECT_EQ(Keys(map), (std::vector<std::wstring>{L"b", L"a"}));
  EXPECT_EQ(map[5], nullptr);
}

TEST(StringPtrMapTest, AFreshOrClearedTableFindsAndEnumeratesNothing) {
  CUIStringPtrMap map;
  // The counter is never reset, so the final 1 means that only the ForEach following the Insert
  // met an entry.
  int visits = 0;
  auto count = [&visits](LPCTSTR, LPVOID) { ++visits; };
  map.ForEach(count);
  EXPECT_EQ(map.Find(L"k"), nullptr);
  EXPECT_FALSE(map.Remove(L"k"));
  EXPECT_EQ(map.GetAt(0), nullptr);
  map.RemoveAll();
  map.ForEach(count);
  EXPECT_TRUE(map.Insert(L"k", P(1)));
  map.ForEach(count);
  EXPECT_EQ(visits, 1);
  map.RemoveAll();
  map.ForEach(count);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(map.Set(L"k", P(2)), nullptr);
  EXPECT_EQ(map.Find(L"k"), P(2));
}

TEST(StringPtrMapTest, WithoutBucketsNothingIsStored) {
  CUIStringPtrMap map;
  // With zero buckets there is no chain to hold a key, so every call has to cope without one.
  map.Resize(0);
  EXPECT_FALSE(map.Insert(L"k", P(1)));
  EXPECT_EQ(map.Set(L"k", P(7)), P(7));  // handed back so that the caller frees it
  EXPECT_EQ(map.Find(L"k"), nullptr);
  EXPECT_EQ(map.GetAt(0), nullptr);
  EXPECT_FALSE(map.Remove(L"k"));
}

}  // namespace
}  // namespace uifw
