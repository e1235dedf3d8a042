// Tests of the 8-bit string view's searches, copies and comparisons.
#include "base/strings/string_piece.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

namespace cr_base {
namespace {

// Runs the 8-bit string view through construction, copying, searching, slicing and streaming. A
// view has a length of its own and does not end at a NUL, which the texts with an embedded NUL
// check. The searches run while their table is being built, and a loop then compares the stored
// positions, with npos standing for no match.
const size_t npos = StringPiece::npos;

TEST(StringPieceTest, ConstructsFromTextsAndViewsEmbeddedNul) {
  // The cast gives the null pointer a character pointer type; the resulting view is empty.
  EXPECT_EQ(0u, StringPiece(static_cast<const char*>(nullptr)).size());
  EXPECT_EQ(3u, StringPiece("abc").size());
  const std::string with_nul("a\0b", 3);
  StringPiece piece(with_nul);
  EXPECT_EQ(3u, piece.size());
  EXPECT_EQ(with_nul, piece.as_string());
  EXPECT_TRUE(StringPiece("ab") == StringPiece("abc", 2));
  EXPECT_TRUE(StringPiece("ab") != StringPiece("abc"));
}

TEST(StringPieceTest, CopiesAndAppends) {
  std::string target = "old";
  // Copying replaces the target, so even an empty view wipes "old", whereas appending an empty
  // view changes nothing.
  StringPiece().CopyToString(&target);
  EXPECT_EQ("", target);
  StringPiece("xy").AppendToString(&target);
  StringPiece("").AppendToString(&target);
  EXPECT_EQ("xy", target);
  // The zero fill supplies the terminator that std::string(buf) needs after the two copied bytes.
  char buf[8] = {};
  EXPECT_EQ(2u, StringPiece("hello").copy(buf, 2, 3));
  EXPECT_EQ("lo", std::string(buf));
  EXPECT_EQ(0u, StringPiece("hello").copy(buf, 4, 5));
}

TEST(StringPieceTest, Searches) {
  const StringPiece s("abcabc");
  const StringPiece empty;
  // The position given to rfind is the last allowed start of a match: rfind("bc", 3) skips the
  // match at 4 and returns 1. Empty text is found at the end, position 6, but not beyond it at 7.
  struct Case {
    size_t actual;
    size_t expected;
  } cases[] = {
      {s.find("bc"), 1},
      {s.find("bc", 2), 4},
      {s.find("", 6), 6},
      {s.find("", 7), npos},
      {s.find("cab", 3), npos},
      {s.find('c', 3), 5},
      {s.find('c', 6), npos},
      {s.rfind("bc"), 4},
      {s.rfind("bc", 3), 1},
      {s.rfind("", 2), 2},
      {s.rfind("", 100), 6},
      {empty.rfind("a"), npos},
      {empty.rfind(""), 0},
      {s.rfind('a'), 3},
      {s.rfind('a', 2), 0},
      {empty.rfind('a'), npos},
      {s.find_first_of("cb"), 1},
      {s.find_first_of("c", 3), 5},
      {s.find_first_of(""), npos},
      {empty.find_first_of("a"), npos},
      {s.find_first_not_of("ab"), 2},
      {s.find_first_not_of("", 100), 0},
      {empty.find_first_not_of(""), npos},
      {s.find_first_not_of("abc"), npos},
      {s.find_first_not_of('a'), 1},
      {s.find_first_not_of('a', 6), npos},
      {s.find_last_of("ab"), 4},
      {s.find_last_of("ab", 2), 1},
      {s.find_last_of("x"), npos},
      {s.find_last_not_of("bc"), 3},
      {s.find_last_not_of("", 2), 2},
      {s.find_last_not_of(""), 5},
      {s.find_last_not_of('c'), 4},
      {empty.find_last_not_of('c'), npos},
      {StringPiece("\xff\x01").find_first_of("\xff\x02"), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The rows do not hold their search text, so the index identifies a failing one.
    EXPECT_EQ(cases[i].expected, cases[i].actual) << "case " << i;
  }
}

TEST(StringPieceTest, SubstrClampsToTheView) {
  const StringPiece s("hello");
  EXPECT_EQ(StringPiece("ell"), s.substr(1, 3));
  EXPECT_EQ(StringPiece("lo"), s.substr(3));
  // A start past the end gives an empty view, where std::string::substr would throw.
  EXPECT_EQ(StringPiece(""), s.substr(9, 2));
}

TEST(StringPieceTest, StreamsUnformattedBytes) {
  std::ostringstream out;
  // A formatted insertion would pad to ten characters; the expected three bytes show that the
  // width is ignored.
  out.width(10);
  out << StringPiece("a\0b", 3);
  EXPECT_EQ(std::string("a\0b", 3), out.str());
}

}  // namespace
}  // namespace cr_base
