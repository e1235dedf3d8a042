// Writes a value tree as JSON text: compact, or pretty with CRLF line ends and three-space
// indentation.
#pragma once

#include <string>

namespace cr_base {

class Value;

class JSONWriter {
 public:
  enum Options {
    // Strings are escaped byte by byte instead of as UTF-16 code units.
    OPTIONS_DO_NOT_ESCAPE = 1 << 0,
    // Binary values in dictionaries and lists are left out.
    OPTIONS_OMIT_BINARY_VALUES = 1 << 1,
    // A double with an integral value in the 64-bit range is written as an integer.
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 2,
    // Line breaks "\r\n", three spaces per level and a final "\r\n"; lists stay on one line.
    OPTIONS_PRETTY_PRINT = 1 << 3,
  };

  // Replaces `json` with the text of `node`.
  static void Write(const Value* node, std::string* json);
  static void WriteWithOptions(const Value* node, int options, std::string* json);

 private:
  JSONWriter(int options, std::string* json);

  void BuildJSONString(const Value* node, int depth);
  void AppendDouble(double value);
  void IndentLine(int depth);

  const bool escape_as_utf16_;
  const bool omit_binary_values_;
  const bool omit_double_type_preservation_;
  const bool pretty_print_;
  std::string* json_string_;
};

}  // namespace cr_base
