// Tests of the JSON reader: the values it builds, its options and its error codes and messages.
#include "base/json/json_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/json/json_writer.h"
#include "base/values.h"

namespace cr_base {
namespace {

// Holds the outcome of one read. The value is owned here and stays null when the read fails, and
// the code and message start out as 0 and empty, the pair that ErrorMessagesByCode checks for code
// 0.
struct ReadResult {
  std::unique_ptr<Value> value;
  int code = 0;
  std::string message;
};

// JSONReader hands back a raw pointer, and reset() takes ownership of it at once, so no test that
// goes through this helper has to delete the value.
ReadResult ReadJson(const std::string& json, int options = JSON_PARSE_RFC) {
  ReadResult result;
  result.value.reset(JSONReader::ReadAndReturnError(json, options, &result.code, &result.message));
  return result;
}

// Compact JSON of what was read, or "" when nothing was.
std::string Reread(const std::string& json, int options = JSON_PARSE_RFC) {
  ReadResult result = ReadJson(json, options);
  std::string text;
  // A failed read skips the writer, so the text stays empty. Callers can compare with "" to expect
  // a failure, because even an empty JSON string is written with its two quotes.
  if (result.value) JSONWriter::Write(result.value.get(), &text);
  return text;
}

// The array index is the numeric error code, so this pins both the texts and the numbers behind
// them. Renumbering the codes would break it.
TEST(JSONReaderTest, ErrorMessagesByCode) {
  const char* const messages[] = {"",
                                  "Root value must be an array or object.",
                                  "Invalid escape sequence.",
                                  "Syntax error.",
                                  "Trailing comma not allowed.",
                                  "Too much nesting.",
                                  "Unexpected data after root element.",
                                  "Unsupported encoding. JSON must be UTF-8.",
                                  "Dictionary keys must be quoted."};
  // 8 is the last index of messages; the bound and the array have to grow together, or the loop
  // reads past the end.
  for (int code = 0; code <= 8; ++code) {
    EXPECT_EQ(messages[code], JSONReader::ErrorMessageForCode(code));
  }
  // A number above the last code gives an empty text, just as code 0 does.
  EXPECT_EQ("", JSONReader::ErrorMessageForCode(9));
  // A column of 0 is still printed when the line is set. With line and column both 0 the prefix is
  // dropped, which is how the encoding errors further down come to have no position.
  EXPECT_EQ("Line: 2, column: 0, x", JSONReader::FormatErrorMessage(2, 0, "x"));
  EXPECT_EQ("x", JSONReader::FormatErrorMessage(0, 0, "x"));
}

TEST(JSONReaderTest, ReadsValuesOfEveryKind) {
  struct Case {
    std::string json;
    const char* written;
  } cases[] = {
      {"5", "5"},
      {"-0", "0"},
      {"2147483647", "2147483647"},
      {"2147483648", "2147483648"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9223372036854776000.0"},
      {"1.0", "1.0"},
      {"1e2", "100.0"},
      {"-0.25E-1", "-0.025"},
      {"true", "true"},
      {" false ", "false"},
      {"null", "null"},
      {"\"a\\\"b\\\\c\\/d\"", "\"a\\\"b\\\\c/d\""},
      {"\"\\b\\f\\n\\r\\t\\v\"", "\"\\b\\f\\n\\r\\t\\u000B\""},
      {"[1, [2, []], {}]", "[1,[2,[]],{}]"},
      {"{\"b\": 1, \"a\": {\"c\": null}}", "{\"a\":{\"c\":null},\"b\":1}"},
      {"{\"a\": 1, \"a\": 2}", "{\"a\":2}"},
      {"\xEF\xBB\xBF[1]", "[1]"},
      {"/* c */ [ // line\n 1 /**/, 2 ] // end", "[1,2]"},
      {std::string("[1]\0garbage\xFF", 12), "[1]"},
      {"\"tab\there\"", "\"tab\\there\""},
  };
  for (const Case& c : cases) {
    // The comparison shows only the written text, so the trace adds the input to a failure report.
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.written, Reread(c.json));
  }
}

// A literal without fraction or exponent takes the narrowest type that holds it: -2147483648 is
// still an integer, -2147483649 needs 64 bits, and 9223372036854775808 falls over to double. A
// fraction or exponent gives a double even for a whole number, so 1e2 is not an integer.
TEST(JSONReaderTest, NumberKinds) {
  struct Case {
    const char* json;
    Value::Type type;
  } cases[] = {
      {"1", Value::TYPE_INTEGER},
      {"-2147483648", Value::TYPE_INTEGER},
      {"2147483648", Value::TYPE_INTEGER64},
      {"-2147483649", Value::TYPE_INTEGER64},
      {"9223372036854775808", Value::TYPE_DOUBLE},
      {"1.0", Value::TYPE_DOUBLE},
      {"1e2", Value::TYPE_DOUBLE},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Value> value(JSONReader::Read(c.json));
    // The next line dereferences the value, so a failed read has to end the test here.
    ASSERT_NE(nullptr, value) << c.json;
    EXPECT_EQ(c.type, value->GetType()) << c.json;
  }
}

TEST(JSONReaderTest, DecodesEscapesToBytes) {
  struct Case {
    const char* json;
    std::string bytes;
  } cases[] = {
      {"\"\\x41\"", "A"},
      {"\"\\xff\"", "\xFF"},
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\u20AC\"", "\xE2\x82\xAC"},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"a\\u0000b\"", std::string("a\0b", 3)},
      {"\"\x01\x1F\"", "\x01\x1F"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Value> value(JSONReader::Read(c.json));
    ASSERT_NE(nullptr, value) << c.json;
    std::string decoded;
    EXPECT_TRUE(value->GetAsString(&decoded));
    EXPECT_EQ(c.bytes, decoded) << c.json;
  }
}

// Lines and columns count from 1. In {"a":1,} the closing brace is the eighth character, so a
// trailing comma is reported at the bracket after it. A bad escape points at the letter behind the
// backslash, a bad number or unfinished string at its start, and an unclosed comment one past the
// end: ten characters give column 11. A leading byte order mark is not counted, so the "[1] x"
// case has column 5 with it.
TEST(JSONReaderTest, ErrorsWithCodeAndPosition) {
  struct Case {
    std::string json;
    int options;
    int code;
    const char* message;
  } cases[] = {
      {"{\"a\":1,}", 0, JSONReader::JSON_TRAILING_COMMA,
       "Line: 1, column: 8, Trailing comma not allowed."},
      {"[1,\n 2,\n]", 0, JSONReader::JSON_TRAILING_COMMA,
       "Line: 3, column: 1, Trailing comma not allowed."},
      {"{a: 1}", 0, JSONReader::JSON_UNQUOTED_DICTIONARY_KEY,
       "Line: 1, column: 2, Dictionary keys must be quoted."},
      {"[1] [2]", 0, JSONReader::JSON_UNEXPECTED_DATA_AFTER_ROOT,
       "Line: 1, column: 5, Unexpected data after root element."},
      {"\xEF\xBB\xBF[1] x", 0, JSONReader::JSON_UNEXPECTED_DATA_AFTER_ROOT,
       "Line: 1, column: 5, Unexpected data after root element."},
      {"\"\\q\"", 0, JSONReader::JSON_INVALID_ESCAPE,
       "Line: 1, column: 3, Invalid escape sequence."},
      {"\"\\u12\"", 0, JSONReader::JSON_INVALID_ESCAPE,
       "Line: 1, column: 3, Invalid escape sequence."},
      {"\"\\x4", 0, JSONReader::JSON_INVALID_ESCAPE,
       "Line: 1, column: 3, Invalid escape sequence."},
      {"\"\\ud83d\"", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"\"\\ude00\\ud83d\"", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"\"\\ud83d\\u0041\"", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"01", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"1.", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"-", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"1e", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"1e400", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"tru", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"\"open", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"\"open\\", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {std::string("\"a\0b\"", 5), 0, JSONReader::JSON_SYNTAX_ERROR,
       "Line: 1, column: 1, Syntax error."},
      {"[1 /* open", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 11, Syntax error."},
      {"/ 1", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 1, Syntax error."},
      {"{\"a\" 1}", 0, JSONReader::JSON_SYNTAX_ERROR, "Line: 1, column: 6, Syntax error."},
      {"[\xC3]", 0, JSONReader::JSON_UNSUPPORTED_ENCODING,
       "Unsupported encoding. JSON must be UTF-8."},
      {"[\xED\xA0\x80]", 0, JSONReader::JSON_UNSUPPORTED_ENCODING,
       "Unsupported encoding. JSON must be UTF-8."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ReadResult result = ReadJson(c.json, c.options);
    EXPECT_EQ(nullptr, result.value);
    EXPECT_EQ(c.code, result.code);
    EXPECT_EQ(c.message, result.message);
  }
}

// The option forgives a single comma after an element. A second comma, or one with no element
// before it, still fails, and Read without options refuses even the single one.
TEST(JSONReaderTest, TrailingCommasWhenAllowed) {
  EXPECT_EQ("{\"a\":1}", Reread("{\"a\":1,}", JSON_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("[1,2]", Reread("[1,2,]", JSON_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("", Reread("[1,,]", JSON_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ("", Reread("[,]", JSON_ALLOW_TRAILING_COMMAS));
  EXPECT_EQ(nullptr, JSONReader::Read("[1,]"));
}

// The limit counts values, not just brackets: 100 empty arrays pass, but a number inside 100
// arrays is the 101st level and fails.
TEST(JSONReaderTest, NestingLimit) {
  // nested(2, "1") gives [[1]].
  const auto nested = [](int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  EXPECT_NE(nullptr, std::unique_ptr<Value>(JSONReader::Read(nested(100, ""))));
  // The last input is never closed, so getting the nesting code rather than a syntax error shows
  // that the limit stops the reader before it reaches the end of the text.
  for (const std::string& json : {nested(101, ""), nested(100, "1"), std::string(100000, '[')}) {
    ReadResult result = ReadJson(json);
    EXPECT_EQ(nullptr, result.value);
    EXPECT_EQ(JSONReader::JSON_TOO_MUCH_NESTING, result.code);
  }
  std::string deep_objects;
  // Objects count toward the same limit as arrays. These are left open too, and 200 levels are
  // well past it.
  for (int i = 0; i < 200; ++i) deep_objects += "{\"a\":";
  EXPECT_EQ(JSONReader::JSON_TOO_MUCH_NESTING, ReadJson(deep_objects).code);
}

TEST(JSONReaderTest, ReadsReaderOutputOfLargeTrees) {
  std::string json = "[";
  // The text is built in the writer's compact form, without spaces, so it can be compared as it
  // stands. The parentheses keep the number and the closing brace joined to both branches of the
  // conditional.
  for (int i = 0; i < 10000; ++i) json += (i ? ",{\"k\":" : "{\"k\":") + std::to_string(i) + "}";
  json += "]";
  std::unique_ptr<Value> value(JSONReader::Read(json));
  ASSERT_NE(nullptr, value);
  std::string written;
  JSONWriter::Write(value.get(), &written);
  EXPECT_EQ(json, written);
}

// One reader is used twice, because its error state belongs to the latest call: the good read has
// to replace the trailing comma error with JSON_NO_ERROR and an empty message.
TEST(JSONReaderTest, ReaderObjectKeepsLastError) {
  JSONReader reader;
  EXPECT_EQ(nullptr, reader.JsonToValue("[1,]", 0));
  EXPECT_EQ(JSONReader::JSON_TRAILING_COMMA, reader.error_code());
  std::unique_ptr<Value> value(reader.JsonToValue("[1]", 0));
  EXPECT_NE(nullptr, value);
  EXPECT_EQ(JSONReader::JSON_NO_ERROR, reader.error_code());
  EXPECT_EQ("", reader.GetErrorMessage());
}

}  // namespace
}  // namespace cr_base
