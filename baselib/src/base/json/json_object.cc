// json::Object: the per-class field registries and the reading and writing of registered fields.
#include "base/json/json_object.h"

#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/stringprintf.h"

using cr_base::DictionaryValue;
using cr_base::ListValue;
using cr_base::Value;

namespace json {

namespace {

// Lets a class describe its members once, by key, type and byte offset, and then moves them
// between objects and JSON. Registration puts a Field and a FieldBinding, holding the reader and
// writer functions, into two process-wide maps under the class name. FromValue and ToValue copy
// both lists and walk them in step, calling the reader or writer on the member at the stored
// offset. The string and file methods wrap these two. Fields have to be registered before an
// object of the class is read or written.
typedef std::map<std::string, std::list<Field>> FieldRegistry;
typedef std::map<std::string, std::list<FieldBinding>> BindingRegistry;

// One lock guards both maps. For a class, the field and the binding at the same position belong
// together, so a change to one list must be matched in the other.
struct Registries {
  std::recursive_mutex lock;
  FieldRegistry fields;
  BindingRegistry bindings;
};

// Never destroyed: records may be read or built by threads still running at exit.
Registries& GetRegistries() {
  static Registries& registries = *new Registries;
  return registries;
}

// Call with the registry lock held; creates the class's empty entry when it has none.
bool IsObjectFieldRegistered(Registries& registries, const std::string& class_name,
                             const std::string& key) {
  for (const Field& field : registries.fields[class_name]) {
    if (field.key == key) return true;
  }
  return false;
}

// The offset counts bytes from the address of the Object part, and T must be the member's real
// type; nothing here can check either. With offset 16, the member is taken to start 16 bytes after
// that address.
template <typename T>
T* MemberAt(Object* object, const Field* field) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + field->offset);
}

template <typename T>
const T* MemberAt(const Object* object, const Field* field) {
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(object) + field->offset);
}

// The reader and writer of one member type, through the value conversion of that type.
template <typename T>
FieldBinding MakeBinding(bool (Value::*convert)(T*) const) {
  FieldBinding binding;
  binding.reader = [convert](const Field* field, Object* object, const Value* value, std::string&,
                             std::string*) {
    // The conversion writes straight into the member, and its result becomes the reader's result.
    return (value->*convert)(MemberAt<T>(object, field));
  };
  binding.writer = [](const Field* field, const Object* object) -> Value* {
    // The new value belongs to whoever calls the writer; ToValue hands it on to its dictionary.
    return new cr_base::FundamentalValue(*MemberAt<T>(object, field));
  };
  binding.required = false;
  return binding;
}

// Does the work of MakeBinding for both string types: the argument's type selects the GetAsString
// overload for std::string or std::wstring.
template <typename T>
FieldBinding MakeStringBinding() {
  FieldBinding binding;
  binding.reader = [](const Field* field, Object* object, const Value* value, std::string&,
                      std::string*) { return value->GetAsString(MemberAt<T>(object, field)); };
  binding.writer = [](const Field* field, const Object* object) -> Value* {
    return new cr_base::StringValue(*MemberAt<T>(object, field));
  };
  binding.required = false;
  return binding;
}

template <typename T>
T RegisterTypedField(const char* class_name, const char* key, uint32_t offset, FieldType type,
                     FieldBinding binding) {
  // The 0 is a placeholder, as RegisterField sets the index once it knows the position.
  RegisterField(class_name, Field{key, type, offset, 0, LIST_MODE_NONE}, std::move(binding));
  // A plain empty value, such as 0 for int. It does not tell whether the field was new or already
  // registered.
  return T();
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// Serves the error messages of FromValue; a type without a case here reads as "Unknown".
const char* FieldTypeName(int type) {
  switch (type) {
    case FIELD_TYPE_INT:
      return "Integer";
    case FIELD_TYPE_DOUBLE:
      return "Double";
    case FIELD_TYPE_STRING:
      return "String";
    case FIELD_TYPE_WSTRING:
      return "WString";
    case FIELD_TYPE_BOOL:
      return "Boolean";
    case FIELD_TYPE_OBJECT:
      return "Dictionary";
    default:
      return "Unknown";
  }
}

// Decides whether a value may go to a field's reader. Integers may widen but not narrow: 5 fits an
// int or an int64 field, while 5000000000, which the JSON reader stores as a 64-bit integer, fits
// only the int64 one.
bool IsValueTypeCompatible(int value_type, int field_type) {
  switch (value_type) {
    case Value::TYPE_BOOLEAN:
      return field_type == FIELD_TYPE_BOOL;
    case Value::TYPE_INTEGER:
      return field_type == FIELD_TYPE_INT || field_type == FIELD_TYPE_INT64;
    case Value::TYPE_DOUBLE:
      return field_type == FIELD_TYPE_DOUBLE;
    case Value::TYPE_STRING:
      return field_type == FIELD_TYPE_STRING || field_type == FIELD_TYPE_WSTRING;
    case Value::TYPE_BINARY:
      return field_type == FIELD_TYPE_INT || field_type == FIELD_TYPE_DOUBLE;
    case Value::TYPE_DICTIONARY:
      return field_type == FIELD_TYPE_OBJECT;
    case Value::TYPE_INTEGER64:
      return field_type == FIELD_TYPE_INT64;
    default:
      return false;
  }
}

bool IsValueTypeMismatch(int value_type, int field_type) {
  return !IsValueTypeCompatible(value_type, field_type);
}

void RegisterField(const char* class_name, Field field, FieldBinding binding) {
  Registries& registries = GetRegistries();
  std::lock_guard<std::recursive_mutex> hold(registries.lock);
  // The first registration of a key wins. Later ones, with their bindings, are dropped, so
  // registering the same class again changes nothing.
  if (IsObjectFieldRegistered(registries, class_name, field.key)) return;
  std::list<Field>& fields = registries.fields[class_name];
  // The index is the position the field is about to take: the third field gets 2.
  field.index = static_cast<uint32_t>(fields.size());
  fields.push_back(std::move(field));
  // Added under the same hold of the lock as the field, which keeps the two lists in step.
  registries.bindings[class_name].push_back(std::move(binding));
}

// Each specialization ties a C++ type to its field type tag and to the matching conversion. The
// tag is what FromValue checks, the conversion is what it runs, so the two must agree.
template <>
int RegisterObjectField<int>(const char* class_name, const char* key, uint32_t offset) {
  return RegisterTypedField<int>(class_name, key, offset, FIELD_TYPE_INT,
                                 MakeBinding<int>(&Value::GetAsInteger));
}

template <>
double RegisterObjectField<double>(const char* class_name, const char* key, uint32_t offset) {
  return RegisterTypedField<double>(class_name, key, offset, FIELD_TYPE_DOUBLE,
                                    MakeBinding<double>(&Value::GetAsDouble));
}

template <>
std::string RegisterObjectField<std::string>(const char* class_name, const char* key,
                                             uint32_t offset) {
  return RegisterTypedField<std::string>(class_name, key, offset, FIELD_TYPE_STRING,
                                         MakeStringBinding<std::string>());
}

template <>
std::wstring RegisterObjectField<std::wstring>(const char* class_name, const char* key,
                                               uint32_t offset) {
  return RegisterTypedField<std::wstring>(class_name, key, offset, FIELD_TYPE_WSTRING,
                                          MakeStringBinding<std::wstring>());
}

std::list<Field> GetFieldList(const std::string& class_name) {
  Registries& registries = GetRegistries();
  std::lock_guard<std::recursive_mutex> hold(registries.lock);
  const auto found = registries.fields.find(class_name);
  // Returns a copy, so that callers can walk the list without holding the lock. Using find avoids
  // creating an entry for an unknown class.
  return found == registries.fields.end() ? std::list<Field>() : found->second;
}

std::list<FieldBinding> GetBindingList(const std::string& class_name) {
  Registries& registries = GetRegistries();
  std::lock_guard<std::recursive_mutex> hold(registries.lock);
  const auto found = registries.bindings.find(class_name);
  return found == registries.bindings.end() ? std::list<FieldBinding>() : found->second;
}

bool ReadNestedObject(const Value* value, Object* object, std::string& key_path,
                      std::string* error) {
  return object->FromValue(value, key_path, error);
}

Object::~Object() = default;

// Fills the registered members from a dictionary. An absent or null value is skipped for an
// optional field and ends the call for a required one. Nothing is rolled back: when the third
// field fails, the first two keep their new values.
bool Object::FromValue(const Value* value, std::string& key_path, std::string* error) {
  // Messages show where a key sits: starting from an empty path, a missing "name" is reported as
  // "Key: .name not found."
  key_path.append(".");
  const std::list<Field> fields = GetFieldList(GetClassName());
  const std::list<FieldBinding> bindings = GetBindingList(GetClassName());
  // A class without registered fields fails before the value is looked at, and the error text
  // stays as it was.
  if (fields.empty()) return false;
  if (!value || value->IsType(Value::TYPE_NULL)) {
    SetError(error, "Root can't be null.");
    return false;
  }
  const DictionaryValue* dictionary = nullptr;
  if (!value->GetAsDictionary(&dictionary)) {
    SetError(error, "Root is not a Dictionary.");
    return false;
  }
  auto binding = bindings.begin();
  // The lists were copied under separate locks. If a field is registered between the copies, the
  // binding list is the longer one, and stopping at the shorter leaves the extra binding out.
  for (auto field = fields.begin(); field != fields.end() && binding != bindings.end();
       ++field, ++binding) {
    // A key set by ChangeFieldKey takes the place of the registered one. ToValue chooses in the
    // same way, so an object can read back what it wrote.
    const std::string& json_key =
        binding->key_override.empty() ? field->key : binding->key_override;
    std::string full_key = key_path + json_key;
    const Value* found = nullptr;
    if (!dictionary->Get(json_key, &found) || found->IsType(Value::TYPE_NULL)) {
      if (!binding->required) continue;
      SetError(error, cr_base::StringPrintf("Key: %s not found.", full_key.c_str()));
      return false;
    }
    // A converter takes the raw value, whatever its type. It has to be handled before the checks
    // below, because IsValueTypeCompatible accepts no value for this field type.
    if (field->type == FIELD_TYPE_CONVERTER) {
      binding->reader(&*field, this, found, key_path, error);
      continue;
    }
    const ListValue* list = nullptr;
    if (found->GetAsList(&list)) {
      switch (field->list_mode) {
        case LIST_MODE_NONE:
          SetError(error, cr_base::StringPrintf("Key: %s is %s type, not %s type", full_key.c_str(),
                                                "List", FieldTypeName(field->type)));
          break;
        case LIST_MODE_EACH:
          // The reader runs once per element. For an optional int field, [1, 2, "x", 4] passes 1
          // and 2 on and then stops at the string; a required field makes the whole call fail
          // there.
          for (const auto& element : *list) {
            if (IsValueTypeMismatch(element->GetType(), field->type)) {
              if (!binding->required) break;
              SetError(error, cr_base::StringPrintf("Can't parse %s type in list.",
                                                    cr_base::ValueTypeName(element->GetType())));
              return false;
            }
            if (!binding->reader(&*field, this, element.get(), full_key, error)) return false;
          }
          break;
        case LIST_MODE_WHOLE:
          // The reader gets the list itself and has to check the elements on its own.
          if (!binding->reader(&*field, this, list, key_path, error)) return false;
          break;
        default:
          break;
      }
      continue;
    }
    if (IsValueTypeMismatch(found->GetType(), field->type)) {
      if (!binding->required) continue;
      SetError(error, cr_base::StringPrintf("Key: %s is %s type, not %s type", full_key.c_str(),
                                            cr_base::ValueTypeName(found->GetType()),
                                            FieldTypeName(field->type)));
      return false;
    }
    // A reader that fails on a value of the right type ends the call even for an optional field.
    if (!binding->reader(&*field, this, found, key_path, error)) return false;
  }
  return true;
}

bool Object::FromValue(const Value* value, std::string* error) {
  std::string key_path;
  return FromValue(value, key_path, error);
}

bool Object::FromString(const std::string& json, std::string* error) {
  // The tree is freed when this method returns, so readers must not keep pointers into it.
  std::unique_ptr<Value> root(cr_base::JSONReader::Read(json));
  if (!root) {
    SetError(error, "String is not a valid json");
    return false;
  }
  return FromValue(root.get(), error);
}

bool Object::FromFile(const cr_base::FilePath& path, std::string* error) {
  std::string content;
  if (!cr_base::ReadFileToString(path, &content)) {
    SetError(error, "Read file content failed.");
    return false;
  }
  return FromString(content, error);
}

// The caller owns the result, which is null for a class without registered fields. Required or
// not, a registered field is written.
DictionaryValue* Object::ToValue() const {
  const std::list<Field> fields = GetFieldList(GetClassName());
  const std::list<FieldBinding> bindings = GetBindingList(GetClassName());
  if (fields.empty()) return nullptr;
  DictionaryValue* dictionary = new DictionaryValue;
  auto binding = bindings.begin();
  for (auto field = fields.begin(); field != fields.end() && binding != bindings.end();
       ++field, ++binding) {
    const std::string& json_key =
        binding->key_override.empty() ? field->key : binding->key_override;
    dictionary->Set(json_key, binding->writer(&*field, this));
  }
  return dictionary;
}

// Gives an empty string, not "{}", when the class has no registered fields.
std::string Object::ToString() const {
  std::unique_ptr<DictionaryValue> value(ToValue());
  std::string json;
  if (value) cr_base::JSONWriter::Write(value.get(), &json);
  return json;
}

bool Object::WriteToFile(const cr_base::FilePath& path) const {
  const cr_base::FilePath folder = path.DirName();
  if (!cr_base::DirectoryExists(folder)) cr_base::CreateDirectory(folder);
  const std::string text = ToString();
  // WriteFile takes and returns an int. A larger size would not survive the cast below, and the
  // comparison with the written count would mean nothing.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  const int size = static_cast<int>(text.size());
  return cr_base::WriteFile(path, text.data(), size) == size;
}

// The list is copied into the object on first use. Once it is filled, fields registered later do
// not show up here. The reference is good for as long as the object lives.
const std::list<Field>& Object::GetFields() {
  if (fields_.empty()) fields_ = GetFieldList(GetClassName());
  return fields_;
}

// Renames a key for the whole class, so other objects are affected too.
bool Object::ChangeFieldKey(const char* class_name, const std::string& key,
                            const std::string& new_key) {
  Registries& registries = GetRegistries();
  std::lock_guard<std::recursive_mutex> hold(registries.lock);
  std::list<Field>& fields = registries.fields[class_name];
  std::list<FieldBinding>& bindings = registries.bindings[class_name];
  auto binding = bindings.begin();
  for (auto field = fields.begin(); field != fields.end() && binding != bindings.end();
       ++field, ++binding) {
    const std::string& json_key =
        binding->key_override.empty() ? field->key : binding->key_override;
    // The match is on the key now in force. After "a" has become "b", a further change must name
    // "b". The registered key itself stays, and RegisterField goes on testing duplicates against
    // it.
    if (json_key == key) {
      binding->key_override = new_key;
      return true;
    }
  }
  return false;
}

}  // namespace json
