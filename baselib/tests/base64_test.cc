// Tests of Base64 encoding and decoding.
#include "base/base64.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// Checks Base64Encode and Base64Decode against known pairs, a round trip of all 256 byte values
// and malformed text. Encoding replaces whatever the output string held, while a failed decode
// leaves it as it was.
TEST(Base64Test, EncodesWithPadding) {
  struct Case {
    std::string input;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
      {"hello world", "aGVsbG8gd29ybGQ="},
  };
  for (const Case& c : cases) {
    std::string output = "old";
    EXPECT_TRUE(Base64Encode(c.input, &output));
    EXPECT_EQ(c.encoded, output);
    std::string decoded;
    EXPECT_TRUE(Base64Decode(output, &decoded));
    EXPECT_EQ(c.input, decoded);
  }
}

TEST(Base64Test, EncodesEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string encoded;
  ASSERT_TRUE(Base64Encode(all, &encoded));
  // 256 bytes make 86 groups of three, the last one padded, and 86 * 4 is 344.
  EXPECT_EQ(344u, encoded.size());
  std::string decoded;
  ASSERT_TRUE(Base64Decode(encoded, &decoded));
  EXPECT_EQ(all, decoded);
}

TEST(Base64Test, RejectsMalformedInputAndKeepsTheOutput) {
  // Missing or surplus padding, white space, the URL-safe characters - and _, and data after
  // padding are all refused.
  const char* const bad[] = {"YWI",   "YW I", "YWJjY",    "YWJjYW", "YWJjYWI", "Y===",
                             "YWI\n", "a-b_", "YQ==YQ==", "====",   "YW=j"};
  for (const char* input : bad) {
    std::string output = "untouched";
    EXPECT_FALSE(Base64Decode(input, &output)) << input;
    EXPECT_EQ("untouched", output) << input;
  }
}

TEST(Base64Test, DecodesWithAndWithoutPadding) {
  std::string output;
  EXPECT_TRUE(Base64Decode("YWI=", &output));
  EXPECT_EQ("ab", output);
  EXPECT_TRUE(Base64Decode("YQ==", &output));
  EXPECT_EQ("a", output);
  EXPECT_TRUE(Base64Decode("", &output));
  EXPECT_EQ("", output);
  // The unused low bits of the last character are not checked.
  EXPECT_TRUE(Base64Decode("YR==", &output));
  // Y is 24 and R is 17, or 011000 and 010001 in bits. The first eight bits, 01100001, are the
  // letter a, and the remaining 0001 is dropped.
  EXPECT_EQ("a", output);
}

}  // namespace
}  // namespace cr_base
