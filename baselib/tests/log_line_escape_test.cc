// Tests that an escaped text keeps to one line and shows what it held.
#include "base/strings/log_line_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace cr_base {
namespace {

TEST(LogLineEscapeTest, LineBreakingAndDisguisingCharactersAreEscaped) {
  struct Case {
    std::string input;
    std::string expected;
  } const cases[] = {
      {"plain text, C:\\skin\\a.png", "plain text, C:\\skin\\a.png"},
      {"a\r\nforged line", "a\\r\\nforged line"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"esc\x1b[31m", "esc\\x1b[31m"},
      {"del\x7f", "del\\x7f"},
      // C1 controls, as code points and as stray bytes.
      {"csi\xc2\x9b", "csi\\u009b"},
      {"raw\x9b", "raw\\x9b"},
      {"nel\xc2\x85", "nel\\u0085"},
      // Bidirectional overrides, embeddings and isolates; line and paragraph separators.
      {"gnp.\xe2\x80\xae"
       "exe",
       "gnp.\\u202eexe"},
      {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9", "\\u202a\\u2066\\u2069"},
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9",
       "a\\u2028b\\u2029"},
      // Well-formed text outside those sets is kept, however far from ASCII.
      {"\xe5\xae\x8b\xe4\xbd\x93 \xc3\xa9 \xf0\x9f\xa5\xb0 \xe2\x80\x8f",
       "\xe5\xae\x8b\xe4\xbd\x93 \xc3\xa9 \xf0\x9f\xa5\xb0 \xe2\x80\x8f"},
      // Ill-formed UTF-8: each byte escaped on its own, the text after it read afresh.
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"cut\xe2\x80", "cut\\xe2\\x80"},
      {"\xe2\x0a", "\\xe2\\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeForLogLine(c.input), c.expected) << c.input;
  }
}

TEST(LogLineEscapeTest, EveryByteValueEscapesToPrintableAscii) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string escaped = EscapeForLogLine(std::string(1, static_cast<char>(byte)));
    for (const char c : escaped) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << byte;
    }
  }
}

}  // namespace
}  // namespace cr_base
