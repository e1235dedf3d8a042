// Tests of the conversions between numbers and decimal or hexadecimal text.
#include "base/strings/string_number_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cr_base {
namespace {

// Checks the conversions between numbers and text with tables and direct calls, many of them at
// the limits of the type. The reading tests look at two results, the returned flag and the value
// left in the output, because a failed parse still stores a number. That number follows rules of
// its own, such as stopping at the first bad character or clamping to the nearest limit. Doubles
// are also printed and read back, and the last test turns bytes into hexadecimal text and
// hexadecimal text into bytes.
TEST(StringNumberConversionsTest, IntegersToText) {
  EXPECT_EQ("-2147483648", IntToString(std::numeric_limits<int>::min()));
  EXPECT_EQ("0", IntToString(0));
  EXPECT_EQ(u"-12", IntToString16(-12));
  EXPECT_EQ("4294967295", UintToString(4294967295u));
  EXPECT_EQ(u"7", UintToString16(7));
  EXPECT_EQ("-9223372036854775808", Int64ToString(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ(u"9223372036854775807", Int64ToString16(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ("18446744073709551615", Uint64ToString(std::numeric_limits<uint64_t>::max()));
  EXPECT_EQ(u"0", Uint64ToString16(0));
}

// Parsing keeps what it has read when it fails: "4x2" leaves 4, and text without a leading digit,
// such as "+-1", leaves 0. Out of range values stop at the nearest limit, so "2147483648" leaves
// 2147483647. Leading whitespace fails the call, yet the number behind it is still read.
TEST(StringNumberConversionsTest, StringToInt) {
  struct Case {
    // A std::string carries its length, so the row with an embedded NUL reaches the parser as
    // three characters. Its literal is written in two parts because "\02" would be read as a
    // single octal escape.
    std::string input;
    int output;
    bool success;
  } cases[] = {
      {"0", 0, true},
      {"42", 42, true},
      {"+42", 42, true},
      {"-0", 0, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", std::numeric_limits<int>::min(), true},
      {"2147483648", 2147483647, false},
      {"99999999999", 2147483647, false},
      {"-2147483649", std::numeric_limits<int>::min(), false},
      {" 42", 42, false},
      {"\t\n42", 42, false},
      {"42 ", 42, false},
      {"4x2", 4, false},
      {"", 0, false},
      {"+", 0, false},
      {"-", 0, false},
      {"+-1", 0, false},
      {"--1", 0, false},
      {"0x10", 0, false},
      {std::string("1\0"
                   "2",
                   3),
       1, false},
  };
  for (const Case& c : cases) {
    // No row expects -99, so a call that stored nothing would fail the comparison.
    int output = -99;
    EXPECT_EQ(c.success, StringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
  int output = 0;
  EXPECT_TRUE(StringToInt(StringPiece16(u"-123"), &output));
  EXPECT_EQ(-123, output);
  EXPECT_FALSE(StringToInt(StringPiece16(u" 5"), &output));
  EXPECT_EQ(5, output);
}

TEST(StringNumberConversionsTest, UnsignedAndWideIntegers) {
  // Starting at 1 shows that the failed call below really writes the clamped 0.
  unsigned u = 1;
  EXPECT_FALSE(StringToUint("-10", &u));
  EXPECT_EQ(0u, u);
  // A minus sign is not an error in itself for unsigned types: "-00" is zero and succeeds, while
  // "-10" is below the range and fails.
  EXPECT_TRUE(StringToUint("-00", &u));
  EXPECT_EQ(0u, u);
  EXPECT_TRUE(StringToUint("4294967295", &u));
  EXPECT_EQ(4294967295u, u);
  EXPECT_FALSE(StringToUint("4294967296", &u));
  EXPECT_EQ(4294967295u, u);

  int64_t i64 = 0;
  EXPECT_TRUE(StringToInt64("-9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
  // One above the maximum leaves the same value as the maximum itself, so only the returned flag
  // tells the two apart.
  EXPECT_FALSE(StringToInt64("9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), i64);

  uint64_t u64 = 0;
  EXPECT_TRUE(StringToUint64(StringPiece16(u"18446744073709551615"), &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
  EXPECT_FALSE(StringToUint64("18446744073709551616", &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);

  size_t size = 0;
  EXPECT_TRUE(StringToSizeT("123", &size));
  EXPECT_EQ(123u, size);
  EXPECT_FALSE(StringToSizeT("-1", &size));
}

// Eight hexadecimal digits are taken as a 32-bit pattern, so "ffffffff" succeeds as -1. Too large
// a positive text fails and also leaves -1, not the largest int. With a minus sign the limit is
// the smallest int: "-80000000" just fits and "-80000001" clamps to it.
TEST(StringNumberConversionsTest, HexStringToInt) {
  struct Case {
    std::string input;
    int output;
    bool success;
  } cases[] = {
      {"0x7fffffff", 2147483647, true},
      {"ffffffff", -1, true},
      {"0XaBcD", 0xabcd, true},
      {"100000000", -1, false},
      {"800000000", -1, false},
      {"0x", 0, false},
      {"-0x10", -16, true},
      {"-80000000", std::numeric_limits<int>::min(), true},
      {"-80000001", std::numeric_limits<int>::min(), false},
      {"g", 0, false},
      {" 1f", 0x1f, false},
  };
  for (const Case& c : cases) {
    int output = 99;
    EXPECT_EQ(c.success, HexStringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
}

// Overflow and underflow fail but still leave the nearest result, so "1e400" gives infinity with
// false, while the word "inf" gives infinity with true. 9007199254740993 is 2^53 + 1, halfway
// between two doubles, which is why an inexact result is expected there.
TEST(StringNumberConversionsTest, StringToDouble) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string input;
    double output;
    bool success;
  } cases[] = {
      {"1.5", 1.5, true},     {"-1.5e3", -1500, true},
      {"+2", 2, true},        {".5", 0.5, true},
      {"5.", 5, true},        {"1E-2", 0.01, true},
      {"inf", kInf, true},    {"-Infinity", -kInf, true},
      {"0.1", 0.1, true},     {"9007199254740993", 9007199254740992.0, true},  // rounds to even
      {"1e400", kInf, false}, {"-1e400", -kInf, false},
      {"1e-400", 0, false},   {"1e-310", 1e-310, false},  // subnormal: an underflow
      {" 1", 0, false},       {"1 ", 1, false},
      {"", 0, false},         {"0x10", 0, false},
      {"+-1", 0, false},      {"1e", 1, false},
      {".", 0, false},
  };
  for (const Case& c : cases) {
    double output = -99;
    EXPECT_EQ(c.success, StringToDouble(c.input, &output)) << c.input;
    // A failing row that expects 0 checks the flag alone; its output is not compared. Rows such as
    // "1e", which fail but expect 1, are compared in full.
    if (c.success || c.output != 0) {
      EXPECT_EQ(c.output, output) << c.input;
    }
  }
  double nan = 0;
  EXPECT_TRUE(StringToDouble("nan(0x1f)", &nan));
  // NaN is unequal even to itself, so EXPECT_EQ could not check this value.
  EXPECT_TRUE(std::isnan(nan));
  double output = 0;
  EXPECT_FALSE(StringToDouble(std::string("1\0"
                                          "2",
                                          3),
                              &output));
}

// Fractions are printed without a zero before the point, and the exponent has at least two digits.
// Size alone does not select the exponent form: 1e11 becomes "1e+11", but the larger 123456789012
// is written out in full.
TEST(StringNumberConversionsTest, DoubleToString) {
  struct Case {
    double input;
    std::string expected;
  } cases[] = {
      {1.0, "1"},
      {-0.0, "-0"},
      {0.0, "0"},
      {0.1, ".1"},
      {0.5, ".5"},
      {0.001, ".001"},
      {0.0001, ".0001"},
      {0.00001, "1e-05"},
      {1e-7, "1e-07"},
      {1.5e-5, "1.5e-05"},
      {100000.0, "100000"},
      {1000000.0, "1e+06"},
      {1e11, "1e+11"},
      {123456789012.0, "123456789012"},
      {1e21, "1e+21"},
      {1e-300, "1e-300"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, DoubleToString(c.input)) << c.input;
}

// Every printed double reads back to itself.
TEST(StringNumberConversionsTest, DoubleTextRoundTrips) {
  // The comparison is exact, so the text must carry enough digits. 0.30000000000000004 needs all
  // 17 of them, since "0.3" would read back as a different double.
  for (double value :
       {0.1, 1.0 / 3, 2.2250738585072014e-308, 6.02214076e23, -123456.789, 0.30000000000000004}) {
    double read = 0;
    std::string text = DoubleToString(value);
    EXPECT_TRUE(StringToDouble(text, &read)) << text;
    EXPECT_EQ(value, read) << text;
  }
}

TEST(StringNumberConversionsTest, HexBytes) {
  const uint8_t bytes[] = {0x01, 0xab, 0x00};
  EXPECT_EQ("01AB00", HexEncode(bytes, sizeof(bytes)));
  EXPECT_EQ("", HexEncode(bytes, 0));

  std::vector<uint8_t> output;
  EXPECT_TRUE(HexStringToBytes("0aFf", &output));
  EXPECT_EQ((std::vector<uint8_t>{0x0a, 0xff}), output);
  // A failure keeps the bytes decoded before the bad pair, so "0aZZ" leaves 0x0a. An odd length
  // leaves nothing, even though "ab" in "abc" is a valid pair, and empty text counts as a failure.
  struct Case {
    std::string input;
    std::vector<uint8_t> partial;
  } failures[] = {{"", {}}, {"abc", {}}, {"0aZZ", {0x0a}}, {"x1", {}}};
  for (const Case& c : failures) {
    output.clear();
    EXPECT_FALSE(HexStringToBytes(c.input, &output)) << c.input;
    EXPECT_EQ(c.partial, output) << c.input;
  }
}

}  // namespace
}  // namespace cr_base
