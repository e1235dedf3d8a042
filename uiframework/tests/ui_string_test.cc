// Tests of CUIString: storage, slicing, searching, replacing and formatting.
#include "uiframework/utils/ui_string.h"

#include <gtest/gtest.h>

#include <string>

#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// Checks CUIString by comparing its text, lengths and return values with literals, and its storage
// by watching HoldsMemory and the address from GetData. Several tests feed a string its own
// buffer, where the source must survive until it is copied. Others pin the edges: null, empty and
// negative arguments, embedded terminators, and texts far longer than a small buffer. Where a
// result is turned into std::wstring first, the characters are checked without relying on
// CUIString's own comparison.
std::wstring Repeat(wchar_t ch, int n) { return std::wstring(n, ch); }

TEST(UIStringTest, OnlyTextsHoldMemory) {
  CUIString s;
  EXPECT_FALSE(s.HoldsMemory());
  EXPECT_EQ(s.GetData(), std::wstring());
  s = L"b";
  EXPECT_TRUE(s.HoldsMemory());
  // Comparing these pointers compares addresses, not characters, so the check below tells reuse
  // from a new allocation.
  const TCHAR* block = s.GetData();
  s = L"c";
  EXPECT_EQ(s.GetData(), block) << "a text that fits reuses the block";
  EXPECT_EQ(s, L"c");
  s = L"";
  EXPECT_FALSE(s.HoldsMemory());
  s = L'x';
  s.Empty();
  EXPECT_FALSE(s.HoldsMemory());
  s = L'\0';
  EXPECT_FALSE(s.HoldsMemory());
  EXPECT_FALSE(CUIString(L"abc", 0).HoldsMemory());
  EXPECT_FALSE(CUIString(CUIString()).HoldsMemory());
}

TEST(UIStringTest, AppendingKeepsTheText) {
  CUIString s(L"aaaaa");
  s += L"bc";
  s += L'd';
  s.Append(nullptr);
  s += L"";
  EXPECT_EQ(std::wstring(s.GetData()), L"aaaaabcd");
  // The 8 characters become 16. If growing released the old block before copying, the source would
  // be gone.
  s += s;  // appends itself from its own storage
  EXPECT_EQ(std::wstring(s.GetData()), L"aaaaabcdaaaaabcd");
  CUIString empty;
  empty += CUIString();
  EXPECT_FALSE(empty.HoldsMemory());
  EXPECT_FALSE((empty + nullptr).HoldsMemory());
  EXPECT_EQ(s + L"!", L"aaaaabcdaaaaabcd!");
  EXPECT_EQ(empty + s, L"aaaaabcdaaaaabcd");
}

// A string built a piece at a time moves to a new block only when its length doubles: a
// million appends copy the text some twenty times, not a million.
TEST(UIStringTest, AppendingMovesTheTextRarely) {
  CUIString s;
  int moves = 0;
  const TCHAR* block = s.GetData();
  for (int i = 0; i < 1'000'000; ++i) {
    s += static_cast<TCHAR>(L'a' + i % 26);
    // The first append counts as a move too. Twenty doublings of one character reach 1,048,576,
    // just over a million, which with that first block gives the limit of 21.
    if (s.GetData() != block) ++moves;
    block = s.GetData();
  }
  EXPECT_LE(moves, 21);
  ASSERT_EQ(s.GetLength(), 1'000'000);
  EXPECT_EQ(s.GetAt(999'999), L'a' + 999'999 % 26);
  s = L"short";
  EXPECT_EQ(s.GetLength(), 5);
  // The block is still sized for a million characters here, so the amount to append must come from
  // the text's length of 5.
  s += s;
  EXPECT_EQ(s, L"shortshort");
}

TEST(UIStringTest, AssigningFromItsOwnStorage) {
  std::wstring long_text = Repeat(L'x', 70) + L"tail";
  CUIString s(long_text.c_str());
  // The source is the last four characters of the string's own block, so it must not be freed or
  // cut off before the copy.
  s = s.GetData() + 70;
  EXPECT_EQ(s, L"tail");
  CUIString t(long_text.c_str());
  // Characters 2 to 69 move to 0 to 67, so source and target overlap.
  t.Assign(t.GetData() + 2, 68);
  EXPECT_EQ(std::wstring(t.GetData()), Repeat(L'x', 68));
}

TEST(UIStringTest, ConstructionForms) {
  EXPECT_EQ(CUIString(nullptr), L"");
  EXPECT_EQ(CUIString(L"abcdef", 3), L"abc");
  // A text ends at its terminator, also within a given length.
  EXPECT_EQ(CUIString(L"ab\0cd", 5).GetLength(), 2);
  EXPECT_EQ(CUIString(L'z'), L"z");
  CUIString copy(CUIString(Repeat(L'q', 100).c_str()));
  EXPECT_EQ(copy.GetLength(), 100);
  copy = nullptr;
  EXPECT_TRUE(copy.IsEmpty());
}

TEST(UIStringTest, Slicing) {
  struct Case {
    const wchar_t* expected;
    CUIString actual;
  };
  CUIString abcdef(L"abcdef");
  CUIString abc(L"abc");
  // Out-of-range arguments are clamped: Mid(-5, 2) starts at 0 and still takes two characters,
  // Mid(4, 10) stops at the end, and a negative count means the rest for Mid but nothing for Left
  // and Right.
  Case cases[] = {
      {L"cdef", abcdef.Mid(2, -1)}, {L"ef", abcdef.Mid(4, 10)}, {L"", abcdef.Mid(6)},
      {L"", abcdef.Mid(3, 0)},      {L"ab", abcdef.Mid(-5, 2)}, {L"", abcdef.Mid(99, 2)},
      {L"", abcdef.Left(-3)},       {L"abc", abcdef.Left(3)},   {L"abcdef", abcdef.Left(99)},
      {L"abc", abc.Right(10)},      {L"bc", abc.Right(2)},      {L"", abc.Right(-1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(UIStringTest, FindStartRules) {
  CUIString s(L"abcabc");
  EXPECT_EQ(s.Find(L'c'), 2);
  EXPECT_EQ(s.Find(L'c', 3), 5);
  EXPECT_EQ(s.Find(L'c', 6), -1);  // a character search may not start at the end
  EXPECT_EQ(s.Find(L"c", 6), -1);  // a text search may, and finds nothing
  EXPECT_EQ(s.Find(L"", 6), 6);
  // The match at 1 lies before the start, so the one at 4 is found.
  EXPECT_EQ(s.Find(L"bc", 2), 4);
  EXPECT_EQ(s.Find(L"bc", 7), -1);
  EXPECT_EQ(s.Find(L"bc", -1), -1);
  EXPECT_EQ(s.Find(static_cast<LPCTSTR>(nullptr)), -1);
  EXPECT_EQ(CUIString().Find(L'x', 0), -1);
  EXPECT_EQ(s.ReverseFind(L'a'), 3);
  EXPECT_EQ(s.ReverseFind(L'z'), -1);
}

TEST(UIStringTest, Replace) {
  struct Case {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;
    int count;
  };
  // Inserted text is not searched again: "aaa" with "a" replaced by "aa" gives six characters and
  // a count of 3. An empty search text matches nothing, and a null replacement deletes.
  const Case cases[] = {
      {L"aaa", L"a", L"aa", L"aaaaaa", 3}, {L"a.b.c", L".", L"@150.", L"a@150.b@150.c", 2},
      {L"abc", L"", L"x", L"abc", 0},      {L"abc", L"b", L"", L"ac", 1},
      {L"abc", L"b", nullptr, L"ac", 1},   {L"abc", L"z", L"y", L"abc", 0},
  };
  for (const Case& c : cases) {
    CUIString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.expected);
  }
}

TEST(UIStringTest, ReplacingManyOccurrencesStaysLinear) {
  CUIString s(std::wstring(200000, L'.').c_str());
  // Shifting the rest of the text at each hit would cost quadratic time. No time limit is
  // asserted, so such a change would show as a slow test.
  EXPECT_EQ(s.Replace(L".", L"@150."), 200000);
  EXPECT_EQ(s.GetLength(), 200000 * 5);
  EXPECT_EQ(s.Left(10), L"@150.@150.");
}

TEST(UIStringTest, ComparisonsAndCaseFolding) {
  CUIString s(L"Button");
  EXPECT_TRUE(s == L"Button");
  EXPECT_TRUE(s != L"button");
  EXPECT_TRUE(s < L"button");
  EXPECT_EQ(s.CompareNoCase(L"BUTTON"), 0);
  EXPECT_LT(s.CompareNoCase(L"buttons"), 0);
  // Only ASCII letters fold.
  EXPECT_NE(CUIString(L"\u00c4").CompareNoCase(L"\u00e4"), 0);
  CUIString mixed(L"ABC\u00c4def");
  mixed.MakeLower();
  EXPECT_EQ(mixed, L"abc\u00c4def");
}

TEST(UIStringTest, Format) {
  CUIString s;
  // 5 + 2 + 2 + 3 characters make 12.
  EXPECT_EQ(s.Format(L"%ls%d%d%d", L"a.svg", 32, 32, 150), 12);
  EXPECT_EQ(s, L"a.svg3232150");
  std::wstring long_text = Repeat(L'w', 5000);
  s.Format(L"<%ls>", long_text.c_str());
  EXPECT_EQ(s.GetLength(), 5002);

  s.FormatShort(L"%d-%ls", 7, L"x");
  EXPECT_EQ(s, L"7-x");
  s.FormatShort(L"%ls", Repeat(L'k', 300).c_str());
  // FormatShort cuts the result at 127 characters, while Format above keeps all 5002.
  EXPECT_EQ(std::wstring(s.GetData()), Repeat(L'k', 127));
}

}  // namespace
}  // namespace uifw
