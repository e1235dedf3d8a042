// Tests of the code-page conversions.
#include "base/strings/sys_string_conversions.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

TEST(SysStringConversionsTest, UTF8RoundTrips) {
  EXPECT_EQ("a\xe4\xb8\xad\xf0\x9f\x98\x80", SysWideToUTF8(L"a\x4e2d\x1f600"));
  EXPECT_EQ(L"a\x4e2d\x1f600", SysUTF8ToWide("a\xe4\xb8\xad\xf0\x9f\x98\x80"));
  // Embedded NULs convert too.
  EXPECT_EQ(std::wstring(L"a\0b", 3), SysUTF8ToWide(StringPiece("a\0b", 3)));
  EXPECT_EQ(L"", SysUTF8ToWide(""));
  EXPECT_EQ("", SysWideToUTF8(L""));
  EXPECT_EQ(L"x\xfffdy", SysUTF8ToWide("x\xffy"));
}

TEST(SysStringConversionsTest, TheAnsiCodePageIsUTF8) {
  EXPECT_EQ("\xc3\xa9", SysWideToNativeMB(L"\x00e9"));
  EXPECT_EQ(L"\x00e9", SysNativeMBToWide("\xc3\xa9"));
}

TEST(SysStringConversionsTest, OtherCodePages) {
  // Code page 936 (GBK): U+4E2D is D6 D0.
  EXPECT_EQ("a\xd6\xd0", SysWideToMultiByte(L"a\x4e2d", 936));
  EXPECT_EQ(L"a\x4e2d", SysMultiByteToWide("a\xd6\xd0", 936));
  // Characters without a mapping become the default character.
  EXPECT_EQ("a?b", SysWideToMultiByte(L"a\x1f600"
                                      L"b",
                                      1252));
  EXPECT_EQ(L"", SysMultiByteToWide("abc", 123456));
}

}  // namespace
}  // namespace cr_base
