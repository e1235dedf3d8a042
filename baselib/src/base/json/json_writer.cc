// The JSON writer.
#include "base/json/json_writer.h"

#include <cmath>

#include "base/json/string_escape.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"

namespace cr_base {

namespace {

// Turns a value tree into JSON text by walking it recursively and appending to one caller-owned
// string. The static entry points clear that string, build a short-lived writer holding the
// decoded options, and start BuildJSONString at depth 0. Dictionaries and lists call back into it
// for their children, while doubles and strings go through helpers that settle their spelling.
// Depth matters only for pretty printing, where dictionaries spread over lines and lists stay on
// one.
const char kPrettyPrintLineEnding[] = "\r\n";
constexpr int kIndentWidth = 3;

}  // namespace

void JSONWriter::Write(const Value* node, std::string* json) { WriteWithOptions(node, 0, json); }

void JSONWriter::WriteWithOptions(const Value* node, int options, std::string* json) {
  DCHECK(json);
  if (!json) return;
  // Cleared before the null check, so a null node yields an empty string and not the previous
  // contents.
  json->clear();
  json->reserve(1024);
  if (!node) return;
  JSONWriter writer(options, json);
  writer.BuildJSONString(node, 0);
  if (options & OPTIONS_PRETTY_PRINT) json->append(kPrettyPrintLineEnding);
}

JSONWriter::JSONWriter(int options, std::string* json)
    : escape_as_utf16_(!(options & OPTIONS_DO_NOT_ESCAPE)),
      omit_binary_values_((options & OPTIONS_OMIT_BINARY_VALUES) != 0),
      omit_double_type_preservation_((options & OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION) != 0),
      pretty_print_((options & OPTIONS_PRETTY_PRINT) != 0),
      json_string_(json) {}

// Depth 2 gives six spaces.
void JSONWriter::IndentLine(int depth) { json_string_->append(depth * kIndentWidth, ' '); }

// Writes 3.0 as "3" when type preservation is omitted, and otherwise as text that reads back as a
// double, such as "3.0".
void JSONWriter::AppendDouble(double value) {
  // 2^63: the integral doubles from -2^63 up to this bound fit a 64-bit integer.
  constexpr double kInt64Bound = 9223372036854775808.0;
  // The range test must come before the cast, since converting a double outside the 64-bit range
  // is undefined. The upper bound is exclusive because 2^63 itself does not fit. NaN fails the
  // comparisons and takes the path below.
  if (omit_double_type_preservation_ && value >= -kInt64Bound && value < kInt64Bound &&
      std::floor(value) == value) {
    json_string_->append(Int64ToString(static_cast<int64_t>(value)));
    return;
  }
  std::string real = DoubleToString(value);
  // Keep the text recognisable as a double, and never start it with a bare point.
  if (real.find_first_of(".eE") == std::string::npos) real.append(".0");
  // JSON requires a digit before the point: ".5" becomes "0.5" and "-.5" becomes "-0.5".
  if (real[0] == '.') {
    real = '0' + real;
  } else if (real.size() > 1 && real[0] == '-' && real[1] == '.') {
    real = "-0" + real.substr(1);
  }
  json_string_->append(real);
}

// `node` must not be null; WriteWithOptions checks this only for the root.
void JSONWriter::BuildJSONString(const Value* node, int depth) {
  switch (node->GetType()) {
    case Value::TYPE_NULL:
      json_string_->append("null");
      break;
    case Value::TYPE_BOOLEAN: {
      bool value = false;
      node->GetAsBoolean(&value);
      json_string_->append(value ? "true" : "false");
      break;
    }
    case Value::TYPE_INTEGER: {
      int value = 0;
      node->GetAsInteger(&value);
      StringAppendF(json_string_, "%d", value);
      break;
    }
    case Value::TYPE_INTEGER64: {
      int64_t value = 0;
      node->GetAsInteger64(&value);
      // The cast matches the argument to %lld where int64_t is a different type, such as long.
      StringAppendF(json_string_, "%lld", static_cast<long long>(value));
      break;
    }
    case Value::TYPE_DOUBLE: {
      double value = 0;
      node->GetAsDouble(&value);
      AppendDouble(value);
      break;
    }
    case Value::TYPE_STRING: {
      std::string value;
      node->GetAsString(&value);
      if (escape_as_utf16_) {
        AppendEscapedJsonString(UTF8ToUTF16(value), true, json_string_);
      } else {
        AppendEscapedJsonString(value, true, json_string_);
      }
      break;
    }
    case Value::TYPE_BINARY:
      // Binary data has no JSON form; null keeps the text well-formed.
      json_string_->append("null");
      break;
    case Value::TYPE_DICTIONARY: {
      const DictionaryValue* dictionary = nullptr;
      node->GetAsDictionary(&dictionary);
      json_string_->push_back('{');
      if (pretty_print_) json_string_->append(kPrettyPrintLineEnding);
      bool first = true;
      for (const auto& [key, value] : *dictionary) {
        // Skipped before the comma is written, so an omitted entry leaves no stray separator. With
        // `first` still true, an omitted opening entry does not put a comma before the next one.
        if (omit_binary_values_ && value->IsType(Value::TYPE_BINARY)) continue;
        if (!first) {
          json_string_->push_back(',');
          if (pretty_print_) json_string_->append(kPrettyPrintLineEnding);
        }
        first = false;
        if (pretty_print_) IndentLine(depth + 1);
        // Keys are escaped as UTF-16 whatever the options say; the choice above applies to string
        // values only.
        AppendEscapedJsonString(UTF8ToUTF16(key), true, json_string_);
        json_string_->append(pretty_print_ ? ": " : ":");
        BuildJSONString(value.get(), depth + 1);
      }
      if (pretty_print_) {
        json_string_->append(kPrettyPrintLineEnding);
        // The closing brace returns to the depth of the line that opened the dictionary.
        IndentLine(depth);
      }
      json_string_->push_back('}');
      break;
    }
    case Value::TYPE_LIST: {
      const ListValue* list = nullptr;
      node->GetAsList(&list);
      json_string_->push_back('[');
      // Pretty lists stay on one line, as in "[ 1, 2 ]".
      if (pretty_print_) json_string_->push_back(' ');
      bool first = true;
      for (const auto& element : *list) {
        if (omit_binary_values_ && element->IsType(Value::TYPE_BINARY)) continue;
        if (!first) {
          json_string_->push_back(',');
          if (pretty_print_) json_string_->push_back(' ');
        }
        first = false;
        // Depth is passed on unchanged because a list starts no new line; a dictionary inside it
        // indents relative to the line the list is on.
        BuildJSONString(element.get(), depth);
      }
      if (pretty_print_) json_string_->push_back(' ');
      json_string_->push_back(']');
      break;
    }
  }
}

}  // namespace cr_base
