// Tests of trimming, collapsing, case rules, replacement, placeholders and wildcard matching.
#include "base/strings/string_util.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// Checks the general string helpers on narrow and wide text, mostly through tables of inputs and
// expected results. Many helpers report through two channels, an output string and a return value,
// and the tests check both, because the output is filled even when nothing had to change. Several
// tests pin down where similar helpers disagree, for example on which characters count as
// whitespace or which argument gets lowercased. The later tests cover placeholders, wildcards,
// bounded copies and byte sizes.
TEST(StringUtilTest, TrimWhitespaceUsesTheWideSet) {
  struct Case {
    std::wstring input;
    TrimPositions positions;
    std::wstring output;
    // Names the sides where something was removed, not the sides asked for: "a" with TRIM_ALL
    // gives TRIM_NONE. Text made up of whitespace alone reports the requested sides.
    TrimPositions result;
  } cases[] = {
      {L"\x3000"
       L"a\x00a0",
       TRIM_ALL, L"a", TRIM_ALL},
      {L"\x3000"
       L"a\x00a0",
       TRIM_LEADING, L"a\x00a0", TRIM_LEADING},
      {L"\x3000"
       L"a\x00a0",
       TRIM_TRAILING,
       L"\x3000"
       L"a",
       TRIM_TRAILING},
      {L" a ", TRIM_NONE, L" a ", TRIM_NONE},
      {L"a", TRIM_ALL, L"a", TRIM_NONE},
      {L" \t\x200c", TRIM_TRAILING, L"", TRIM_TRAILING},
      {L" \x2028", TRIM_ALL, L"", TRIM_ALL},
      {L"", TRIM_ALL, L"", TRIM_NONE},
      {L"\x200b"
       L"a",
       TRIM_ALL,
       L"\x200b"
       L"a",
       TRIM_NONE},  // U+200B is not whitespace
  };
  for (const Case& c : cases) {
    // The old content must disappear even in rows whose result is empty.
    std::wstring output = L"old";
    EXPECT_EQ(c.result, TrimWhitespace(c.input, c.positions, &output));
    EXPECT_EQ(c.output, output);
  }
  // The output may be the input itself; UTF-16 text trims with the same set.
  std::wstring in_place = L"\x3000 x ";
  TrimWhitespace(in_place, TRIM_ALL, &in_place);
  EXPECT_EQ(L"x", in_place);
  string16 utf16 = u"\x3000x\x205f";
  EXPECT_EQ(TRIM_ALL, TrimWhitespace(utf16, TRIM_ALL, &utf16));
  EXPECT_EQ(u"x", utf16);
}

TEST(StringUtilTest, ASCIIWhitespaceSetsDiffer) {
  std::string output;
  // The vertical tab is trimmed here, yet ContainsOnlyWhitespaceASCII rejects it further down, so
  // the two sets cannot stand in for each other.
  EXPECT_EQ(TRIM_ALL, TrimWhitespaceASCII("\v\fa\r\n", TRIM_ALL, &output));
  EXPECT_EQ("a", output);
  // In narrow text the byte 0xA0 stays, although the wide version trims the character U+00A0. In
  // UTF-8 that byte can be part of a longer character.
  EXPECT_EQ(TRIM_NONE, TrimWhitespace("\xa0"
                                      "a",
                                      TRIM_ALL, &output));
  EXPECT_EQ(
      "\xa0"
      "a",
      output);
  EXPECT_TRUE(ContainsOnlyWhitespaceASCII(""));
  EXPECT_TRUE(ContainsOnlyWhitespaceASCII(" \t\r\n"));
  EXPECT_FALSE(ContainsOnlyWhitespaceASCII("\v"));
  EXPECT_TRUE(ContainsOnlyWhitespace(L"\x3000 "));
  EXPECT_FALSE(ContainsOnlyWhitespace(L" x"));
  EXPECT_TRUE(IsWhitespace(L'\x1680'));
  EXPECT_FALSE(IsWhitespace(L'\0'));
}

TEST(StringUtilTest, TrimStringTrimsTheGivenSet) {
  std::string output;
  // The result tells whether anything was removed. Only the ends are trimmed, so the x between a
  // and b survives.
  EXPECT_TRUE(TrimString("xxaxbxx", "x", &output));
  EXPECT_EQ("axb", output);
  EXPECT_FALSE(TrimString("axb", "x", &output));
  std::wstring wide;
  EXPECT_TRUE(TrimString(L"\"a\"", L"\"", &wide));
  EXPECT_EQ(L"a", wide);
}

TEST(StringUtilTest, CollapseWhitespace) {
  struct Case {
    std::string input;
    // When set, a whitespace run that contains a line break vanishes instead of becoming one
    // space. So "a \n\n b  c" turns into "ab c": the first run is dropped, and the second has no
    // break and shrinks to a space.
    bool trim_line_breaks;
    std::string expected;
  } cases[] = {
      {"  a \t b  ", false, "a b"},
      {"a\n b", false, "a b"},
      {"a\n b", true, "ab"},
      {"a \n\n b  c", true, "ab c"},
      {" \n a \n ", true, "a"},
      {"", false, ""},
      {"   ", false, ""},
      {"a\xa0"
       "b",
       false,
       "a\xa0"
       "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CollapseWhitespaceASCII(c.input, c.trim_line_breaks)) << c.input;
  }
  // The literal is cut before the letters a and b because both would extend the hexadecimal
  // escapes in front of them.
  EXPECT_EQ(L"a b", CollapseWhitespace(L"\x3000"
                                       L"a\x00a0\x2002"
                                       L"b ",
                                       false));
}

TEST(StringUtilTest, ContainsOnlyChars) {
  // Empty text passes because it holds no offending character; for the same reason an empty set
  // rejects any text that is not empty.
  EXPECT_TRUE(ContainsOnlyChars("", "ab"));
  EXPECT_TRUE(ContainsOnlyChars("abba", "ab"));
  EXPECT_FALSE(ContainsOnlyChars("abc", "ab"));
  EXPECT_FALSE(ContainsOnlyChars(L"a", L""));
}

TEST(StringUtilTest, ASCIICaseRules) {
  EXPECT_EQ(
      "abc\xc4"
      "z1",
      StringToLowerASCII("AbC\xc4"
                         "Z1"));
  EXPECT_TRUE(LowerCaseEqualsASCII(std::string("HeLLo"), "hello"));
  // Only the first argument is lowercased. The second must already be in lower case, so "HELLO"
  // does not match even "hello".
  EXPECT_FALSE(LowerCaseEqualsASCII(std::string("hello"), "HELLO"));
  // Both a shorter and a longer text are tried, since comparing only the common part would accept
  // them.
  EXPECT_FALSE(LowerCaseEqualsASCII(std::string("hell"), "hello"));
  EXPECT_FALSE(LowerCaseEqualsASCII(std::string("hello!"), "hello"));
  EXPECT_TRUE(LowerCaseEqualsASCII(std::wstring(L"GZ"), "gz"));
  const std::wstring wide = L"XYZ";
  // The iterator form compares just the given range, here the first two characters of "XYZ".
  EXPECT_TRUE(LowerCaseEqualsASCII(wide.begin(), wide.begin() + 2, "xy"));
  const char* text = "ABC";
  EXPECT_TRUE(LowerCaseEqualsASCII(text, text + 3, "abc"));

  EXPECT_TRUE(EqualsASCII(L"abc", "abc"));
  EXPECT_FALSE(EqualsASCII(L"abc", "ab"));
  // The character U+00E9 and the byte 0xE9 share a number but do not compare as equal.
  EXPECT_FALSE(EqualsASCII(L"\x00e9", "\xe9"));

  struct Case {
    std::wstring str;
    std::wstring search;
    bool case_sensitive;
    bool starts;
    bool ends;
  } cases[] = {
      {L"Strasse", L"STRA", false, true, false},
      {L"Strasse", L"STRA", true, false, false},
      {L"Stra", L"STRASSE", false, false, false},
      {L"\x00c4", L"\x00e4", false, false, false},  // no folding beyond 'A'-'Z'
      {L"abc", L"", true, true, true},
      {L"xABC", L"abc", false, false, true},
  };
  // Each row is checked at both ends. An empty search text matches at either end, and one longer
  // than the string matches at neither.
  for (const Case& c : cases) {
    EXPECT_EQ(c.starts, StartsWith(c.str, c.search, c.case_sensitive)) << c.str;
    EXPECT_EQ(c.ends, EndsWith(c.str, c.search, c.case_sensitive)) << c.str;
  }
  EXPECT_TRUE(StartsWithASCII("Hello", "hE", false));
  EXPECT_FALSE(StartsWithASCII("Hello", "hE", true));
  EXPECT_TRUE(EndsWith(std::string("file.PNG"), std::string(".png"), false));
}

TEST(StringUtilTest, ReplaceSubstrings) {
  std::string str = "aaa";
  ReplaceSubstringsAfterOffset(&str, 0, "a", "aa");
  EXPECT_EQ("aaaaaa", str);  // the search resumes after the inserted text
  str = "abab";
  // The search starts at offset 1, so the match at 0 is left alone and only the one at 2 becomes
  // "x".
  ReplaceSubstringsAfterOffset(&str, 1, "ab", "x");
  EXPECT_EQ("abx", str);
  str = "abab";
  ReplaceFirstSubstringAfterOffset(&str, 0, "ab", "");
  EXPECT_EQ("ab", str);
  str = "ab";
  // An offset equal to the length is allowed and finds nothing, and so is npos below.
  ReplaceFirstSubstringAfterOffset(&str, 2, "b", "x");
  EXPECT_EQ("ab", str);
  ReplaceSubstringsAfterOffset(&str, std::string::npos, "a", "x");
  EXPECT_EQ("ab", str);
  std::wstring wide = L"a.b.c";
  ReplaceSubstringsAfterOffset(&wide, 0, L".", L"::");
  EXPECT_EQ(L"a::b::c", wide);
}

TEST(StringUtilTest, ReplaceAndRemoveChars) {
  std::string output;
  // Every character from the set is replaced by the whole replacement string, so one slash or
  // backslash becomes two slashes.
  EXPECT_TRUE(ReplaceChars("a/b\\c", "/\\", "//", &output));
  EXPECT_EQ("a//b//c", output);
  // Nothing is replaced, but the output still receives the text, overwriting the previous result.
  EXPECT_FALSE(ReplaceChars("abc", "x", "y", &output));
  EXPECT_EQ("abc", output);
  std::wstring wide;
  EXPECT_TRUE(RemoveChars(L"a-b-c", L"-", &wide));
  EXPECT_EQ(L"abc", wide);
}

// Placeholders count from 1, and one without a matching entry, such as "$3" or "$0", disappears. A
// run of dollar signs loses one of them, so "$$" prints "$" and "$$$" prints "$$". A single dollar
// sign before another character, or at the end, is dropped.
TEST(StringUtilTest, ReplaceStringPlaceholders) {
  struct Case {
    std::string format;
    std::string expected;
  } cases[] = {
      {"a$1b$2c$$d$", "aXbYc$d"},
      {"$3", ""},
      {"x$ay", "xay"},
      {"$0z", "z"},
      {"$$$", "$$"},
      {"$2$1", "YX"},
      {"", ""},
  };
  const std::vector<std::string> subst = {"X", "Y"};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ReplaceStringPlaceholders(c.format, subst, nullptr)) << c.format;
  }
  // A placeholder reads every digit that follows.
  std::vector<std::string> many(11, "-");
  many[10] = "K";
  EXPECT_EQ("K.", ReplaceStringPlaceholders("$11.", many, nullptr));
  // This asks for entry 110 of 11 and gives nothing; it is not read as "$11" followed by a zero.
  EXPECT_EQ("", ReplaceStringPlaceholders("$110", many, nullptr));
}

TEST(StringUtilTest, PlaceholderOffsetsAreOrderedBySubstitution) {
  std::vector<size_t> offsets;
  EXPECT_EQ(L"BAA",
            ReplaceStringPlaceholders(L"$2$1$1", std::vector<std::wstring>{L"A", L"B"}, &offsets));
  // The offsets follow the placeholder number, not the place in the text. In "BAA" the two uses of
  // $1 are at 1 and 2 and come first, the later one ahead, and then $2 at 0.
  EXPECT_EQ((std::vector<size_t>{2, 1, 0}), offsets);

  size_t offset = 0;
  EXPECT_EQ(L"Hello, World!", ReplaceStringPlaceholders(L"Hello, $1!", L"World", &offset));
  EXPECT_EQ(7u, offset);
  EXPECT_EQ(L"none", ReplaceStringPlaceholders(L"none", L"x", &offset));
  // Without a placeholder the offset is set to npos, replacing the 7 from the call before.
  EXPECT_EQ(std::wstring::npos, offset);
}

// A question mark matches one character or none, so "a?b" accepts "ab". A backslash makes the next
// wildcard literal. Because of the depth limit, a false result can also mean that the pattern was
// too deep: 17 question marks fail on a text of 17 characters.
TEST(StringUtilTest, MatchPattern) {
  struct Case {
    std::string eval;
    std::string pattern;
    bool match;
  } cases[] = {
      {"ab", "a?b", true},
      {"ab", "a*", true},
      {"b", "a*", false},
      {"", "*", true},
      {"", "?", true},
      {"abc", "a?", false},
      {"a", "a\\*", false},
      {"a*", "a\\*", true},
      {"a?", "a\\?", true},
      {"www.google.com", "*.com", true},
      {"www.google.com", "*.co", false},
      {"\xe4\xb8\xad"
       "x",
       "?x", true},  // '?' takes one whole UTF-8 character
      {"Hello", "hello", false},
      {std::string(16, 'x'), std::string(16, '?'), true},
      {std::string(17, 'x'), std::string(17, '?'), false},  // recursion depth limit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.match, MatchPattern(c.eval, c.pattern)) << c.eval << " / " << c.pattern;
  }
  EXPECT_TRUE(MatchPattern(std::wstring(L"\x1f600.png"), std::wstring(L"?.png")));
  EXPECT_FALSE(MatchPattern(std::wstring(L"a.gif"), std::wstring(L"*.png")));
}

TEST(StringUtilTest, BoundedCopies) {
  char buf[4];
  // The return value is the full source length, so a result not below the buffer size signals
  // truncation: 5 against 4 here. The copy keeps three characters and the terminator.
  EXPECT_EQ(5u, strlcpy(buf, "hello", sizeof(buf)));
  EXPECT_STREQ("hel", buf);
  EXPECT_EQ(2u, strlcpy(buf, "hi", sizeof(buf)));
  EXPECT_STREQ("hi", buf);
  EXPECT_EQ(3u, strlcpy(buf, "abc", 0));
  wchar_t wbuf[3];
  // The size counts wide characters, not bytes, which leaves room for two and the terminator.
  EXPECT_EQ(4u, wcslcpy(wbuf, L"wxyz", 3));
  EXPECT_EQ(std::wstring(L"wx"), wbuf);
}

TEST(StringUtilTest, SharedEmptyStrings) {
  EXPECT_TRUE(EmptyWString().empty());
  EXPECT_TRUE(EmptyString16().empty());
  EXPECT_TRUE(EmptyString().empty());
  // Equal addresses show that repeated calls return the same object.
  EXPECT_EQ(&EmptyWString(), &EmptyWString());
}

// Plain bytes have no decimals, and larger units show one decimal below 100: 1536 / 1024 gives
// "1.5 kB", but 102400 / 1024 gives "100 kB". PB is the last unit, so 2^60 bytes stay at 1024 PB.
TEST(StringUtilTest, FormatBytesUnlocalized) {
  struct Case {
    int64_t bytes;
    std::wstring expected;
  } cases[] = {
      {0, L"0 B"},
      {1023, L"1023 B"},
      {1024, L"1.0 kB"},
      {1536, L"1.5 kB"},
      {102400, L"100 kB"},
      {1024 * 1024 * 99, L"99.0 MB"},
      {int64_t{1} << 60, L"1024 PB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, FormatBytesUnlocalized(c.bytes)) << c.bytes;
}

}  // namespace
}  // namespace cr_base
