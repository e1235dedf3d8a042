// JsonSerializable: reading registered members from a value tree and writing them back.
#include "base/json/json_serializable.h"

#include <iterator>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"

using cr_base::DictionaryValue;
using cr_base::ListValue;
using cr_base::Value;

namespace {

// The error texts that the records' callers show as they are, in code page 936 (GBK).
const char kInvalidJsonText[] = "\xCE\xDE\xD0\xA7\xB5\xC4json";                   // 无效的json
const char kParseFailedText[] = "\xBD\xE2\xCE\xF6\xCA\xA7\xB0\xDC";               // 解析失败
const char kParseErrorFormat[] = "Parse Json Failed\xA3\xACkey: %s, Reason: %s";  // full-width ,

// These texts become error_, which GetParseError later joins with the key path.
const char kRootNullText[] = "Root can't be null.";
const char kRootNotDictionaryText[] = "Root is not a dictionary.";
const char kKeyNotFoundText[] = "Key not found.";
// Takes the member's kind first and the found value's type second.
const char kKindMismatchFormat[] = "Key is %s type, not %s type";

// Whether a value of `value_type` cannot fill a member of `kind`.
bool IsKindMismatch(int value_type, int kind) {
  // A 64-bit member takes both integer types, so a number such as 5 that the tree holds as a plain
  // integer still fills it.
  if (kind == FIELD_KIND_INTEGER64) {
    return value_type != Value::TYPE_INTEGER && value_type != Value::TYPE_INTEGER64;
  }
  // Kinds and value types are compared as bare numbers, so the two enumerations must agree on the
  // types they share. Nothing is widened here: an integer value does not fill a double member.
  return value_type != kind;
}

// Reads a plain value into a member of `kind`; false when the value does not convert.
bool ReadPlainValue(const Value& value, FieldKind kind, void* member) {
  // The casts from void* are unchecked, so `member` must point to exactly the type that `kind`
  // selects.
  switch (kind) {
    case FIELD_KIND_BOOLEAN:
      return value.GetAsBoolean(static_cast<bool*>(member));
    case FIELD_KIND_INTEGER:
      return value.GetAsInteger(static_cast<int*>(member));
    case FIELD_KIND_INTEGER64:
      return value.GetAsInteger64(static_cast<int64_t*>(member));
    case FIELD_KIND_DOUBLE:
      return value.GetAsDouble(static_cast<double*>(member));
    case FIELD_KIND_STRING:
      return value.GetAsString(static_cast<std::string*>(member));
    default:
      return false;
  }
}

// Appends a plain value to a list member of `kind`; false when the value does not convert.
template <typename T>
bool AppendConverted(const Value& value, FieldKind kind, void* member) {
  // Conversion goes through a local, so an element that fails leaves the list as it was. The list
  // must be a std::list of exactly T.
  T converted{};
  if (!ReadPlainValue(value, kind, &converted)) return false;
  static_cast<std::list<T>*>(member)->push_back(std::move(converted));
  return true;
}

// Turns the run-time kind into the element type that AppendConverted needs; a kind without a plain
// type gives false.
bool AppendPlainValue(const Value& value, FieldKind kind, void* member) {
  switch (kind) {
    case FIELD_KIND_BOOLEAN:
      return AppendConverted<bool>(value, kind, member);
    case FIELD_KIND_INTEGER:
      return AppendConverted<int>(value, kind, member);
    case FIELD_KIND_INTEGER64:
      return AppendConverted<int64_t>(value, kind, member);
    case FIELD_KIND_DOUBLE:
      return AppendConverted<double>(value, kind, member);
    case FIELD_KIND_STRING:
      return AppendConverted<std::string>(value, kind, member);
    default:
      return false;
  }
}

// A new value of a plain member of `kind`.
Value* PlainValue(FieldKind kind, const void* member) {
  // The caller owns the result. Kinds without a plain form give null, which ToValue takes as a
  // reason to leave the key out.
  switch (kind) {
    case FIELD_KIND_BOOLEAN:
      return Value::CreateBooleanValue(*static_cast<const bool*>(member));
    case FIELD_KIND_INTEGER:
      return Value::CreateIntegerValue(*static_cast<const int*>(member));
    case FIELD_KIND_INTEGER64:
      return Value::CreateInteger64Value(*static_cast<const int64_t*>(member));
    case FIELD_KIND_DOUBLE:
      return Value::CreateDoubleValue(*static_cast<const double*>(member));
    case FIELD_KIND_STRING:
      return Value::CreateStringValue(*static_cast<const std::string*>(member));
    default:
      return nullptr;
  }
}

// T must be the type that `kind` selects, because PlainValue casts each element's address back
// from void*.
template <typename T>
void AppendPlainElements(const void* member, FieldKind kind, ListValue* list) {
  for (const T& element : *static_cast<const std::list<T>*>(member)) {
    list->Append(PlainValue(kind, &element));
  }
}

}  // namespace

const char* FieldKindName(int kind) {
  // Indexed by the kind's number, so the order here must follow the kind enumeration. A new kind
  // needs its name at the matching position.
  static const char* const kNames[] = {"Null",   "Boolean", "Integer",    "Double",
                                       "String", "Binary",  "Dictionary", "List",
                                       "Value",  "WString", "Integer64"};
  // The eleven names cover 0 to 10; a number such as 11 or -1 gives "Unknown" instead of reading
  // outside the table.
  if (kind < 0 || kind >= static_cast<int>(std::size(kNames))) return "Unknown";
  return kNames[kind];
}

JsonSerializable::~JsonSerializable() = default;

// Stores the member's address, not its value, so the member must stay in place for as long as this
// object reads or writes. A key that is already registered keeps its first entry.
void JsonSerializable::AddBasicField(const std::string& key, FieldKind kind, void* member,
                                     bool required) {
  // The insertion stays outside DCHECK so that it still happens where DCHECK does not evaluate its
  // condition.
  const bool added = basic_fields_.emplace(key, FieldInfo{key, kind, member, required}).second;
  DCHECK(added) << "\xD7\xA2\xB2\xE1\xBB\xF9\xB1\xBE\xC0\xE0\xD0\xCD\xCA\xA7\xB0\xDC,key:" << key
                << "\xD2\xD1\xBE\xAD\xB1\xBB\xD7\xA2\xB2\xE1\xB9\xFD\xC1\xCB";
}

void JsonSerializable::RegisterValueField(const std::string& key, std::unique_ptr<Value>* member,
                                          bool required) {
  AddBasicField(key, FIELD_KIND_VALUE, member, required);
}

void JsonSerializable::AddListField(ListFieldInfo info) {
  // Copied before `info` is moved into the map, so that the message below can still name the key.
  const std::string key = info.key;
  const bool added = list_fields_.emplace(key, std::move(info)).second;
  DCHECK(added) << "\xD7\xA2\xB2\xE1\xD7\xD6\xB5\xE4\xC1\xD0\xB1\xED\xCA\xA7\xB0\xDC,key:" << key
                << "\xD2\xD1\xBE\xAD\xB1\xBB\xD7\xA2\xB2\xE1\xB9\xFD\xC1\xCB";
}

bool JsonSerializable::FromJson(const std::string& json) {
  // The tree lives only until this call returns, so members must copy what they keep from it.
  std::unique_ptr<Value> root(cr_base::JSONReader::Read(json));
  if (!root) {
    error_ = kInvalidJsonText;
    return false;
  }
  return FromValue(root.get());
}

// Fills the basic members first, then the lists, and stops at the first failure. Members read
// before that point keep their new values, so a false result can leave the record partly filled.
bool JsonSerializable::FromValue(const Value* value) {
  // The root's own path is "."; each field below replaces it before being read, so an error names
  // the field at hand.
  key_path_ = std::string(1, '.');
  if (!value) {
    error_ = kRootNullText;
    return false;
  }
  if (!value->IsType(Value::TYPE_DICTIONARY)) {
    error_ = kRootNotDictionaryText;
    return false;
  }
  const DictionaryValue* dictionary = static_cast<const DictionaryValue*>(value);
  for (const auto& [key, field] : basic_fields_) {
    key_path_ = "." + key;
    const Value* found = nullptr;
    if (!dictionary->Get(key, &found)) {
      // An absent optional key leaves its member as it was, defaults included.
      if (!field.required) continue;
      error_ = kKeyNotFoundText;
      return false;
    }
    // An explicit null counts as absent for an optional member. A required one goes on to
    // ReadField, where a value member accepts the null and other kinds are checked against its
    // type.
    if (found->IsType(Value::TYPE_NULL) && !field.required) continue;
    if (!ReadField(field, found)) return false;
  }
  for (const auto& [key, field] : list_fields_) {
    key_path_ = "." + key;
    const Value* found = nullptr;
    if (!dictionary->Get(key, &found)) {
      if (!field.required) continue;
      error_ = kKeyNotFoundText;
      return false;
    }
    const ListValue* list = nullptr;
    // Lists have no exception for null: a key that is present must hold a list, even when the
    // field is optional.
    if (!found->GetAsList(&list)) {
      SetKindMismatchError(field.kind, found->GetType());
      return false;
    }
    // An empty list meets the requirement but leaves the member untouched.
    if (!list->empty() && !ReadListField(*list, field)) return false;
  }
  return true;
}

bool JsonSerializable::ReadField(const FieldInfo& field, const Value* value) {
  if (field.kind == FIELD_KIND_VALUE) {
    // Deep-copied because the source tree belongs to the caller and may be gone before this
    // record.
    static_cast<std::unique_ptr<Value>*>(field.member)->reset(value->DeepCopy());
    return true;
  }
  std::string text;
  // Wide strings are handled ahead of the kind check, since the tree holds them as ordinary
  // strings in UTF-8.
  if (field.kind == FIELD_KIND_WSTRING && value->GetAsString(&text)) {
    *static_cast<std::wstring*>(field.member) = cr_base::UTF8ToWide(text);
    return true;
  }
  if (IsKindMismatch(value->GetType(), field.kind)) {
    SetKindMismatchError(field.kind, value->GetType());
    return false;
  }
  if (field.kind == FIELD_KIND_DICTIONARY) {
    // The registered pointer must already have been a JsonSerializable*, because a cast from void*
    // cannot adjust the address of a derived object.
    JsonSerializable* nested = static_cast<JsonSerializable*>(field.member);
    if (nested->FromValue(value)) return true;
    AdoptNestedError(*nested);
    return false;
  }
  if (!ReadPlainValue(*value, field.kind, field.member)) {
    error_ = kParseFailedText;
    return false;
  }
  return true;
}

bool JsonSerializable::ReadListField(const ListValue& list, const ListFieldInfo& field) {
  // Records need an object built for each element, so they take their own path.
  if (field.kind == FIELD_KIND_DICTIONARY) return ReadRecordListField(list, field);
  // Elements are appended to what the list already holds, and those added before a failure remain.
  for (const auto& element : list) {
    if (IsKindMismatch(element->GetType(), field.kind)) {
      SetKindMismatchError(field.kind, element->GetType());
      return false;
    }
    if (!AppendPlainValue(*element, field.kind, field.member)) {
      DCHECK(false) << "\xCE\xB4\xD6\xAA\xB5\xC4\xBD\xE2\xCE\xF6\xC0\xE0\xD0\xCD";
      error_ = cr_base::StringPrintf("Can't parse %s type in list.",
                                     cr_base::ValueTypeName(element->GetType()));
      return false;
    }
  }
  return true;
}

// Builds one record per element. The field's `factory` and `adopt` know the concrete type, so this
// code handles records only through their base class.
bool JsonSerializable::ReadRecordListField(const ListValue& list, const ListFieldInfo& field) {
  for (const auto& element : list) {
    if (IsKindMismatch(element->GetType(), FIELD_KIND_DICTIONARY)) {
      SetKindMismatchError(FIELD_KIND_DICTIONARY, element->GetType());
      return false;
    }
    // Owned here until it is completely read, so a failed record is destroyed and never reaches
    // the list.
    std::unique_ptr<JsonSerializable> record(field.factory());
    if (!record->FromValue(element.get())) {
      AdoptNestedError(*record);
      return false;
    }
    field.adopt(record.release());
  }
  return true;
}

void JsonSerializable::AdoptNestedError(const JsonSerializable& nested) {
  error_ = nested.error_;
  // Paths join as the failure travels outwards: a missing "name" inside "user" gives ".user" +
  // ".name" = ".user.name". For record lists the path holds the list's key but no element index.
  key_path_ += nested.key_path_;
}

void JsonSerializable::SetKindMismatchError(int kind, int value_type) {
  error_ = cr_base::StringPrintf(kKindMismatchFormat, FieldKindName(kind),
                                 cr_base::ValueTypeName(value_type));
}

// Returns a new value that the caller owns, or null when there is nothing to write.
Value* JsonSerializable::FieldToValue(const FieldInfo& field) const {
  switch (field.kind) {
    case FIELD_KIND_VALUE: {
      const Value* held = static_cast<const std::unique_ptr<Value>*>(field.member)->get();
      // A copy, so the written tree and this record never share a value.
      return held ? held->DeepCopy() : nullptr;
    }
    case FIELD_KIND_WSTRING:
      return Value::CreateStringValue(*static_cast<const std::wstring*>(field.member));
    case FIELD_KIND_DICTIONARY:
      return static_cast<const JsonSerializable*>(field.member)->ToValue();
    default:
      return PlainValue(field.kind, field.member);
  }
}

ListValue* JsonSerializable::ListFieldToValue(const ListFieldInfo& field) const {
  std::unique_ptr<ListValue> list(new ListValue);
  switch (field.kind) {
    case FIELD_KIND_BOOLEAN:
      AppendPlainElements<bool>(field.member, field.kind, list.get());
      break;
    case FIELD_KIND_INTEGER:
      AppendPlainElements<int>(field.member, field.kind, list.get());
      break;
    case FIELD_KIND_INTEGER64:
      AppendPlainElements<int64_t>(field.member, field.kind, list.get());
      break;
    case FIELD_KIND_DOUBLE:
      AppendPlainElements<double>(field.member, field.kind, list.get());
      break;
    case FIELD_KIND_STRING:
      AppendPlainElements<std::string>(field.member, field.kind, list.get());
      break;
    case FIELD_KIND_DICTIONARY:
      // Each record builds its own dictionary through ToValue, so nested records and lists recurse
      // from here.
      field.for_each([&list](const JsonSerializable& element) { list->Append(element.ToValue()); });
      break;
    default:
      // Null makes ToValue omit the key; the unused list is freed by its unique_ptr.
      return nullptr;
  }
  return list.release();
}

// Builds a new dictionary that the caller owns. It mirrors FromValue: the same two maps supply the
// keys, so a registered member needs no separate code for writing.
DictionaryValue* JsonSerializable::ToValue() const {
  DictionaryValue* dictionary = new DictionaryValue;
  for (const auto& [key, field] : basic_fields_) {
    Value* value = FieldToValue(field);
    if (value) dictionary->Set(key, value);
  }
  for (const auto& [key, field] : list_fields_) {
    ListValue* list = ListFieldToValue(field);
    // An empty list is still a non-null value, so its key is written with an empty list rather
    // than left out.
    if (list) dictionary->Set(key, list);
  }
  return dictionary;
}

std::string JsonSerializable::ToJson() const {
  std::unique_ptr<DictionaryValue> value(ToValue());
  std::string json;
  if (value) cr_base::JSONWriter::Write(value.get(), &json);
  return json;
}

std::string JsonSerializable::GetParseError() const {
  if (error_.empty()) return std::string();
  // With path ".user.name" and a missing key, the text ends in "key: .user.name, Reason: Key not
  // found."
  return cr_base::StringPrintf(kParseErrorFormat, key_path_.c_str(), error_.c_str());
}
