// json::Object: the JSON binding whose field registrations are kept once per class name in two
// process-wide registries (fields, and their reader and writer functions).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <list>
#include <string>

#include "base/files/file_path.h"
#include "base/values.h"

namespace json {

class Object;

enum FieldType : int32_t {
  FIELD_TYPE_INT = 0,
  FIELD_TYPE_DOUBLE = 2,
  FIELD_TYPE_STRING = 5,
  FIELD_TYPE_WSTRING = 6,
  FIELD_TYPE_BOOL = 7,
  FIELD_TYPE_OBJECT = 8,
  // The value goes to the field's reader without a type test.
  FIELD_TYPE_CONVERTER = 9,
  FIELD_TYPE_INT64 = 10,
};

enum ListMode : int32_t {
  LIST_MODE_NONE = 0,
  // Each element is tested against the field type and handed to the reader.
  LIST_MODE_EACH = 1,
  // The whole list is handed to the reader.
  LIST_MODE_WHOLE = 2,
};

// "Integer", "Double", "String", "WString", "Boolean", "Dictionary"; "Unknown" for the rest.
const char* FieldTypeName(int type);

bool IsValueTypeCompatible(int value_type, int field_type);
bool IsValueTypeMismatch(int value_type, int field_type);

struct Field {
  std::string key;
  FieldType type;
  uint32_t offset;  // of the member from the start of the json::Object
  uint32_t index;   // the number of fields the class had before this one
  int32_t list_mode;
};

// A new value of the field's member, owned by the caller.
typedef cr_base::Value* JsonFieldWriter(const Field* field, const Object* object);
// Stores `value` into the field's member; false when it does not convert.
typedef bool JsonFieldReader(const Field* field, Object* object, const cr_base::Value* value,
                             std::string& key_path, std::string* error);

struct FieldBinding {
  std::function<JsonFieldWriter> writer;
  std::function<JsonFieldReader> reader;
  std::string key_override;  // used instead of the field's key when not empty
  bool required;
};

// Registers a field for the class unless its key is registered already (then nothing changes).
// The field's index is filled in here.
void RegisterField(const char* class_name, Field field, FieldBinding binding);

// Called from a member's initialiser: registers the member of type T (int, double, std::string
// or std::wstring) at `offset` for the class, and returns the member's initial value.
template <typename T>
T RegisterObjectField(const char* class_name, const char* key, uint32_t offset);

// The offset of a member of `object`, for RegisterObjectField. Only addresses are compared: the
// member may still be uninitialised.
inline uint32_t MemberOffset(const Object* object, void* member) {
  return static_cast<uint32_t>(static_cast<char*>(member) - reinterpret_cast<const char*>(object));
}

// Copies, taken under the registry lock.
std::list<Field> GetFieldList(const std::string& class_name);
std::list<FieldBinding> GetBindingList(const std::string& class_name);

// `object`'s FromValue with the same arguments.
bool ReadNestedObject(const cr_base::Value* value, Object* object, std::string& key_path,
                      std::string* error);

class Object {
 public:
  Object() = default;
  // Members are found by their offset inside the object, so a copy reads and writes its own.
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;

  // The name under which the class's fields are registered.
  virtual const char* GetClassName() const = 0;
  virtual ~Object();
  // Appends "." to `key_path`. `error` may be null; then no text is stored.
  virtual bool FromValue(const cr_base::Value* value, std::string& key_path, std::string* error);
  virtual bool FromValue(const cr_base::Value* value, std::string* error);
  virtual bool FromString(const std::string& json, std::string* error);
  virtual bool FromFile(const cr_base::FilePath& path, std::string* error);

  // A new dictionary of the registered fields, or null when the class has none.
  cr_base::DictionaryValue* ToValue() const;
  std::string ToString() const;
  // Replaces the file as a whole (written beside it, then renamed); creates its folder.
  bool WriteToFile(const cr_base::FilePath& path) const;
  // The class's fields, cached on first use.
  const std::list<Field>& GetFields();

  // Gives the class's field whose JSON key is `key` the JSON key `new_key`; false when none.
  static bool ChangeFieldKey(const char* class_name, const std::string& key,
                             const std::string& new_key);

 private:
  std::list<Field> fields_;
};

}  // namespace json
