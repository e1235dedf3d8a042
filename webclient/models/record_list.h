// ParseRecordList: a JSON list of dictionaries into a list of records of one model.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "base/values.h"
#include "webclient/models/answer_limits.h"

// False when the value is not a list (or a longer one than kMaxAnswerItems), an element is not a
// dictionary or a record does not fill; the records read before a failure stay appended to
// `out`. `error` (may be null) gets "Value is not a list.", "List item is not a dictionary." or
// the record's parse error.
template <typename T>
bool ParseRecordList(const cr_base::Value* value, std::list<std::unique_ptr<T>>* out,
                     std::string* error = nullptr) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  const cr_base::ListValue* list = nullptr;
  if (value == nullptr || !value->GetAsList(&list) || list->GetSize() > kMaxAnswerItems) {
    return fail("Value is not a list.");
  }
  for (const auto& element : *list) {
    if (!element->IsType(cr_base::Value::TYPE_DICTIONARY)) {
      return fail("List item is not a dictionary.");
    }
    auto record = std::make_unique<T>();
    if (!record->FromValue(element.get())) return fail(record->GetParseError());
    out->push_back(std::move(record));
  }
  return true;
}

// ParseRecordList on the value under the dotted key of a dictionary root; "Root is not
// dicaionary." or "Can't find key <key>" (also for a null value) when there is none.
template <typename T>
bool ParseRecordListByKey(const cr_base::Value* root, const std::string& key,
                          std::list<std::unique_ptr<T>>* out, std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  const cr_base::DictionaryValue* dictionary = nullptr;
  if (root == nullptr || !root->GetAsDictionary(&dictionary)) {
    return fail("Root is not dicaionary.");
  }
  const cr_base::Value* found = nullptr;
  if (!dictionary->Get(key, &found) || found->IsType(cr_base::Value::TYPE_NULL)) {
    return fail("Can't find key " + key);
  }
  return ParseRecordList(found, out, error);
}
