// Tests of the UTF-8, UTF-16 and wide conversions and of the validity checks.
#include "base/strings/utf_string_conversions.h"

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversion_utils.h"

namespace cr_base {
namespace {

// Every row goes through both decoders against one expected column. An ill-formed sequence makes
// the result false but does not stop the conversion: E2 82 followed by z gives one U+FFFD and then
// z, so z is not swallowed. Two lone 80 bytes are two separate errors and give two replacements.
TEST(UTFConversionTest, UTF8ToWideReplacesEachIllFormedSequenceOnce) {
  struct Case {
    // The rows with an embedded zero are built with an explicit length of 3. From a plain literal
    // the string would end at "a", and the zero byte would never reach the converter.
    std::string utf8;
    std::wstring wide;
    bool success;
  } cases[] = {
      {"", L"", true},
      {"a\xc3\xa9\xe4\xb8\xad", L"a\x00e9\x4e2d", true},
      {"\xf0\x9f\x98\x80", L"\x1f600", true},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3), true},
      {"\xe2\x82", L"\xfffd", false},      // cut short at the end
      {"\xe2\x82z", L"\xfffdz", false},    // cut short before a non-continuation byte
      {"\xc0\x80", L"\xfffd", false},      // overlong
      {"\xed\xa0\x80", L"\xfffd", false},  // encoded surrogate
      {"\x80", L"\xfffd", false},          // lone continuation byte
      {"\x80\x80", L"\xfffd\xfffd", false},
      {"\xf4\x90\x80\x80", L"\xfffd", false},      // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", L"\xfffd", false},  // five-byte form
      {"\xfe"
       "a",
       L"\xfffd"
       L"a",
       false},
      {"\xef\xbf\xbe", L"\xfffe", true},  // a non-character is still a code point
  };
  for (const Case& c : cases) {
    std::wstring wide;
    EXPECT_EQ(c.success, UTF8ToWide(c.utf8.data(), c.utf8.size(), &wide)) << c.utf8;
    EXPECT_EQ(c.wide, wide) << c.utf8;
    string16 utf16;
    EXPECT_EQ(c.success, UTF8ToUTF16(c.utf8.data(), c.utf8.size(), &utf16)) << c.utf8;
    // The UTF-16 output is widened again so that it can share the wide column. For F0 9F 98 80
    // this also needs UTF16ToWide to join the pair D83D DE00 back into the single element 1F600.
    EXPECT_EQ(c.wide, UTF16ToWide(utf16)) << c.utf8;
  }
}

TEST(UTFConversionTest, UTF16ToUTF8JoinsPairsAndReplacesLoneSurrogates) {
  struct Case {
    // Literals such as u"\xd800" u"A" are split because a hex escape takes every hex digit that
    // follows, and A is one. The last row walks the UTF-8 length steps: 7F takes one byte, 80 and
    // 7FF take two, 800 and FFFF take three.
    string16 utf16;
    std::string utf8;
    bool success;
  } cases[] = {
      {u"\xd83d\xde00", "\xf0\x9f\x98\x80", true},
      {u"\xdc00", "\xef\xbf\xbd", false},
      {u"\xd800"
       u"A",
       "\xef\xbf\xbd"
       "A",
       false},
      {u"A\xd800", "A\xef\xbf\xbd", false},
      {u"\x7f\x80\x7ff\x800\xffff", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf", true},
  };
  for (const Case& c : cases) {
    std::string utf8;
    EXPECT_EQ(c.success, UTF16ToUTF8(c.utf16.data(), c.utf16.size(), &utf8));
    EXPECT_EQ(c.utf8, utf8);
  }
}

TEST(UTFConversionTest, WideHoldsCodePoints) {
  std::string utf8;
  // The length is 1 because one wchar_t holds the whole code point here; in UTF-16 the same
  // character takes two units.
  EXPECT_TRUE(WideToUTF8(L"\x1f600", 1, &utf8));
  EXPECT_EQ("\xf0\x9f\x98\x80", utf8);
  // A surrogate or a value above U+10FFFF in a wchar_t is not a character.
  const std::wstring bad = {L'a', static_cast<wchar_t>(0xd800), static_cast<wchar_t>(0x110000)};
  // The two bad elements make the result false, yet the output still holds the "a" and one EF BF
  // BD (U+FFFD) for each of them. The text from the call before is gone, as the output is cleared
  // first.
  EXPECT_FALSE(WideToUTF8(bad.data(), bad.size(), &utf8));
  EXPECT_EQ("a\xef\xbf\xbd\xef\xbf\xbd", utf8);

  // One wide element becomes two units: 1F600 less 10000 is F600, whose upper ten bits 3D give
  // D83D and whose lower ten bits 200 give DE00.
  EXPECT_EQ(
      u"\xd83d\xde00"
      u"x",
      WideToUTF16(L"\x1f600x"));
  string16 utf16;
  EXPECT_FALSE(WideToUTF16(bad.data(), bad.size(), &utf16));
  EXPECT_EQ(u"a\xfffd\xfffd", utf16);
}

TEST(UTFConversionTest, OutputIsClearedFirst) {
  std::wstring wide = L"old";
  // An input of length zero must still clear the output; returning early would leave "old" in it.
  EXPECT_TRUE(UTF8ToWide("", 0, &wide));
  EXPECT_EQ(L"", wide);
  std::string utf8 = "old";
  EXPECT_TRUE(WideToUTF8(L"new", 3, &utf8));
  EXPECT_EQ("new", utf8);
}

TEST(UTFConversionTest, NarrowsAndWidensASCIIAndLatin1) {
  EXPECT_EQ(L"abc", ASCIIToWide("abc"));
  EXPECT_EQ(u"abc", ASCIIToUTF16("abc"));
  // Outside the precondition a byte is widened as a signed value.
  EXPECT_EQ(static_cast<wchar_t>(-128), ASCIIToWide("\x80")[0]);
  EXPECT_EQ("abc", WideToASCII(L"abc"));
  EXPECT_EQ("abc", UTF16ToASCII(u"abc"));

  std::string latin1 = "old";
  EXPECT_TRUE(WideToLatin1(L"a\x00ff", &latin1));
  EXPECT_EQ("a\xff", latin1);
  // 0x100 is the first value that does not fit in a Latin-1 byte. Failure leaves an empty string,
  // neither the "a" already converted nor the earlier result.
  EXPECT_FALSE(WideToLatin1(L"a\x0100", &latin1));
  EXPECT_EQ("", latin1);
}

TEST(UTFConversionTest, ValidityChecks) {
  // IsStringUTF8 is stricter than the converters: EF BF BE converts successfully to U+FFFE, but is
  // refused here as a non-character. F0 9F BF BF is U+1FFFF and is refused for the same reason.
  // The ascii column is false for each row with a byte above 7F.
  struct Case {
    std::string text;
    bool utf8;
    bool ascii;
  } cases[] = {
      {"", true, true},
      {"abc", true, true},
      {std::string("a\0b", 3), true, true},
      {"\xc3\xa9", true, false},
      {"\xef\xbf\xbe", false, false},  // U+FFFE is a non-character
      {"\xef\xb7\x90", false, false},  // U+FDD0 is a non-character
      {"\xf0\x9f\xbf\xbf", false, false},
      {"\xed\xa0\x80", false, false},
      {"\xc0\x80", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, IsStringUTF8(c.text)) << c.text;
    EXPECT_EQ(c.ascii, IsStringASCII(StringPiece(c.text))) << c.text;
  }
  EXPECT_TRUE(IsStringASCII(std::wstring()));
  // The wide and UTF-16 overloads have the same limit as the byte one: 7F is the last ASCII value
  // and 80 the first outside.
  EXPECT_TRUE(IsStringASCII(std::wstring(L"\x7f")));
  EXPECT_FALSE(IsStringASCII(std::wstring(L"\x80")));
  EXPECT_FALSE(IsStringASCII(string16(u"\xd800")));
}

TEST(UTFConversionTest, CodePointClasses) {
  // Code points are valid up to 10FFFF except for the surrogates D800 to DFFF. IsValidCharacter
  // also refuses the non-characters FDD0 to FDEF and values ending in FFFE or FFFF, so 10FFFF
  // passes the first check and fails the second.
  EXPECT_TRUE(IsValidCodepoint(0xd7ff));
  EXPECT_FALSE(IsValidCodepoint(0xd800));
  EXPECT_FALSE(IsValidCodepoint(0xdfff));
  EXPECT_TRUE(IsValidCodepoint(0x10ffff));
  EXPECT_FALSE(IsValidCodepoint(0x110000));
  EXPECT_FALSE(IsValidCodepoint(0xffffffffu));
  EXPECT_TRUE(IsValidCharacter(0xfdcf));
  EXPECT_FALSE(IsValidCharacter(0xfdef));
  EXPECT_TRUE(IsValidCharacter(0xfdf0));
  EXPECT_FALSE(IsValidCharacter(0x1fffe));
  EXPECT_FALSE(IsValidCharacter(0x10ffff));
}

TEST(UTFConversionTest, TruncateKeepsWholeValidCharacters) {
  // The input is one byte for "a" and three for the euro sign. Limits 2 and 3 fall inside the
  // sign, so the cut moves back to "a"; 4 fits exactly, and 9 is more than there is.
  const std::string input = "a\xe2\x82\xac";
  struct Case {
    size_t byte_size;
    std::string expected;
  } cases[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, input}, {9, input}};
  for (const Case& c : cases) {
    std::string output = "old";
    TruncateUTF8ToByteSize(input, c.byte_size, &output);
    EXPECT_EQ(c.expected, output) << c.byte_size;
  }
  // Ill-formed bytes earlier in the prefix stay; a trailing non-character is cut.
  std::string output;
  // All five bytes fit, but the cut looks for a valid character at the end: EF BF BE is dropped
  // and z ends the search, so the bad 80 before it is never judged. In the next call no valid
  // character is found at all, which leaves an empty string.
  TruncateUTF8ToByteSize("\x80z\xef\xbf\xbe", 5, &output);
  EXPECT_EQ("\x80z", output);
  TruncateUTF8ToByteSize("\x80\x80", 2, &output);
  EXPECT_EQ("", output);
}

}  // namespace
}  // namespace cr_base
