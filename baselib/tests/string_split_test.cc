// Tests of splitting, key-value parsing, tokenizing and joining.
#include "base/strings/string_split.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// Covers cutting text into pieces, reading keys and values from it, and joining pieces again. The
// splitters differ in whether they trim pieces, keep empty ones and add to what the vector already
// holds, so most tests pin down one of these choices. The tests reuse output variables between
// calls, and stale content in them shows which functions replace it.
typedef std::vector<std::string> Pieces;

// Blank input gives no pieces at all, but a single delimiter gives two empty ones, one for each
// side.
TEST(StringSplitTest, SplitStringTrimsEachPiece) {
  struct Case {
    std::string input;
    Pieces expected;
  } cases[] = {
      {"", {}},
      {"  ", {}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {" a , b ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"\va\f,b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    Pieces r;
    SplitString(c.input, ',', &r);
    EXPECT_EQ(c.expected, r) << c.input;
  }
}

TEST(StringSplitTest, SplitAppendsWithoutClearing) {
  // The empty tail is dropped only while the vector is empty, so earlier content keeps it.
  Pieces r = {"x"};
  SplitString("", ',', &r);
  SplitString(" ", ',', &r);
  EXPECT_EQ((Pieces{"x", "", ""}), r);
}

TEST(StringSplitTest, WideSplitTrimsTheWideSet) {
  std::vector<std::wstring> r;
  // The literal is split after the first escape because the letter a would otherwise be read as
  // another hexadecimal digit.
  SplitString(
      L"\x3000"
      L"a\x00a0;b",
      L';', &r);
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), r);
  r.clear();
  SplitStringDontTrim(L" a ; b ", L';', &r);
  EXPECT_EQ((std::vector<std::wstring>{L" a ", L" b "}), r);
}

TEST(StringSplitTest, DontTrimKeepsSpaces) {
  Pieces r;
  SplitStringDontTrim(" a , b ", ',', &r);
  EXPECT_EQ((Pieces{" a ", " b "}), r);
}

TEST(StringSplitTest, SplitUsingSubstr) {
  Pieces r;
  // Pieces are trimmed here too, so " c " becomes "c", and the delimiter at the end produces a
  // last empty piece.
  SplitStringUsingSubstr("a::b:: c ::", "::", &r);
  EXPECT_EQ((Pieces{"a", "b", "c", ""}), r);
  r.clear();
  // Empty input yields one empty piece, unlike SplitString, which yields none for an empty vector.
  SplitStringUsingSubstr("", "::", &r);
  EXPECT_EQ((Pieces{""}), r);
}

TEST(StringSplitTest, SplitAlongWhitespace) {
  struct Case {
    std::wstring input;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"", {}},          {L"  a  b ", {L"a", L"b"}}, {L"a\tb\nc", {L"a", L"b", L"c"}},
      {L"abc", {L"abc"}}, {L"\x3000", {L"\x3000"}},  // only ASCII whitespace splits
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> r;
    SplitStringAlongWhitespace(c.input, &r);
    EXPECT_EQ(c.expected, r);
  }
}

TEST(StringSplitTest, KeyValues) {
  std::string key;
  Pieces values;
  // The whole run of delimiters after the key is skipped, but later ones belong to the value:
  // "k==v=w" gives "k" and "v=w".
  EXPECT_TRUE(SplitStringIntoKeyValues("k==v=w", '=', &key, &values));
  EXPECT_EQ("k", key);
  EXPECT_EQ((Pieces{"v=w"}), values);
  // A key without a value fails and still sets the key, while the value from the call before is
  // removed.
  EXPECT_FALSE(SplitStringIntoKeyValues("k==", '=', &key, &values));
  EXPECT_EQ("k", key);
  EXPECT_TRUE(values.empty());
  EXPECT_FALSE(SplitStringIntoKeyValues("nokey", '=', &key, &values));
  EXPECT_EQ("", key);
}

TEST(StringSplitTest, KeyValuePairs) {
  StringPairs pairs = {{"stale", "x"}};
  // One bad pair makes the result false without stopping the parse. Five pieces give four pairs:
  // "c" has no delimiter and becomes a pair of empty strings, the blank piece is skipped, and "d="
  // keeps its key.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a=1, b==2,c,  ,d=", '=', ',', &pairs));
  const StringPairs expected = {{"a", "1"}, {"b", "2"}, {"", ""}, {"d", ""}};
  EXPECT_EQ(expected, pairs);
  EXPECT_TRUE(SplitStringIntoKeyValuePairs("x=1,y=2", '=', ',', &pairs));
  EXPECT_EQ((StringPairs{{"x", "1"}, {"y", "2"}}), pairs);
}

TEST(StringSplitTest, Tokenize) {
  Pieces tokens = {"stale"};
  // Old tokens are replaced, empty ones are dropped and the count is returned. Each character of
  // the second argument is a delimiter by itself, as " ;" shows below.
  EXPECT_EQ(2u, Tokenize(std::string(",,a,,b,"), std::string(","), &tokens));
  EXPECT_EQ((Pieces{"a", "b"}), tokens);
  EXPECT_EQ(0u, Tokenize(std::string(",,"), std::string(","), &tokens));
  std::vector<std::wstring> wide;
  EXPECT_EQ(3u, Tokenize(std::wstring(L"a b;c"), std::wstring(L" ;"), &wide));
  std::vector<StringPiece> views;
  // The tokens point into this string instead of copying it, so it must outlive them. The address
  // check relies on "y" being at offset 2.
  const std::string text = "x y";
  EXPECT_EQ(2u, Tokenize(StringPiece(text), StringPiece(" "), &views));
  EXPECT_EQ(StringPiece("y"), views[1]);
  EXPECT_EQ(text.data() + 2, views[1].data());
}

TEST(StringSplitTest, JoinString) {
  EXPECT_EQ("", JoinString(Pieces(), ','));
  EXPECT_EQ("a", JoinString(Pieces{"a"}, ','));
  EXPECT_EQ("a,,b", JoinString(Pieces{"a", "", "b"}, ','));
  EXPECT_EQ(L"a b", JoinString(std::vector<std::wstring>{L"a", L"b"}, L' '));
}

}  // namespace
}  // namespace cr_base
