// Tests of printf-style formatting into 8-bit and wide strings.
#include "base/strings/stringprintf.h"

#include <gtest/gtest.h>

#include <iterator>

namespace cr_base {
namespace {

// Checks formatting into new strings, onto existing ones and into fixed buffers, for narrow and
// wide text. Results of different lengths must come out whole when a string is the target, whereas
// a fixed buffer reports the length it would have needed. The last test inspects format strings
// without formatting anything.
TEST(StringPrintfTest, FormatsBothWidths) {
  EXPECT_EQ("7 x 3.5", StringPrintf("%d %s %.1f", 7, "x", 3.5));
  EXPECT_EQ(L"7 \x4e2d \x1f600", StringPrintf(L"%d %ls %lc", 7, L"\x4e2d", 0x1f600));
  EXPECT_EQ("b a", StringPrintf("%2$s %1$s", "a", "b"));
  EXPECT_EQ("", StringPrintf("%s", ""));
}

// Results around the 1024-character stack buffer, for both formatters.
TEST(StringPrintfTest, LongResultsComeOutWhole) {
  // With its terminator, a result of 1023 characters just fills the buffer, and 1024 is the first
  // length that does not fit.
  for (size_t length : {1023u, 1024u, 1025u, 5000u, 100000u}) {
    const std::string narrow(length, 'n');
    EXPECT_EQ(narrow, StringPrintf("%s", narrow.c_str())) << length;
    const std::wstring wide(length, L'w');
    EXPECT_EQ(wide, StringPrintf(L"%ls", wide.c_str())) << length;
  }
}

TEST(StringPrintfTest, AppendAndReset) {
  std::string dst = "a";
  StringAppendF(&dst, "%d", 1);
  StringAppendF(&dst, "%s", "b");
  EXPECT_EQ("a1b", dst);
  // Unlike the append calls above, this one replaces the content, and it also returns the new
  // text.
  EXPECT_EQ("x", SStringPrintf(&dst, "%c", 'x'));
  EXPECT_EQ("x", dst);
  std::wstring wide = L"w";
  StringAppendF(&wide, L"%d", 2);
  EXPECT_EQ(L"w2", wide);
  EXPECT_EQ(L"z", SStringPrintf(&wide, L"z"));
}

TEST(StringPrintfTest, FormatErrorsLeaveTheDestination) {
  std::wstring wide = L"keep";
  // A byte string that is not valid in the locale fails to convert.
  StringAppendF(&wide, L"%s", "\xff");
  EXPECT_EQ(L"keep", wide);
}

TEST(StringPrintfTest, BoundedFormattersReportTruncation) {
  // The filler makes it visible that a truncated call empties the buffer, where the standard
  // snprintf would leave "hel".
  char buf[4] = "zzz";
  EXPECT_EQ(5, cr_base::snprintf(buf, sizeof(buf), "%s", "hello"));
  EXPECT_EQ('\0', buf[0]);
  EXPECT_EQ(2, cr_base::snprintf(buf, sizeof(buf), "%s", "hi"));
  EXPECT_STREQ("hi", buf);
  // A null buffer of size 0 is accepted and just measures the text.
  EXPECT_EQ(5, cr_base::snprintf(nullptr, 0, "%s", "hello"));
}

// In wide formats a bare %s or %c means different things on different platforms, so text
// conversions need the l modifier. Numbers are not affected, and a lone percent sign at the end is
// accepted.
TEST(StringPrintfTest, WprintfPortability) {
  struct Case {
    const wchar_t* format;
    bool portable;
  } cases[] = {
      {L"%ls %lc %d %%", true}, {L"%s", false},   {L"%S", false},   {L"%hs", false},
      {L"%c", false},           {L"%5.2f", true}, {L"plain", true}, {L"100%", true},
      {L"%-10ls", true},        {L"%C", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.portable, IsWprintfFormatPortable(c.format)) << c.format;
}

}  // namespace
}  // namespace cr_base
