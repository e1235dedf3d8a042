// Typed member look-ups over RapidJSON values.
#include "webclient/client/json_fields.h"

// Looks up members so that a missing or wrongly typed one becomes null or false; the typed readers
// below all go through this function. The IsObject test comes first because RapidJSON asserts when
// members are sought in another kind of value.
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  auto found = object.FindMember(key);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

bool ReadInt(const rapidjson::Value& object, const char* key, int32_t* out) {
  const rapidjson::Value* value = FindMember(object, key);
  // IsInt accepts 2147483647 but rejects 2147483648, 1.5 and quoted digits; on rejection *out
  // keeps its earlier value.
  if (value == nullptr || !value->IsInt()) return false;
  *out = value->GetInt();
  return true;
}

std::string TextOf(const rapidjson::Value& text) {
  return std::string(text.GetString(), text.GetStringLength());
}

bool ReadText(const rapidjson::Value& object, const char* key, std::string* out) {
  const rapidjson::Value* value = FindMember(object, key);
  if (value == nullptr || !value->IsString()) return false;
  *out = TextOf(*value);
  return true;
}

const rapidjson::Value* FindObject(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value* value = FindMember(object, key);
  return value != nullptr && value->IsObject() ? value : nullptr;
}

const rapidjson::Value* FindArray(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value* value = FindMember(object, key);
  // Size is valid only on arrays, hence the order of tests. An array of exactly kMaxAnswerItems
  // passes; one element more gives null, not a shortened array.
  return value != nullptr && value->IsArray() && value->Size() <= kMaxAnswerItems ? value : nullptr;
}
