// ParseRecordList: a JSON list of dictionaries into a list of records of one model.
#pragma once

#include <list>
#include <memory>

#include "base/values.h"
#include "webclient/models/answer_limits.h"

// False when the value is not a list (or a longer one than kMaxAnswerItems), an element is not a
// dictionary or a record does not fill; the records read before a failure stay appended to `out`.
template <typename T>
bool ParseRecordList(const cr_base::Value* value, std::list<std::unique_ptr<T>>* out) {
  const cr_base::ListValue* list = nullptr;
  if (value == nullptr || !value->GetAsList(&list) || list->GetSize() > kMaxAnswerItems) {
    return false;
  }
  for (const auto& element : *list) {
    if (!element->IsType(cr_base::Value::TYPE_DICTIONARY)) return false;
    auto record = std::make_unique<T>();
    if (!record->FromValue(element.get())) return false;
    out->push_back(std::move(record));
  }
  return true;
}
