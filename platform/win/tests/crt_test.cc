/*
 * Checks wide and narrow C runtime helpers that compare text without regard to case, change its
 * case and parse numbers from it, including text with no digits and a value too large for an int.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(CrtTest, CaseInsensitiveComparisonsFoldAsciiOnly) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int sign;
  } cases[] = {
      {L"Contain", L"CONTAIN", 0}, {L"contain", L"Contai", 1}, {L"abc", L"abd", -1},
      {L"\u00c4", L"\u00e4", -1},  // non-ASCII letters are not folded
      {L"", L"", 0},
  };
  for (const Case& c : cases) {
    int r = _wcsicmp(c.a, c.b);
    // Only the sign is compared, as the size of the result is unspecified: r = 32 becomes 1 - 0 =
    // 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::wstring(c.a).size();
  }
  EXPECT_EQ(_wcsnicmp(L"ButtonX", L"BUTTONY", 6), 0);
  EXPECT_EQ(_stricmp("Normal", "nORMAL"), 0);
  EXPECT_LT(_strnicmp("ab", "AC", 2), 0);
}

TEST(CrtTest, CaseMappingAndNumbers) {
  wchar_t text[] = L"MiXeD\u00c4";
  EXPECT_EQ(std::wstring(_wcslwr(text)), L"mixed\u00c4");
  EXPECT_EQ(std::wstring(_wcsupr(text)), L"MIXED\u00c4");
  EXPECT_EQ(_wtoi(L" 42px"), 42);
  EXPECT_EQ(_wtoi(L"-7"), -7);
  EXPECT_EQ(_wtoi(L"99999999999"), INT_MAX);
  EXPECT_EQ(_wtoi(L"x"), 0);
  EXPECT_DOUBLE_EQ(_wtof(L"0.5"), 0.5);
}
