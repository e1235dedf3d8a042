// Reads JSON text (UTF-8) into a value tree, with comments, the \x and \v escapes, an optional
// tolerance for trailing commas, a nesting limit and errors by code, line and column.
#pragma once

#include <stddef.h>

#include <string>

namespace cr_base {

class Value;

enum JSONParserOptions {
  JSON_PARSE_RFC = 0,
  // A "," before a closing "]" or "}" is accepted.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
};

class JSONReader {
 public:
  enum JsonParseError {
    JSON_NO_ERROR = 0,
    JSON_BAD_ROOT_ELEMENT_TYPE,
    JSON_INVALID_ESCAPE,
    JSON_SYNTAX_ERROR,
    JSON_TRAILING_COMMA,
    JSON_TOO_MUCH_NESTING,
    JSON_UNEXPECTED_DATA_AFTER_ROOT,
    JSON_UNSUPPORTED_ENCODING,
    JSON_UNQUOTED_DICTIONARY_KEY,
  };

  // Values may nest this deep, the root counted.
  static constexpr int kStackMaxDepth = 100;

  // Each returns a new tree owned by the caller, or null when the text is not valid JSON.
  static Value* Read(const std::string& json);
  static Value* ReadWithOptions(const std::string& json, int options);
  // On failure the code and the message with its position go to the outputs that are given.
  static Value* ReadAndReturnError(const std::string& json, int options, int* error_code_out,
                                   std::string* error_msg_out);

  // "" for JSON_NO_ERROR and for unknown codes.
  static std::string ErrorMessageForCode(int error_code);
  // "Line: %i, column: %i, %s", or the bare message when both are 0.
  static std::string FormatErrorMessage(int line, int column, const std::string& description);

  JSONReader() = default;

  // One parse; the error of the last call stays readable afterwards.
  Value* JsonToValue(const std::string& json, int options);
  JsonParseError error_code() const { return error_code_; }
  std::string GetErrorMessage() const;

 private:
  class Parser;

  JsonParseError error_code_ = JSON_NO_ERROR;
  int error_line_ = 0;
  int error_column_ = 0;
};

}  // namespace cr_base
