// Answer status and integer look-ups.
#include "webclient/client/response_status.h"

#include <memory>

#include "base/json/json_reader.h"
#include "base/values.h"

bool ParseJsonAnswer(const std::string& text, rapidjson::Document* document) {
  document->Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  return !document->HasParseError();
}

bool ReadResponseStatus(const std::string& answer, int32_t* status) {
  rapidjson::Document document;
  if (!ParseJsonAnswer(answer, &document) || !document.IsObject()) return false;
  auto found = document.FindMember("status");
  if (found == document.MemberEnd() || !found->value.IsInt()) return false;
  *status = found->value.GetInt();
  return true;
}

int32_t ParseResponseStatus(const std::string& answer) {
  int32_t status = -1;
  ReadResponseStatus(answer, &status);
  return status;
}

bool GetIntByKey(const std::string& json, const std::string& key, int32_t* value,
                 std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  std::unique_ptr<cr_base::Value> root(cr_base::JSONReader::Read(json));
  if (!root) return fail("Invalid json.");
  const cr_base::DictionaryValue* dictionary = nullptr;
  if (!root->GetAsDictionary(&dictionary)) return fail("Root is not a dictionary.");
  const cr_base::Value* found = nullptr;
  if (!dictionary->Get(key, &found) || found->IsType(cr_base::Value::TYPE_NULL)) {
    return fail("Can't find key " + key);
  }
  int number = 0;
  if (!found->IsType(cr_base::Value::TYPE_INTEGER) || !found->GetAsInteger(&number)) {
    return fail("Parse value failed.");
  }
  *value = number;
  return true;
}
