// Tests of the value tree: conversions, dotted paths, list edits, equality, copies and merging.
#include "base/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace cr_base {
namespace {

// Parses nothing: builds {a: {x: 1}} style trees by hand to keep the tests independent of JSON.
std::unique_ptr<DictionaryValue> Dictionary(
    std::initializer_list<std::pair<const char*, Value*>> entries) {
  std::unique_ptr<DictionaryValue> dictionary(new DictionaryValue);
  // The keys are taken whole, so a dot in one would not split it. The dictionary takes over each
  // raw value, which is why nested trees are passed in with release().
  for (const auto& [key, value] : entries) dictionary->SetWithoutPathExpansion(key, value);
  return dictionary;
}

TEST(ValuesTest, TypeNames) {
  const char* const expected[] = {"Unknown", "Boolean",    "Integer", "Double",   "String",
                                  "Binary",  "Dictionary", "List",    "Integer64"};
  // The names are looked up by the numeric type, so the order of this table must follow the
  // numbering of the types. Numbers just outside the range, 9 and -1, answer "Unknown" as type 0
  // does.
  for (int type = 0; type <= 8; ++type) EXPECT_STREQ(expected[type], ValueTypeName(type));
  EXPECT_STREQ("Unknown", ValueTypeName(9));
  EXPECT_STREQ("Unknown", ValueTypeName(-1));
}

TEST(ValuesTest, ConversionsAnswerByType) {
  std::unique_ptr<Value> integer(Value::CreateIntegerValue(-1));
  std::unique_ptr<Value> integer64(Value::CreateInteger64Value(5000000000LL));
  std::unique_ptr<Value> real(Value::CreateDoubleValue(2.5));
  std::unique_ptr<Value> boolean(Value::CreateBooleanValue(true));
  std::unique_ptr<Value> null(Value::CreateNullValue());

  int64_t wide = 0;
  // Numbers convert only towards the wider type: Integer to Integer64 or Double, and Integer64 to
  // Double. The way back is refused whatever the value.
  EXPECT_TRUE(integer->GetAsInteger64(&wide));
  EXPECT_EQ(-1, wide);
  int narrow = 7;
  EXPECT_FALSE(integer64->GetAsInteger(&narrow));
  // A refused conversion must not touch the output, so the 7 is still there.
  EXPECT_EQ(7, narrow);
  EXPECT_TRUE(integer64->GetAsInteger64(&wide));
  EXPECT_EQ(5000000000LL, wide);
  double d = 0;
  EXPECT_TRUE(integer64->GetAsDouble(&d));
  EXPECT_EQ(5e9, d);
  EXPECT_TRUE(integer->GetAsDouble(&d));
  EXPECT_EQ(-1.0, d);
  // With a null output the call only asks whether the conversion is allowed, and nothing is
  // written.
  EXPECT_FALSE(real->GetAsInteger(nullptr));
  EXPECT_FALSE(real->GetAsInteger64(nullptr));
  EXPECT_TRUE(real->GetAsDouble(nullptr));
  EXPECT_TRUE(boolean->GetAsBoolean(nullptr));
  EXPECT_FALSE(boolean->GetAsInteger(nullptr));
  EXPECT_FALSE(null->GetAsBoolean(nullptr));
  // The cast picks one of the GetAsString overloads; a bare nullptr would be ambiguous between
  // them.
  EXPECT_FALSE(null->GetAsString(static_cast<std::string*>(nullptr)));
}

TEST(ValuesTest, StringsConvertBetweenUtf8AndWide) {
  // The text goes in wide and is read back in both forms, so the conversion has to keep a two-byte
  // and a four-byte UTF-8 character intact.
  StringValue from_wide(std::wstring(L"\u00e9\U0001F600"));
  std::string utf8;
  EXPECT_TRUE(from_wide.GetAsString(&utf8));
  EXPECT_EQ("\xC3\xA9\xF0\x9F\x98\x80", utf8);
  std::wstring wide;
  EXPECT_TRUE(from_wide.GetAsString(&wide));
  EXPECT_EQ(L"\u00e9\U0001F600", wide);
}

TEST(ValuesTest, NonFiniteDoublesBecomeZero) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    FundamentalValue value(bad);
    // Starting from 1 shows that the zero was written by the getter. GetAsDouble still succeeds,
    // so a caller can't tell a replaced NaN or infinity from a real zero.
    double out = 1;
    EXPECT_TRUE(value.GetAsDouble(&out));
    EXPECT_EQ(0.0, out);
  }
}

TEST(ValuesTest, DottedSetAndGet) {
  DictionaryValue root;
  root.SetString("a", "text");
  root.SetInteger("a.b", 1);  // the string under a gives way to a dictionary
  int value = 0;
  EXPECT_TRUE(root.GetInteger("a.b", &value));
  EXPECT_EQ(1, value);

  root.SetWithoutPathExpansion("x.y", Value::CreateIntegerValue(2));
  EXPECT_TRUE(root.GetIntegerWithoutPathExpansion("x.y", &value));
  EXPECT_EQ(2, value);
  // The key "x.y" exists as one name, but Get splits the path and looks for "x" first, which is
  // missing. A value stored without path expansion has to be read without it too.
  EXPECT_FALSE(root.Get("x.y", static_cast<const Value**>(nullptr)));

  root.Set("l", new ListValue);
  // A path can pass only through dictionaries; the list under "l" ends the lookup even though it
  // is a container.
  EXPECT_FALSE(root.Get("l.b", static_cast<const Value**>(nullptr)));

  // Two dots in a row make a dictionary under the empty key.
  root.SetBoolean("p..q", true);
  const DictionaryValue* p = nullptr;
  ASSERT_TRUE(root.GetDictionary("p", &p));
  EXPECT_TRUE(p->HasKey(""));
  bool flag = false;
  EXPECT_TRUE(root.GetBoolean("p..q", &flag));
  EXPECT_TRUE(flag);
}

TEST(ValuesTest, TypedGettersLeaveOutputOnMismatch) {
  DictionaryValue root;
  root.SetString("s", "ascii");
  root.SetString("u", "\xC3\xA9");
  root.SetInteger64("big", 5000000000LL);
  int value = 42;
  EXPECT_FALSE(root.GetInteger("s", &value));
  // "big" is stored as Integer64, so the typed getter fails just as it does for a string or a
  // missing key. The single check for 42 afterwards covers all three failures.
  EXPECT_FALSE(root.GetInteger("big", &value));
  EXPECT_FALSE(root.GetInteger("missing", &value));
  EXPECT_EQ(42, value);
  std::string text = "old";
  // GetStringASCII refuses a string with a byte above 7F and leaves the output alone, although the
  // value is a valid string.
  EXPECT_FALSE(root.GetStringASCII("u", &text));
  EXPECT_EQ("old", text);
  EXPECT_TRUE(root.GetStringASCII("s", &text));
  EXPECT_EQ("ascii", text);
  const ListValue* list = nullptr;
  EXPECT_FALSE(root.GetList("s", &list));
  EXPECT_EQ(nullptr, list);
}

TEST(ValuesTest, RemoveByPath) {
  DictionaryValue root;
  root.SetInteger("a.b.c", 3);
  root.SetInteger("a.b.d", 4);
  Value* removed = nullptr;
  ASSERT_TRUE(root.Remove("a.b.c", &removed));
  // Remove hands the detached value to the caller when given an output pointer, so it must be
  // owned from here on or it leaks.
  std::unique_ptr<Value> owned(removed);
  int value = 0;
  EXPECT_TRUE(owned->GetAsInteger(&value));
  EXPECT_EQ(3, value);
  EXPECT_FALSE(root.HasKey("a.b.c"));
  // Only the last step of the path is taken out; its sibling "d" and the dictionaries above it
  // stay.
  EXPECT_TRUE(root.GetInteger("a.b.d", &value));
  EXPECT_FALSE(root.Remove("a.b.c", nullptr));
  // A missing step in the middle of the path fails like a missing last one. Removing "a"
  // afterwards takes the whole subtree with it.
  EXPECT_FALSE(root.Remove("a.x.c", nullptr));
  EXPECT_TRUE(root.Remove("a", nullptr));
  EXPECT_TRUE(root.empty());
}

TEST(ValuesTest, ListSetPadsAndInsertChecksIndex) {
  ListValue list;
  // Setting index 3 of an empty list fills 0 to 2 with values of the null type, giving size 4.
  // Such a filler is a real element, whereas the null pointer passed to Set further down is
  // refused.
  ASSERT_TRUE(list.Set(3, Value::CreateIntegerValue(9)));
  ASSERT_EQ(4u, list.GetSize());
  for (size_t i = 0; i < 3; ++i) {
    const Value* element = nullptr;
    ASSERT_TRUE(list.Get(i, &element));
    EXPECT_TRUE(element->IsType(Value::TYPE_NULL));
  }
  EXPECT_FALSE(list.Set(0, nullptr));

  std::unique_ptr<Value> rejected(Value::CreateIntegerValue(1));
  // The index may equal the size, which appends, but not exceed it: with four elements 5 is
  // refused and 4 is accepted. get() is used here because the refused value still belongs to the
  // test; release() then gives it up for the insertion that succeeds.
  EXPECT_FALSE(list.Insert(5, rejected.get()));  // past the end: the caller keeps it
  EXPECT_TRUE(list.Insert(4, rejected.release()));
  EXPECT_EQ(5u, list.GetSize());
  int value = 0;
  EXPECT_TRUE(list.GetInteger(4, &value));
  EXPECT_EQ(1, value);
  EXPECT_FALSE(list.Get(5, static_cast<const Value**>(nullptr)));
}

TEST(ValuesTest, ListRemoveAndFind) {
  ListValue list;
  list.Append(Value::CreateIntegerValue(1));
  list.Append(Value::CreateStringValue(std::string("x")));
  list.Append(Value::CreateIntegerValue(2));
  // Presence is judged by Equals, which compares the type as well: a second Integer 1 is turned
  // away, but an Integer64 1 counts as different and is appended.
  EXPECT_FALSE(list.AppendIfNotPresent(Value::CreateIntegerValue(1)));
  EXPECT_EQ(3u, list.GetSize());
  EXPECT_TRUE(list.AppendIfNotPresent(Value::CreateInteger64Value(1)));
  EXPECT_EQ(4u, list.GetSize());

  StringValue x("x");
  // Find and Remove compare by content, so a separate value on the stack finds the equal element
  // in the list.
  EXPECT_EQ(list.begin() + 1, list.Find(x));
  size_t index = 99;
  EXPECT_TRUE(list.Remove(x, &index));
  EXPECT_EQ(1u, index);
  EXPECT_EQ(list.end(), list.Find(x));
  EXPECT_FALSE(list.Remove(x, &index));

  Value* removed = nullptr;
  // size_t{0} selects the overload that removes by index rather than by value. The list is now 1,
  // 2 and the Integer64 1, so taking out index 0 moves the 2 to the front.
  EXPECT_TRUE(list.Remove(size_t{0}, &removed));
  delete removed;
  int value = 0;
  EXPECT_TRUE(list.GetInteger(0, &value));
  EXPECT_EQ(2, value);
  EXPECT_FALSE(list.Remove(size_t{5}, nullptr));
}

TEST(ValuesTest, EqualityIsByTypeAndContent) {
  std::unique_ptr<Value> one(Value::CreateIntegerValue(1));
  std::unique_ptr<Value> one64(Value::CreateInteger64Value(1));
  std::unique_ptr<Value> one_double(Value::CreateDoubleValue(1.0));
  // Equal numbers of different types are not equal, even where a conversion between the types
  // exists.
  EXPECT_FALSE(one->Equals(one64.get()));
  EXPECT_FALSE(one->Equals(one_double.get()));
  // The static Equals accepts null pointers: two are equal, one alone is not. A value of the null
  // type is an object and so differs from a null pointer.
  EXPECT_TRUE(Value::Equals(nullptr, nullptr));
  EXPECT_FALSE(Value::Equals(one.get(), nullptr));
  std::unique_ptr<Value> null(Value::CreateNullValue());
  EXPECT_FALSE(null->Equals(nullptr));

  const char bytes[] = {1, 2, 3};
  std::unique_ptr<BinaryValue> binary(BinaryValue::CreateWithCopiedBuffer(bytes, 3));
  std::unique_ptr<BinaryValue> shorter(BinaryValue::CreateWithCopiedBuffer(bytes, 2));
  // The shorter buffer is a prefix of the longer one, so comparing only the common bytes would
  // wrongly call them equal.
  EXPECT_FALSE(binary->Equals(shorter.get()));
  std::unique_ptr<Value> binary_copy(binary->DeepCopy());
  EXPECT_TRUE(binary->Equals(binary_copy.get()));
  EXPECT_EQ(nullptr, BinaryValue::CreateWithCopiedBuffer(nullptr, 3));
  EXPECT_EQ(nullptr, BinaryValue::Create(nullptr, 3));

  auto tree = Dictionary({{"a", Value::CreateIntegerValue(1)}, {"b", new ListValue}});
  std::unique_ptr<DictionaryValue> copy(tree->DeepCopy());
  EXPECT_TRUE(tree->Equals(copy.get()));
  copy->SetInteger("c", 3);
  // The comparison is made both ways because the extra key is on one side only; checking just the
  // keys of the left tree would miss it in this order.
  EXPECT_FALSE(tree->Equals(copy.get()));
  EXPECT_FALSE(copy->Equals(tree.get()));
}

TEST(ValuesTest, DeepCopyWithoutEmptyChildren) {
  auto tree = Dictionary(
      {{"a", new DictionaryValue}, {"b", new ListValue}, {"c", Value::CreateIntegerValue(1)}});
  std::unique_ptr<DictionaryValue> pruned(tree->DeepCopyWithoutEmptyChildren());
  auto expected = Dictionary({{"c", Value::CreateIntegerValue(1)}});
  EXPECT_TRUE(pruned->Equals(expected.get()));

  // Pruning works from the inside out: "b" is an empty list and goes, which leaves "a" empty, so
  // "a" goes as well. The root is the exception and comes back as an empty dictionary, never as
  // null.
  auto nested = Dictionary({{"a", Dictionary({{"b", new ListValue}}).release()}});
  std::unique_ptr<DictionaryValue> empty(nested->DeepCopyWithoutEmptyChildren());
  ASSERT_NE(nullptr, empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ValuesTest, MergeDictionaryMergesNestedAndReplacesOthers) {
  auto target = Dictionary({{"a", Dictionary({{"y", Value::CreateIntegerValue(2)}}).release()},
                            {"b", Value::CreateIntegerValue(3)}});
  auto source = Dictionary({{"a", Dictionary({{"x", Value::CreateIntegerValue(1)}}).release()}});
  // Both sides hold a dictionary under "a", so the two are merged key by key: {y: 2} and {x: 1}
  // give {x: 1, y: 2}. "b" is absent from the source and stays.
  target->MergeDictionary(source.get());
  auto expected = Dictionary(
      {{"a", Dictionary({{"x", Value::CreateIntegerValue(1)}, {"y", Value::CreateIntegerValue(2)}})
                 .release()},
       {"b", Value::CreateIntegerValue(3)}});
  EXPECT_TRUE(target->Equals(expected.get()));

  auto replacement = Dictionary({{"a", Value::CreateIntegerValue(5)}});
  // The source now has an integer under "a", so there is nothing to merge into and the whole
  // dictionary {x: 1, y: 2} is replaced by 5.
  target->MergeDictionary(replacement.get());
  int value = 0;
  EXPECT_TRUE(target->GetInteger("a", &value));
  EXPECT_EQ(5, value);
}

}  // namespace
}  // namespace cr_base
