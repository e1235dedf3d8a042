// Tests of the JsonSerializable record binding on small records.
#include "base/json/json_serializable.h"

#include <gtest/gtest.h>

#include "base/json/json_reader.h"

namespace {

// The GBK texts the binding reports.
const char kInvalidJson[] = "\xCE\xDE\xD0\xA7\xB5\xC4json";
// Given as bytes, so the expected text does not depend on the encoding this source is saved in.
const char kFullWidthComma[] = "\xA3\xAC";

// Builds the whole text GetParseError is expected to return. A key path starts with a dot and
// gains one part for each level, as in ".inner.name"; the root alone is ".", and text that is not
// JSON at all has an empty path.
std::string ParseError(const std::string& key_path, const std::string& reason) {
  return std::string("Parse Json Failed") + kFullWidthComma + "key: " + key_path +
         ", Reason: " + reason;
}

// The constructor registers pointers to its own members, and FromJson later writes through them,
// so they hold only for this object at this address. The name is required and the level optional,
// which lets the tests make an account fail by leaving out its name.
struct Account : JsonSerializable {
  Account() {
    RegisterBasicField("name", &name, true);
    RegisterBasicField("level", &level, false);
  }
  std::string name;
  // No input uses -1, so finding it after a read means the key was absent.
  int level = -1;
};

// Has a field of each sort the binding can register, all required or all optional by the one
// constructor argument. The key "data.token" is a path: it reads "token" from the object under
// "data". As in Account, the registered pointers lead into this very object.
struct Record : JsonSerializable {
  explicit Record(bool required = false) {
    RegisterBasicField("flag", &flag, required);
    RegisterBasicField("count", &count, required);
    RegisterBasicField("big", &big, required);
    RegisterBasicField("ratio", &ratio, required);
    RegisterBasicField("text", &text, required);
    RegisterBasicField("wide", &wide, required);
    RegisterValueField("any", &any, required);
    RegisterBasicField("data.token", &token, required);
    RegisterDictListField("accounts", &accounts, required);
    RegisterListField("numbers", &numbers, required);
  }
  // The starting values differ from those the tests read, so a field that was left alone can be
  // told from one that was filled.
  bool flag = false;
  int count = -1;
  int64_t big = -1;
  double ratio = -1;
  std::string text = "unset";
  std::wstring wide = L"unset";
  // Null means that nothing was stored, which differs from holding a JSON null.
  std::unique_ptr<cr_base::Value> any;
  std::string token;
  std::list<std::unique_ptr<Account>> accounts;
  std::list<int> numbers;
};

// The index is the number of the kind, and 11 is the first number without a name. EXPECT_STREQ
// compares the characters; EXPECT_EQ on two char pointers would compare addresses.
TEST(JsonSerializableTest, FieldKindNames) {
  const char* const names[] = {"Null",       "Boolean", "Integer", "Double",  "String",   "Binary",
                               "Dictionary", "List",    "Value",   "WString", "Integer64"};
  for (int kind = 0; kind <= 10; ++kind) EXPECT_STREQ(names[kind], FieldKindName(kind));
  EXPECT_STREQ("Unknown", FieldKindName(11));
}

TEST(JsonSerializableTest, ReadsEveryKind) {
  Record record;
  ASSERT_TRUE(record.FromJson(
      "{\"flag\": true, \"count\": 5, \"big\": 5000000000, \"ratio\": 0.5, \"text\": \"t\","
      " \"wide\": \"\\u00e9\", \"any\": [1, {\"x\": null}], \"data\": {\"token\": \"tok\"},"
      " \"accounts\": [{\"name\": \"a\", \"level\": 2}, {\"name\": \"b\"}],"
      " \"numbers\": [1, 2, 3]}"));
  EXPECT_TRUE(record.flag);
  EXPECT_EQ(5, record.count);
  // 5000000000 does not fit in 32 bits, so a narrowed value would show here.
  EXPECT_EQ(5000000000LL, record.big);
  EXPECT_EQ(0.5, record.ratio);
  EXPECT_EQ("t", record.text);
  EXPECT_EQ(L"\u00e9", record.wide);
  ASSERT_NE(nullptr, record.any);
  EXPECT_TRUE(record.any->IsType(cr_base::Value::TYPE_LIST));
  EXPECT_EQ("tok", record.token);
  // front() and back() are undefined on an empty list, so a wrong size has to end the test first.
  ASSERT_EQ(2u, record.accounts.size());
  EXPECT_EQ("a", record.accounts.front()->name);
  EXPECT_EQ(2, record.accounts.front()->level);
  // The second account has no level. Its default stays, and ToJson below writes it out as -1.
  EXPECT_EQ(-1, record.accounts.back()->level);
  EXPECT_EQ((std::list<int>{1, 2, 3}), record.numbers);
  EXPECT_EQ("", record.GetParseError());

  // The record writes back what it read; dotted keys come back nested.
  EXPECT_EQ(
      "{\"accounts\":[{\"level\":2,\"name\":\"a\"},{\"level\":-1,\"name\":\"b\"}],"
      "\"any\":[1,{\"x\":null}],\"big\":5000000000,\"count\":5,\"data\":{\"token\":\"tok\"},"
      "\"flag\":true,\"numbers\":[1,2,3],\"ratio\":0.5,\"text\":\"t\",\"wide\":\"\\u00E9\"}",
      record.ToJson());
}

// The reader makes 5 a 32-bit integer, and a 64-bit field accepts that. The other direction fails,
// as the count of 5000000000 in the next test shows.
TEST(JsonSerializableTest, Integer64FieldTakesBothIntegerKinds) {
  Record record;
  ASSERT_TRUE(record.FromJson("{\"big\": 5}"));
  EXPECT_EQ(5, record.big);
}

// All fields are optional here, yet a value of the wrong type still fails the read. There is no
// conversion between integer and double: 5 is refused for ratio. An error inside a list names the
// key of the list without an index, and an error inside a listed record adds the record's own key,
// as in ".accounts.name".
TEST(JsonSerializableTest, MismatchesFailWithTheirText) {
  struct Case {
    const char* json;
    const char* key_path;
    const char* reason;
  } cases[] = {
      {"{\"count\": 5000000000}", ".count", "Key is Integer type, not Integer64 type"},
      {"{\"ratio\": 5}", ".ratio", "Key is Double type, not Integer type"},
      {"{\"text\": 5}", ".text", "Key is String type, not Integer type"},
      {"{\"wide\": 5}", ".wide", "Key is WString type, not Integer type"},
      {"{\"flag\": 1}", ".flag", "Key is Boolean type, not Integer type"},
      {"{\"big\": 1.5}", ".big", "Key is Integer64 type, not Double type"},
      {"{\"accounts\": null}", ".accounts", "Key is Dictionary type, not Unknown type"},
      {"{\"accounts\": {}}", ".accounts", "Key is Dictionary type, not Dictionary type"},
      {"{\"accounts\": [1]}", ".accounts", "Key is Dictionary type, not Integer type"},
      {"{\"accounts\": [{\"level\": 1}]}", ".accounts.name", "Key not found."},
      {"{\"numbers\": [1, \"2\"]}", ".numbers", "Key is Integer type, not String type"},
      {"{\"numbers\": [1, [2]]}", ".numbers", "Key is Integer type, not List type"},
      {"{\"numbers\": [5000000000]}", ".numbers", "Key is Integer type, not Integer64 type"},
      {"[1]", ".", "Root is not a dictionary."},
      {"{\"a\":1,}", "", kInvalidJson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each case gets a new record, because an error text outlives later reads.
    Record record;
    EXPECT_FALSE(record.FromJson(c.json));
    EXPECT_EQ(ParseError(c.key_path, c.reason), record.GetParseError());
  }
  Record record;
  // A null root returns false and reports through the same text format, with no crash.
  EXPECT_FALSE(record.FromValue(nullptr));
  EXPECT_EQ(ParseError(".", "Root can't be null."), record.GetParseError());
}

TEST(JsonSerializableTest, NullsAndMissingKeys) {
  Record optional;
  // For optional fields like these, null counts as a missing key: the old value stays and the read
  // succeeds.
  EXPECT_TRUE(optional.FromJson("{\"count\": null, \"any\": null}"));
  EXPECT_EQ(-1, optional.count);
  EXPECT_EQ(nullptr, optional.any);

  // Each case supplies the keys the one before it failed on, which exposes the order of checking:
  // any, big, count, data.token. That is sorted by key, not by registration, where flag comes
  // first. The missing accounts key is not reported although it would sort first, so lists are
  // read after these. With "data": 7 the path cannot go deeper, and the result is a missing key
  // rather than a type mismatch.
  struct Case {
    const char* json;
    const char* key_path;
    const char* reason;
  } cases[] = {
      {"{}", ".any", "Key not found."},
      {"{\"any\": null, \"big\": null}", ".big", "Key is Integer64 type, not Unknown type"},
      {"{\"any\": 1, \"big\": 1, \"count\": null}", ".count",
       "Key is Integer type, not Unknown type"},
      {"{\"any\": 1, \"big\": 1, \"count\": 1, \"data\": 7}", ".data.token", "Key not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Record required(true);
    EXPECT_FALSE(required.FromJson(c.json));
    EXPECT_EQ(ParseError(c.key_path, c.reason), required.GetParseError());
  }
  // A required value field stores a null value.
  Record required(true);
  // The read still fails, since data.token is missing, but by then the value field has already
  // been stored.
  EXPECT_FALSE(required.FromJson("{\"any\": null, \"big\": 1, \"count\": 1}"));
  ASSERT_NE(nullptr, required.any);
  EXPECT_TRUE(required.any->IsType(cr_base::Value::TYPE_NULL));
}

TEST(JsonSerializableTest, StopsAtTheFirstFailureAndKeepsWhatWasRead) {
  Record record;
  EXPECT_FALSE(
      record.FromJson("{\"big\": 7, \"count\": \"x\", \"text\": \"never\","
                      " \"accounts\": [{\"name\": \"a\"}, {\"level\": 1}]}"));
  EXPECT_EQ(7, record.big);  // "big" sorts before "count"
  // "text" sorts after the failing "count", so it is never reached.
  EXPECT_EQ("unset", record.text);
  EXPECT_TRUE(record.accounts.empty());  // basic fields come first and failed

  Record lists;
  EXPECT_FALSE(lists.FromJson("{\"accounts\": [{\"name\": \"a\"}, {\"level\": 1}]}"));
  // The first account was complete and stays in the list; the second, without its required name,
  // is not added.
  ASSERT_EQ(1u, lists.accounts.size());
  // A later successful read does not clear the error; lists are appended to.
  EXPECT_TRUE(lists.FromJson("{\"accounts\": [{\"name\": \"b\"}]}"));
  EXPECT_EQ(2u, lists.accounts.size());
  EXPECT_NE(std::string::npos, lists.GetParseError().find("Reason: Key not found."));
}

// RegisterBasicField also accepts a member that is itself a record, and reads it from a JSON
// object.
struct Nested : JsonSerializable {
  Nested() {
    RegisterBasicField("inner", &inner, true);
    RegisterBasicField("inner", &other, true);  // ignored: the first registration stays
  }
  Account inner;
  Account other;
};

TEST(JsonSerializableTest, NestedRecords) {
  Nested nested;
  ASSERT_TRUE(nested.FromJson("{\"inner\": {\"name\": \"n\", \"level\": 3}}"));
  EXPECT_EQ("n", nested.inner.name);
  // If the second registration had replaced the first, the name would have landed here and inner
  // would be empty.
  EXPECT_EQ("", nested.other.name);
  EXPECT_EQ("{\"inner\":{\"level\":3,\"name\":\"n\"}}", nested.ToJson());

  Nested failing;
  EXPECT_FALSE(failing.FromJson("{\"inner\": {\"level\": 3}}"));
  // The inner record's failure reaches the outer one with the outer key put in front of its path.
  EXPECT_EQ(ParseError(".inner.name", "Key not found."), failing.GetParseError());
}

// Keys that no field was registered for are ignored, and a record without fields is written as an
// empty object.
TEST(JsonSerializableTest, RecordWithoutFields) {
  struct Empty : JsonSerializable {
  } empty;
  EXPECT_TRUE(empty.FromJson("{\"a\": [1, 2]}"));
  EXPECT_EQ("{}", empty.ToJson());
  EXPECT_EQ("", empty.GetParseError());
}

// Elements are only appended, so an empty array leaves the 4 in place. Code that reuses a record
// has to clear its lists itself.
TEST(JsonSerializableTest, EmptyListsAreWrittenAndLeftAlone) {
  Record record;
  record.numbers = {4};
  ASSERT_TRUE(record.FromJson("{\"numbers\": []}"));
  EXPECT_EQ((std::list<int>{4}), record.numbers);
  Record fresh;
  // An empty list is still written, as [], instead of its key being left out.
  EXPECT_NE(std::string::npos, fresh.ToJson().find("\"accounts\":[]"));
}

}  // namespace
