// Tests of the json::Object binding: per-class registration, reading, list modes and files.
#include "base/json/json_object.h"

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "file_test_util.h"

namespace json {
namespace {

// Exercises json::Object through classes that describe their fields in one registry for the
// process, keyed by class name. Banner registers in its member initialisers, so building the first
// object fills the list and later ones find it done. FromString stores each value at its field's
// offset in the object, and ToString turns the fields back into text. Tagged registers by hand to
// observe list modes and required keys, and Renamed has its key changed. The registry outlasts
// each test, so class names must differ and changes to it must be undone.
class Banner : public Object {
 public:
  static constexpr char kClassName[] = "TestBanner";
  const char* GetClassName() const override { return kClassName; }

  // Besides registering the field, the call supplies the member's starting value, 0 here. The
  // registry keeps the offset within the object rather than an address, so one entry serves every
  // Banner.
  int id = RegisterObjectField<int>(kClassName, "id", MemberOffset(this, &id));
  double score = RegisterObjectField<double>(kClassName, "score", MemberOffset(this, &score));
  std::string name =
      RegisterObjectField<std::string>(kClassName, "name", MemberOffset(this, &name));
  // The dot makes a nested key: the value is read from and written to "title" inside the
  // dictionary "info".
  std::wstring title =
      RegisterObjectField<std::wstring>(kClassName, "info.title", MemberOffset(this, &title));
  // A second registration of a key changes nothing.
  int again = RegisterObjectField<int>(kClassName, "id", MemberOffset(this, &again));
};

TEST(JsonObjectTest, FieldTypeNamesAndCompatibility) {
  EXPECT_STREQ("Integer", FieldTypeName(0));
  EXPECT_STREQ("Double", FieldTypeName(2));
  EXPECT_STREQ("String", FieldTypeName(5));
  EXPECT_STREQ("WString", FieldTypeName(6));
  EXPECT_STREQ("Boolean", FieldTypeName(7));
  EXPECT_STREQ("Dictionary", FieldTypeName(8));
  // These types share one name, although type 10 does accept integers in the table below.
  for (int type : {1, 3, 4, 9, 10, 11}) EXPECT_STREQ("Unknown", FieldTypeName(type));

  using cr_base::Value;
  // Each row lists every field type that takes the value. The loop tries 0 to 10 for each row, so
  // what is not listed must be refused: a plain integer fits 0 and 10 but not the double, type 2.
  struct Case {
    int value_type;
    std::vector<int> accepted;
  } cases[] = {
      {Value::TYPE_NULL, {}},        {Value::TYPE_BOOLEAN, {7}},   {Value::TYPE_INTEGER, {0, 10}},
      {Value::TYPE_DOUBLE, {2}},     {Value::TYPE_STRING, {5, 6}}, {Value::TYPE_BINARY, {0, 2}},
      {Value::TYPE_DICTIONARY, {8}}, {Value::TYPE_LIST, {}},       {Value::TYPE_INTEGER64, {10}},
  };
  for (const Case& c : cases) {
    for (int field_type = 0; field_type <= 10; ++field_type) {
      const bool accepted =
          std::find(c.accepted.begin(), c.accepted.end(), field_type) != c.accepted.end();
      EXPECT_EQ(accepted, IsValueTypeCompatible(c.value_type, field_type))
          << c.value_type << " " << field_type;
      // For these pairs the mismatch test has to be the exact opposite, so the two functions must
      // change together.
      EXPECT_EQ(!accepted, IsValueTypeMismatch(c.value_type, field_type));
    }
  }
}

TEST(JsonObjectTest, RegistersOncePerClass) {
  Banner first;
  // The second object runs the same initialisers again. If they added fields once more, or if the
  // repeated "id" counted, the list would be longer than four.
  Banner second;
  const std::list<Field> fields = GetFieldList(Banner::kClassName);
  ASSERT_EQ(4u, fields.size());
  // Indexes run from 0 to 3 in order of registration, which is the order in which the members are
  // declared. That makes "info.title" the last entry.
  uint32_t index = 0;
  for (const Field& field : fields) EXPECT_EQ(index++, field.index);
  EXPECT_EQ("info.title", fields.back().key);
  EXPECT_EQ(FIELD_TYPE_WSTRING, fields.back().type);
  EXPECT_EQ(4u, GetBindingList(Banner::kClassName).size());
  EXPECT_EQ(4u, first.GetFields().size());
}

TEST(JsonObjectTest, ReadsAndWritesFields) {
  Banner banner;
  // The marker shows that a successful read does not write or clear the error text.
  std::string error = "untouched";
  ASSERT_TRUE(banner.FromString(
      "{\"id\": 7, \"score\": 2.5, \"name\": \"n\", \"info\": {\"title\": \"\\u00e9\"}}", &error));
  EXPECT_EQ(7, banner.id);
  EXPECT_EQ(2.5, banner.score);
  EXPECT_EQ("n", banner.name);
  EXPECT_EQ(L"\u00e9", banner.title);
  EXPECT_EQ("untouched", error);
  EXPECT_EQ("{\"id\":7,\"info\":{\"title\":\"\\u00E9\"},\"name\":\"n\",\"score\":2.5}",
            banner.ToString());

  // A copy reads into its own members.
  Banner copy = banner;
  // Fields are found by offset from the object being read, so only the copy changes. A stored
  // member address would have written 8 into the original.
  ASSERT_TRUE(copy.FromString("{\"id\": 8}", nullptr));
  EXPECT_EQ(8, copy.id);
  EXPECT_EQ(7, banner.id);
}

TEST(JsonObjectTest, IncompatibleValuesAreSkipped) {
  Banner banner;
  std::string error;
  // An integer is no double, a 64-bit integer no int, a number no string.
  ASSERT_TRUE(banner.FromString(
      "{\"score\": 5, \"id\": 5000000000, \"name\": 3, \"info\": {\"title\": null}}", &error));
  EXPECT_EQ(0.0, banner.score);
  EXPECT_EQ(0, banner.id);
  EXPECT_EQ("", banner.name);
  // Skipping is silent for fields that are not required: the call returns true, the members keep
  // their starting values and no text is set.
  EXPECT_EQ("", error);

  // A list under a single-value field is reported but does not fail the read.
  ASSERT_TRUE(banner.FromString("{\"name\": [\"x\"]}", &error));
  EXPECT_EQ("Key: .name is List type, not String type", error);
}

TEST(JsonObjectTest, RootAndTextFailures) {
  Banner banner;
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"[1]", "Root is not a Dictionary."},
      {"null", "Root can't be null."},
      {"{", "String is not a valid json"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(banner.FromString(c.json, &error));
    EXPECT_EQ(c.error, error);
    // The error pointer may be null; the failure itself is the same.
    EXPECT_FALSE(banner.FromString(c.json, nullptr));
  }
  EXPECT_FALSE(banner.FromValue(nullptr, nullptr));
}

class Unregistered : public Object {
 public:
  const char* GetClassName() const override { return "TestUnregistered"; }
};

TEST(JsonObjectTest, ClassWithoutFieldsFailsWithoutText) {
  Unregistered object;
  std::string error = "untouched";
  // This failure sets no text, so a caller has to go by the return value and not by the error
  // string.
  EXPECT_FALSE(object.FromString("{\"a\": 1}", &error));
  EXPECT_EQ("untouched", error);
  // Writing has nothing to work from either: the value is null, and ToString gives an empty text
  // for it.
  EXPECT_EQ(nullptr, object.ToValue());
  EXPECT_EQ("", object.ToString());
}

// A record whose fields are registered by hand, with list modes and required flags.
class Tagged : public Object {
 public:
  static constexpr char kClassName[] = "TestTagged";
  const char* GetClassName() const override { return kClassName; }

  // The offsets lead to string members even where the field type is an int. That works only
  // because the reader below stores the key path there and never a value; the type serves just for
  // the compatibility check.
  Tagged() {
    Register("each", FIELD_TYPE_INT, LIST_MODE_EACH, false, &each_key_path);
    Register("strict", FIELD_TYPE_INT, LIST_MODE_EACH, true, &strict_key_path);
    Register("whole", FIELD_TYPE_INT, LIST_MODE_WHOLE, false, &whole_key_path);
    Register("any", FIELD_TYPE_CONVERTER, LIST_MODE_NONE, false, &any_key_path);
    Register("must", FIELD_TYPE_STRING, LIST_MODE_NONE, true, &must_key_path);
  }

  // Filled in order of the reader's calls, one "key:type" entry for each call, so a list read
  // element by element leaves several.
  std::vector<std::string> seen;
  // Each holds the key path from the latest reader call for its key and stays empty when there was
  // none.
  std::string each_key_path, strict_key_path, whole_key_path, any_key_path, must_key_path;

 private:
  // The reader notes the value's type and the key path it was given, and fails on "fail".
  void Register(const char* key, FieldType type, ListMode mode, bool required,
                std::string* key_path_member) {
    const uint32_t offset = MemberOffset(this, key_path_member);
    FieldBinding binding;
    // The reader captures nothing, because one binding serves all objects of the class; the object
    // comes in as an argument. The cast to Tagged holds since the binding is registered under this
    // class's name only.
    binding.reader = [](const Field* field, Object* object, const cr_base::Value* value,
                        std::string& key_path, std::string*) {
      Tagged* tagged = static_cast<Tagged*>(object);
      *reinterpret_cast<std::string*>(reinterpret_cast<char*>(object) + field->offset) = key_path;
      tagged->seen.push_back(field->key + ":" + cr_base::ValueTypeName(value->GetType()));
      std::string text;
      // Only the text "fail" makes the reader report failure. Values that are not strings pass,
      // because GetAsString is false for them.
      return !(value->GetAsString(&text) && text == "fail");
    };
    binding.writer = [](const Field*, const Object*) -> cr_base::Value* { return nullptr; };
    binding.required = required;
    RegisterField(kClassName, Field{key, type, offset, 0, mode}, binding);
  }
};

TEST(JsonObjectTest, ListModesAndRequiredKeys) {
  Tagged tagged;
  std::string error;
  ASSERT_TRUE(tagged.FromString(
      "{\"each\": [1, 2, \"x\", 3], \"strict\": [4], \"whole\": [5, 6], \"any\": [true],"
      " \"must\": \"m\"}",
      &error));
  // The "x" ends the reading of "each": 1 and 2 reach the reader, 3 does not, and the read goes on
  // since the key is not required. "whole" gets its list in one call, and so does the converter
  // field "any", although its list mode is LIST_MODE_NONE.
  EXPECT_EQ((std::vector<std::string>{"each:Integer", "each:Integer", "strict:Integer",
                                      "whole:List", "any:List", "must:String"}),
            tagged.seen);
  EXPECT_EQ(".each", tagged.each_key_path);  // the element reader gets the full key
  // Readers of a whole list or a single value get the path of the enclosing object, "." at the
  // root, without the key.
  EXPECT_EQ(".", tagged.whole_key_path);
  EXPECT_EQ(".", tagged.must_key_path);

  // "strict" and "must" are required, so what is skipped elsewhere fails here: an element of the
  // wrong type, a value of the wrong type, a missing key. A null counts as missing.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{\"strict\": [1, \"x\"], \"must\": \"m\"}", "Can't parse String type in list."},
      {"{\"strict\": [1], \"must\": 5}", "Key: .must is Integer type, not String type"},
      {"{\"strict\": [1]}", "Key: .must not found."},
      {"{\"strict\": [1], \"must\": null}", "Key: .must not found."},
      {"{\"must\": \"m\"}", "Key: .strict not found."},
  };
  for (const Case& c : cases) {
    Tagged failing;
    std::string text;
    EXPECT_FALSE(failing.FromString(c.json, &text)) << c.json;
    EXPECT_EQ(c.error, text) << c.json;
  }
  // A failing reader fails the read without a text; a converter's result is not consulted.
  Tagged reader_fails;
  std::string text = "untouched";
  EXPECT_TRUE(
      reader_fails.FromString("{\"strict\": [1], \"any\": \"fail\", \"must\": \"m\"}", &text));
  EXPECT_FALSE(reader_fails.FromString("{\"strict\": [1], \"must\": \"fail\"}", &text));
  EXPECT_EQ("untouched", text);
}

TEST(JsonObjectTest, NestedReadAppendsToTheKeyPath) {
  // Read hands over ownership of the parsed value, so it is held in a unique_ptr; the nested read
  // only borrows it.
  std::unique_ptr<cr_base::Value> value(cr_base::JSONReader::Read("{\"id\": 3}"));
  Banner banner;
  std::string key_path = ".outer";
  EXPECT_TRUE(ReadNestedObject(value.get(), &banner, key_path, nullptr));
  // The path is passed by reference and comes back longer: a caller that goes on using it has to
  // reckon with the added dot.
  EXPECT_EQ(".outer.", key_path);
  EXPECT_EQ(3, banner.id);
}

class Renamed : public Object {
 public:
  const char* GetClassName() const override { return "TestRenamed"; }
  int value = RegisterObjectField<int>("TestRenamed", "old", MemberOffset(this, &value));
};

TEST(JsonObjectTest, ChangeFieldKey) {
  // The object has to be built before the key can be changed, since its initialiser is what
  // registers "old".
  Renamed renamed;
  EXPECT_FALSE(Object::ChangeFieldKey("TestRenamed", "missing", "x"));
  EXPECT_TRUE(Object::ChangeFieldKey("TestRenamed", "old", "new"));
  // After the change only the new key is looked up: the 1 under "old" is ignored and the member
  // becomes 2. Writing uses the new key as well.
  ASSERT_TRUE(renamed.FromString("{\"old\": 1, \"new\": 2}", nullptr));
  EXPECT_EQ(2, renamed.value);
  EXPECT_EQ("{\"new\":2}", renamed.ToString());
  EXPECT_TRUE(Object::ChangeFieldKey("TestRenamed", "new", "newer"));
  // The field registry is the process's: the key goes back to what it was.
  EXPECT_TRUE(Object::ChangeFieldKey("TestRenamed", "newer", "old"));
}

TEST(JsonObjectTest, Files) {
  const ScopedTempFolder dir;
  // "sub" is not made beforehand, so WriteToFile has to create the missing folder itself.
  const cr_base::FilePath path = cr_base::PathOf(dir).AppendASCII("sub").AppendASCII("banner.json");
  Banner banner;
  banner.id = 9;
  banner.name = "file";
  ASSERT_TRUE(banner.WriteToFile(path));
  Banner reread;
  std::string error;
  ASSERT_TRUE(reread.FromFile(path, &error));
  EXPECT_EQ(9, reread.id);
  EXPECT_EQ("file", reread.name);

  EXPECT_FALSE(reread.FromFile(cr_base::PathOf(dir).AppendASCII("missing.json"), &error));
  EXPECT_EQ("Read file content failed.", error);

  // A write that cannot happen leaves the old file whole.
  const cr_base::FilePath blocked = cr_base::PathOf(dir).AppendASCII("blocked");
  // A folder of the same name stands in the way of the file, which makes the write fail. The
  // folder must still be there afterwards.
  ASSERT_TRUE(cr_base::CreateDirectory(blocked));
  EXPECT_FALSE(banner.WriteToFile(blocked));
  EXPECT_TRUE(cr_base::DirectoryExists(blocked));
  std::string content;
  ASSERT_TRUE(cr_base::ReadFileToString(path, &content));
  // The first file holds exactly the text of ToString, unaffected by the failed write to the other
  // path.
  EXPECT_EQ(banner.ToString(), content);
}

}  // namespace
}  // namespace json
