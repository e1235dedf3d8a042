// JsonSerializable: the base of records that register their members by JSON key, kind and
// required flag, are filled from JSON and are written back as JSON.
#pragma once

#include <stdint.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "base/values.h"

// The kind of a registered member; 0 to 7 share their numbers with cr_base::Value::Type.
enum FieldKind : int32_t {
  FIELD_KIND_NULL = 0,
  FIELD_KIND_BOOLEAN = 1,
  FIELD_KIND_INTEGER = 2,
  FIELD_KIND_DOUBLE = 3,
  FIELD_KIND_STRING = 4,
  FIELD_KIND_BINARY = 5,
  FIELD_KIND_DICTIONARY = 6,  // a nested record, or the element records of a record list
  FIELD_KIND_LIST = 7,
  FIELD_KIND_VALUE = 8,  // any JSON value, held as an owned value tree
  FIELD_KIND_WSTRING = 9,
  FIELD_KIND_INTEGER64 = 10,
};

// "Null" ... "Integer64", "Unknown" for other numbers.
const char* FieldKindName(int kind);

class JsonSerializable {
 public:
  struct FieldInfo {
    std::string key;
    FieldKind kind;
    void* member;
    bool required;
  };

  struct ListFieldInfo {
    std::string key;
    FieldKind kind;  // of the elements
    void* member;
    bool required;
    // Record lists only: makes one element record, and hands a finished one to the list.
    std::function<JsonSerializable*()> factory;
    std::function<void(JsonSerializable*)> adopt;
    // Record lists only: calls the function on every element record in order.
    std::function<void(const std::function<void(const JsonSerializable&)>&)> for_each;
  };

  typedef std::map<std::string, FieldInfo> FieldInfoMap;
  typedef std::map<std::string, ListFieldInfo> ListFieldInfoMap;

  JsonSerializable() = default;
  // The maps hold the addresses of this record's members, so records are never copied.
  JsonSerializable(const JsonSerializable&) = delete;
  JsonSerializable& operator=(const JsonSerializable&) = delete;
  virtual ~JsonSerializable();

  // Parses the UTF-8 text (trailing commas are errors) and fills the members from it.
  virtual bool FromJson(const std::string& json);
  // Fills the registered members from a dictionary; stops at the first field that fails.
  virtual bool FromValue(const cr_base::Value* value);
  // A new dictionary built from the registered members, owned by the caller.
  virtual cr_base::DictionaryValue* ToValue() const;
  // ToValue written as compact JSON.
  virtual std::string ToJson() const;
  // "Parse Json Failed，key: <key path>, Reason: <error>" (GBK bytes), or "" before any failure.
  virtual std::string GetParseError() const;

 protected:
  // A key may hold a dotted path into nested dictionaries. A key already registered in the same
  // map is ignored: the first registration stays. T is bool, int, int64_t, double, std::string,
  // std::wstring, or a record derived from JsonSerializable (filled from the dictionary there).
  template <typename T>
  void RegisterBasicField(const std::string& key, T* member, bool required) {
    if constexpr (std::is_base_of_v<JsonSerializable, T>) {
      AddBasicField(key, FIELD_KIND_DICTIONARY, static_cast<JsonSerializable*>(member), required);
    } else if constexpr (std::is_same_v<T, std::wstring>) {
      AddBasicField(key, FIELD_KIND_WSTRING, member, required);
    } else {
      AddBasicField(key, PlainKindOf<T>(), member, required);
    }
  }
  // Receives a deep copy of whatever value is under the key.
  void RegisterValueField(const std::string& key, std::unique_ptr<cr_base::Value>* member,
                          bool required);

  // A list of records, one per dictionary of the JSON list; a read appends to it.
  template <typename T>
  void RegisterDictListField(const std::string& key, std::list<std::unique_ptr<T>>* member,
                             bool required) {
    static_assert(std::is_base_of_v<JsonSerializable, T>);
    ListFieldInfo info{key, FIELD_KIND_DICTIONARY, member, required, nullptr, nullptr, nullptr};
    info.factory = [] { return static_cast<JsonSerializable*>(new T); };
    info.adopt = [member](JsonSerializable* element) {
      member->emplace_back(static_cast<T*>(element));
    };
    info.for_each = [member](const std::function<void(const JsonSerializable&)>& visit) {
      for (const auto& element : *member) visit(*element);
    };
    AddListField(std::move(info));
  }

  // A list of plain values (T is bool, int, int64_t, double or std::string); a read appends to it.
  template <typename T>
  void RegisterListField(const std::string& key, std::list<T>* member, bool required) {
    AddListField(ListFieldInfo{key, PlainKindOf<T>(), member, required, nullptr, nullptr, nullptr});
  }

 private:
  template <typename T>
  static constexpr FieldKind PlainKindOf() {
    if constexpr (std::is_same_v<T, bool>) {
      return FIELD_KIND_BOOLEAN;
    } else if constexpr (std::is_same_v<T, int>) {
      return FIELD_KIND_INTEGER;
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return FIELD_KIND_INTEGER64;
    } else if constexpr (std::is_same_v<T, double>) {
      return FIELD_KIND_DOUBLE;
    } else {
      static_assert(std::is_same_v<T, std::string>, "no JSON field kind for this member type");
      return FIELD_KIND_STRING;
    }
  }

  void AddBasicField(const std::string& key, FieldKind kind, void* member, bool required);
  void AddListField(ListFieldInfo info);

  bool ReadField(const FieldInfo& field, const cr_base::Value* value);
  bool ReadListField(const cr_base::ListValue& list, const ListFieldInfo& field);
  bool ReadRecordListField(const cr_base::ListValue& list, const ListFieldInfo& field);
  // Takes a nested record's failure as this record's.
  void AdoptNestedError(const JsonSerializable& nested);
  void SetKindMismatchError(int kind, int value_type);

  cr_base::Value* FieldToValue(const FieldInfo& field) const;
  cr_base::ListValue* ListFieldToValue(const ListFieldInfo& field) const;

  FieldInfoMap basic_fields_;
  ListFieldInfoMap list_fields_;
  std::string error_;
  std::string key_path_;
};
