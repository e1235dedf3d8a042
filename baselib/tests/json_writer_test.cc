// Tests of the JSON writer and of JSON string escaping.
#include "base/json/json_writer.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/json/json_reader.h"
#include "base/json/string_escape.h"
#include "base/values.h"

namespace cr_base {
namespace {

// The string starts out filled to show that the writer replaces its output: had it appended, every
// result would begin with "stale".
std::string Write(const Value& value, int options = 0) {
  std::string json = "stale";
  JSONWriter::WriteWithOptions(&value, options, &json);
  return json;
}

// {"a": [1.5, "x"], "b": 1}
std::unique_ptr<DictionaryValue> Sample() {
  std::unique_ptr<DictionaryValue> root(new DictionaryValue);
  // Set and Append take over the raw pointers they are given, so the list is not deleted here.
  ListValue* list = new ListValue;
  list->Append(Value::CreateDoubleValue(1.5));
  list->Append(Value::CreateStringValue(std::string("x")));
  root->Set("a", list);
  root->SetInteger("b", 1);
  return root;
}

// Pretty printing indents by three spaces a level, ends lines with CR LF, and adds a last line
// break after the root. Lists stay on one line, padded inside their brackets.
TEST(JSONWriterTest, CompactAndPrettyLayout) {
  std::unique_ptr<DictionaryValue> root = Sample();
  EXPECT_EQ("{\"a\":[1.5,\"x\"],\"b\":1}", Write(*root));
  EXPECT_EQ("{\r\n   \"a\": [ 1.5, \"x\" ],\r\n   \"b\": 1\r\n}\r\n",
            Write(*root, JSONWriter::OPTIONS_PRETTY_PRINT));

  // A dictionary inside a list indents from the list's depth.
  DictionaryValue outer;
  ListValue* list = new ListValue;
  list->Append(Sample().release());
  outer.Set("l", list);
  outer.Set("d", Sample().release());
  // "d" comes first although it was set last, since keys are written in sorted order. The entries
  // of both samples are indented by six spaces, two levels of three, because the list adds no
  // level of its own.
  EXPECT_EQ(
      "{\r\n"
      "   \"d\": {\r\n"
      "      \"a\": [ 1.5, \"x\" ],\r\n"
      "      \"b\": 1\r\n"
      "   },\r\n"
      "   \"l\": [ {\r\n"
      "      \"a\": [ 1.5, \"x\" ],\r\n"
      "      \"b\": 1\r\n"
      "   } ]\r\n"
      "}\r\n",
      Write(outer, JSONWriter::OPTIONS_PRETTY_PRINT));
}

// The pretty forms keep their padding with nothing between it: a dictionary has the line break
// after its opening brace and the one before its closing brace, a list has its two inner spaces.
TEST(JSONWriterTest, EmptyContainers) {
  DictionaryValue dictionary;
  ListValue list;
  EXPECT_EQ("{}", Write(dictionary));
  EXPECT_EQ("{\r\n\r\n}\r\n", Write(dictionary, JSONWriter::OPTIONS_PRETTY_PRINT));
  EXPECT_EQ("[]", Write(list));
  EXPECT_EQ("[  ]\r\n", Write(list, JSONWriter::OPTIONS_PRETTY_PRINT));
}

TEST(JSONWriterTest, Scalars) {
  struct Case {
    std::unique_ptr<Value> value;
    int options;
    const char* json;
  };
  Case cases[] = {
      {std::unique_ptr<Value>(Value::CreateNullValue()), 0, "null"},
      {std::unique_ptr<Value>(Value::CreateBooleanValue(false)), 0, "false"},
      {std::unique_ptr<Value>(Value::CreateIntegerValue(7)), 0, "7"},
      {std::unique_ptr<Value>(Value::CreateIntegerValue(-2147483647 - 1)), 0, "-2147483648"},
      {std::unique_ptr<Value>(Value::CreateInteger64Value(5000000000LL)), 0, "5000000000"},
      {std::unique_ptr<Value>(Value::CreateInteger64Value(INT64_MIN)), 0, "-9223372036854775808"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(7.0)), 0, "7.0"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(7.0)),
       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION, "7"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(-7.5)),
       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION, "-7.5"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(1e19)),
       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION, "1e+19"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(-9223372036854775808.0)),
       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION, "-9223372036854775808"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(0.5)), 0, "0.5"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(-0.25)), 0, "-0.25"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(1e21)), 0, "1e+21"},
      {std::unique_ptr<Value>(Value::CreateDoubleValue(0.0)), 0, "0.0"},
      {std::unique_ptr<Value>(Value::CreateStringValue(std::string("\xC3\xA9"))), 0, "\"\\u00E9\""},
      {std::unique_ptr<Value>(Value::CreateStringValue(std::string("\xF0\x9F\x98\x80"))), 0,
       "\"\\uD83D\\uDE00\""},
      {std::unique_ptr<Value>(Value::CreateStringValue(std::string("\xC3\xA9"))),
       JSONWriter::OPTIONS_DO_NOT_ESCAPE, "\"\\u00C3\\u00A9\""},
  };
  // A case owns its value through a unique_ptr and cannot be copied, so the loop has to take it by
  // reference.
  for (const Case& c : cases) EXPECT_EQ(c.json, Write(*c.value, c.options));
}

// The binary value stands first in both the dictionary and the list, so leaving it out must also
// leave out the comma that would have followed it. In the dictionary its key goes too.
TEST(JSONWriterTest, BinaryValues) {
  const char bytes[] = {1, 2};
  DictionaryValue root;
  root.Set("a", BinaryValue::CreateWithCopiedBuffer(bytes, 2));
  root.SetInteger("b", 2);
  ListValue* list = new ListValue;
  list->Append(BinaryValue::CreateWithCopiedBuffer(bytes, 2));
  list->Append(Value::CreateIntegerValue(3));
  root.Set("c", list);
  EXPECT_EQ("{\"b\":2,\"c\":[3]}", Write(root, JSONWriter::OPTIONS_OMIT_BINARY_VALUES));
  // Without the option the text stays valid JSON.
  const std::string kept = Write(root);
  EXPECT_EQ("{\"a\":null,\"b\":2,\"c\":[null,3]}", kept);
  EXPECT_NE(nullptr, std::unique_ptr<Value>(JSONReader::Read(kept)));
}

TEST(JSONWriterTest, KeysAreAlwaysEscapedAsUtf16) {
  DictionaryValue root;
  // Stores the key exactly as given; Set would treat dots in it as a path.
  root.SetWithoutPathExpansion("\xC3\xA9<", Value::CreateIntegerValue(1));
  EXPECT_EQ("{\"\\u00E9\\u003C\":1}", Write(root, JSONWriter::OPTIONS_DO_NOT_ESCAPE));
}

TEST(JSONWriterTest, RoundTripsThroughTheReader) {
  const char* const documents[] = {
      "{\"a\":[1.5,\"x\"],\"b\":1}",
      "[true,false,null,-1,2147483648,0.1,\"\\\"\\\\/\\b\\f\\n\\r\\t\"]",
      "{\"z\":\"\\uD83D\\uDE00\\u003C\\u003E\",\"\\u00E9\":{\"k\":[[],{}]}}",
  };
  for (const char* document : documents) {
    std::unique_ptr<Value> value(JSONReader::Read(document));
    ASSERT_NE(nullptr, value) << document;
    std::string pretty = Write(*value, JSONWriter::OPTIONS_PRETTY_PRINT);
    std::unique_ptr<Value> reread(JSONReader::Read(pretty));
    ASSERT_NE(nullptr, reread) << pretty;
    // Compares the trees themselves, so the spaces and line breaks of the pretty text must not
    // have changed any value.
    EXPECT_TRUE(value->Equals(reread.get())) << document;
    EXPECT_EQ(document, Write(*reread));
  }
}

// A \x escape keeps its byte even where that is no UTF-8, and the writer gives U+FFFD for it. The
// key then sorts apart from the one read back, so only the second writing is the fixed point.
TEST(JSONWriterTest, BytesThatAreNoUtf8SettleAfterOneRoundTrip) {
  std::unique_ptr<Value> value(JSONReader::Read("{\"\\xe0\":1,\"\\uE000\":2}"));
  ASSERT_NE(nullptr, value);
  const std::string written = Write(*value);
  EXPECT_EQ("{\"\\uFFFD\":1,\"\\uE000\":2}", written);
  std::unique_ptr<Value> reread(JSONReader::Read(written));
  ASSERT_NE(nullptr, reread);
  const std::string settled = Write(*reread);
  // The replacement character reads back as EF BF BD, which sorts after EE 80 80, so the two keys
  // change places.
  EXPECT_EQ("{\"\\uE000\":2,\"\\uFFFD\":1}", settled);
  std::unique_ptr<Value> again(JSONReader::Read(settled));
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(settled, Write(*again));
}

TEST(StringEscapeTest, EscapesEveryUnitOutsidePrintableAscii) {
  struct Case {
    std::string bytes;
    const char* escaped;
  } cases[] = {
      {"a/b", "a/b"},
      {"\b\t\n\f\r\"\\", "\\b\\t\\n\\f\\r\\\"\\\\"},
      {std::string("\0\x01\x0B\x1F\x7F", 5), "\\u0000\\u0001\\u000B\\u001F\\u007F"},
      {"<tag>", "\\u003Ctag\\u003E"},
  };
  for (const Case& c : cases) {
    // Starts with "x" because this function adds to the string it is given, unlike the writer.
    // Passing false leaves out the quotes that GetEscapedJsonString puts around the same text.
    std::string out = "x";
    AppendEscapedJsonString(c.bytes, false, &out);
    EXPECT_EQ(std::string("x") + c.escaped, out);
    EXPECT_EQ(std::string("\"") + c.escaped + "\"", GetEscapedJsonString(c.bytes));
  }
  // A std::string is taken byte by byte, so UTF-8 input is not decoded. The wide and 16-bit forms
  // below escape whole characters, and one beyond 16 bits comes out as a surrogate pair.
  EXPECT_EQ("\"\\u00C3\\u00A9\"", GetEscapedJsonString(std::string("\xC3\xA9")));
  EXPECT_EQ("\"\\u00E9\\uD83D\\uDE00\"", GetEscapedJsonString(std::wstring(L"\u00e9\U0001F600")));
  EXPECT_EQ("\"\\u20AC\"", GetEscapedJsonString(string16(u"\u20ac")));
}

}  // namespace
}  // namespace cr_base
