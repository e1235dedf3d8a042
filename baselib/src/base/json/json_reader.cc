// The JSON reader: a tokenizer and a recursive-descent parser whose recursion the nesting limit
// bounds, working only inside the text it was given.
#include "base/json/json_reader.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"

namespace cr_base {

namespace {

// Turns JSON text into a tree of Value objects that the caller owns. JsonToValue checks the
// encoding, steps over a byte order mark and hands the text to a Parser. The parser looks at one
// token at a time: ParseToken classifies it without passing it, and Consume moves on, so a token
// can be looked at twice. Strings and numbers are first checked for form and then decoded in a
// second step. A failure travels up as a null pointer, while the code and position stay in the
// JSONReader for its error message.
enum TokenKind {
  OBJECT_BEGIN,  // {
  OBJECT_END,    // }
  ARRAY_BEGIN,   // [
  ARRAY_END,     // ]
  STRING,
  NUMBER,
  BOOL_TRUE,
  BOOL_FALSE,
  NULL_TOKEN,
  LIST_SEPARATOR,         // ,
  OBJECT_PAIR_SEPARATOR,  // :
  END_OF_INPUT,
  INVALID_TOKEN,
};

// A stretch of the parsed text, not a copy, so it is good only while that text lives. A string
// token includes both quotes.
struct Token {
  TokenKind kind;
  const char* begin;
  size_t length;

  const char* end() const { return begin + length; }
};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The state of one parse over [start, end).
class JSONReader::Parser {
 public:
  Parser(JSONReader* reader, const char* start, const char* end, int options)
      : reader_(reader),
        start_(start),
        end_(end),
        pos_(start),
        allow_trailing_comma_((options & JSON_ALLOW_TRAILING_COMMAS) != 0) {}

  std::unique_ptr<Value> ParseRoot() {
    std::unique_ptr<Value> root = BuildValue();
    // Only whitespace and comments may follow the root. For "[1] 2" the position has moved to the
    // 2, so the error is reported at column 5.
    if (root && ParseToken().kind == END_OF_INPUT) return root;
    if (root) {
      SetErrorCode(JSON_UNEXPECTED_DATA_AFTER_ROOT, pos_);
    } else if (reader_->error_code_ == JSON_NO_ERROR) {
      SetErrorCode(JSON_SYNTAX_ERROR, pos_);
    }
    return nullptr;
  }

 private:
  // Skips whitespace and comments, leaves the position at the token and classifies it.
  Token ParseToken() {
    SkipWhitespaceAndComments();
    Token token{INVALID_TOKEN, pos_, 0};
    if (pos_ >= end_ || *pos_ == '\0') {
      token.kind = END_OF_INPUT;
      return token;
    }
    switch (*pos_) {
      case '{':
        return {OBJECT_BEGIN, pos_, 1};
      case '}':
        return {OBJECT_END, pos_, 1};
      case '[':
        return {ARRAY_BEGIN, pos_, 1};
      case ']':
        return {ARRAY_END, pos_, 1};
      case ',':
        return {LIST_SEPARATOR, pos_, 1};
      case ':':
        return {OBJECT_PAIR_SEPARATOR, pos_, 1};
      case 't':
        // Only the prefix is compared. In "[truex]" the literal matches, and the x fails as the
        // next token, where a comma or bracket is due.
        return MatchLiteral("true", BOOL_TRUE);
      case 'f':
        return MatchLiteral("false", BOOL_FALSE);
      case 'n':
        return MatchLiteral("null", NULL_TOKEN);
      case '"':
        return ParseStringToken();
      default:
        if (*pos_ == '-' || IsDigit(*pos_)) return ParseNumberToken();
        return token;
    }
  }

  size_t Remaining(const char* from) const { return static_cast<size_t>(end_ - from); }

  Token MatchLiteral(const char* literal, TokenKind kind) const {
    const size_t length = strlen(literal);
    // The length test comes first, so that memcmp stays inside the text.
    if (Remaining(pos_) >= length && memcmp(pos_, literal, length) == 0) {
      return {kind, pos_, length};
    }
    return {INVALID_TOKEN, pos_, 0};
  }

  void SkipWhitespaceAndComments() {
    while (pos_ < end_) {
      const char c = *pos_;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
      } else if (c == '/' && Remaining(pos_) >= 2 && pos_[1] == '/') {
        pos_ += 2;
        while (pos_ < end_ && *pos_ != '\n' && *pos_ != '\r') ++pos_;
        // Passes one line-end character; the "\n" of a "\r\n" pair is then skipped as whitespace.
        if (pos_ < end_) ++pos_;
      } else if (c == '/' && Remaining(pos_) >= 2 && pos_[1] == '*') {
        pos_ += 2;
        while (pos_ < end_ && !(*pos_ == '*' && Remaining(pos_) >= 2 && pos_[1] == '/')) ++pos_;
        // A comment that is never closed swallows the rest, and the next token is the end of
        // input.
        pos_ = pos_ < end_ ? pos_ + 2 : end_;
      } else {
        // Anything else, a lone "/" included, starts a token.
        return;
      }
    }
  }

  // Checks the form of a number and finds its end, leaving the value to DecodeNumber. "-0.5e+3"
  // passes; "01", "1." and "1e" do not.
  Token ParseNumberToken() const {
    const char* p = pos_;
    if (*p == '-') ++p;
    const char* digits = p;
    while (p < end_ && IsDigit(*p)) ++p;
    // At least one digit, and no leading zero before more digits.
    if (p == digits || (*digits == '0' && p - digits > 1)) return {INVALID_TOKEN, pos_, 0};
    if (p < end_ && *p == '.') {
      // From here on, digits marks the start of the current run, so p == digits means that the run
      // is empty.
      digits = ++p;
      while (p < end_ && IsDigit(*p)) ++p;
      if (p == digits) return {INVALID_TOKEN, pos_, 0};
    }
    if (p < end_ && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p < end_ && (*p == '+' || *p == '-')) ++p;
      digits = p;
      while (p < end_ && IsDigit(*p)) ++p;
      if (p == digits) return {INVALID_TOKEN, pos_, 0};
    }
    return {NUMBER, pos_, static_cast<size_t>(p - pos_)};
  }

  // True when `count` hex digits start at `p`, all inside the text.
  bool HasHexDigits(const char* p, size_t count) const {
    if (Remaining(p) < count) return false;
    for (size_t i = 0; i < count; ++i) {
      if (!IsHexDigit(p[i])) return false;
    }
    return true;
  }

  // Finds the closing quote and checks the escapes, but decodes nothing. DecodeString relies on
  // this: after a backslash in a STRING token, it can count on a known letter and the hex digits
  // that letter calls for.
  Token ParseStringToken() {
    const char* p = pos_ + 1;
    while (p < end_) {
      if (*p == '\\') {
        const char* escape = p + 1;
        // A backslash as the last character has nothing to escape, so the string counts as
        // unfinished.
        if (escape >= end_) break;
        switch (*escape) {
          case '"':
          case '/':
          case '\\':
          case 'b':
          case 'f':
          case 'n':
          case 'r':
          case 't':
          case 'v':
            // Passing the escaped character together with its backslash keeps \" from ending the
            // string.
            p = escape + 1;
            break;
          case 'x':
          case 'u': {
            const size_t digits = *escape == 'x' ? 2 : 4;
            if (!HasHexDigits(escape + 1, digits)) {
              SetErrorCode(JSON_INVALID_ESCAPE, escape);
              return {INVALID_TOKEN, pos_, 0};
            }
            p = escape + 1 + digits;
            break;
          }
          default:
            SetErrorCode(JSON_INVALID_ESCAPE, escape);
            return {INVALID_TOKEN, pos_, 0};
        }
      } else if (*p == '"') {
        return {STRING, pos_, static_cast<size_t>(p + 1 - pos_)};
      } else {
        ++p;
      }
    }
    // The text ended inside the string.
    return {INVALID_TOKEN, pos_, 0};
  }

  void Consume(const Token& token) { pos_ = token.end(); }

  std::unique_ptr<Value> BuildValue() {
    ++depth_;
    // Tested before going deeper, which bounds the use of the stack. Plain values count as a level
    // too: "[[1]]" reaches depth 3.
    if (depth_ > kStackMaxDepth) {
      SetErrorCode(JSON_TOO_MUCH_NESTING, pos_);
      return nullptr;
    }
    std::unique_ptr<Value> node = BuildValueAtDepth();
    // A null result ends the whole parse, so the depth need not be restored in that case.
    if (node) --depth_;
    return node;
  }

  std::unique_ptr<Value> BuildValueAtDepth() {
    const Token token = ParseToken();
    switch (token.kind) {
      case OBJECT_BEGIN:
        Consume(token);
        return BuildDictionary();
      case ARRAY_BEGIN:
        Consume(token);
        return BuildList();
      case STRING: {
        std::unique_ptr<Value> node = DecodeString(token);
        // A string that can't be decoded is not consumed, so the syntax error points at its
        // opening quote.
        if (node) Consume(token);
        return node;
      }
      case NUMBER: {
        std::unique_ptr<Value> node = DecodeNumber(token);
        if (node) Consume(token);
        return node;
      }
      case BOOL_TRUE:
      case BOOL_FALSE:
        Consume(token);
        return std::make_unique<FundamentalValue>(token.kind == BOOL_TRUE);
      case NULL_TOKEN:
        Consume(token);
        return std::unique_ptr<Value>(Value::CreateNullValue());
      default:
        // No code is set for an unexpected token; ParseRoot supplies the syntax error.
        return nullptr;
    }
  }

  // After a ",": true when `closing` follows and trailing commas are allowed (it is consumed);
  // sets the trailing-comma error when they are not.
  bool ConsumeTrailingClose(TokenKind closing, bool* failed) {
    const Token token = ParseToken();
    *failed = false;
    if (token.kind != closing) return false;
    if (!allow_trailing_comma_) {
      // The position is that of the closing bracket: "[1,]" fails at column 4.
      SetErrorCode(JSON_TRAILING_COMMA, pos_);
      *failed = true;
      return false;
    }
    Consume(token);
    return true;
  }

  std::unique_ptr<Value> BuildDictionary() {
    std::unique_ptr<DictionaryValue> dictionary(new DictionaryValue);
    Token token = ParseToken();
    if (token.kind == OBJECT_END) {
      Consume(token);
      return dictionary;
    }
    while (true) {
      // Whatever stands in a key's place without being a string gets this error, the end of the
      // text included. For "{a:1}" it points at column 2.
      if (token.kind != STRING) {
        SetErrorCode(JSON_UNQUOTED_DICTIONARY_KEY, pos_);
        return nullptr;
      }
      std::unique_ptr<Value> key_value = DecodeString(token);
      if (!key_value) return nullptr;
      Consume(token);
      std::string key;
      key_value->GetAsString(&key);
      token = ParseToken();
      if (token.kind != OBJECT_PAIR_SEPARATOR) return nullptr;
      Consume(token);
      std::unique_ptr<Value> member = BuildValue();
      if (!member) return nullptr;
      // The dictionary takes over the value. A key such as "a.b" stays one key instead of becoming
      // a path, and a repeated key keeps its last value.
      dictionary->SetWithoutPathExpansion(key, member.release());
      token = ParseToken();
      if (token.kind == OBJECT_END) {
        Consume(token);
        return dictionary;
      }
      if (token.kind != LIST_SEPARATOR) return nullptr;
      Consume(token);
      bool failed = false;
      if (ConsumeTrailingClose(OBJECT_END, &failed)) return dictionary;
      if (failed) return nullptr;
      // ConsumeTrailingClose left this token in place, so it is read again as the next key.
      token = ParseToken();
    }
  }

  std::unique_ptr<Value> BuildList() {
    std::unique_ptr<ListValue> list(new ListValue);
    Token token = ParseToken();
    // An empty list has to be caught here, since BuildValue would fail on the bracket.
    if (token.kind == ARRAY_END) {
      Consume(token);
      return list;
    }
    while (true) {
      std::unique_ptr<Value> element = BuildValue();
      if (!element) return nullptr;
      list->Append(element.release());
      token = ParseToken();
      if (token.kind == ARRAY_END) {
        Consume(token);
        return list;
      }
      if (token.kind != LIST_SEPARATOR) return nullptr;
      Consume(token);
      bool failed = false;
      if (ConsumeTrailingClose(ARRAY_END, &failed)) return list;
      if (failed) return nullptr;
    }
  }

  // The code unit of the four hex digits at `p` (already known to be there).
  static int ReadCodeUnit(const char* p) {
    int unit = 0;
    // Four hex digits give at most 65535, so the int can't overflow.
    HexStringToInt(StringPiece(p, 4), &unit);
    return unit;
  }

  // Null for a lone or reversed surrogate.
  std::unique_ptr<Value> DecodeString(const Token& token) const {
    std::string decoded;
    const char* p = token.begin + 1;
    // Token text was checked by ParseStringToken, so the loop can look one character past a
    // backslash without a bounds test.
    const char* last = token.end() - 1;  // the closing quote
    while (p < last) {
      if (*p != '\\') {
        decoded.push_back(*p++);
        continue;
      }
      const char escape = p[1];
      p += 2;
      switch (escape) {
        case 'b':
          decoded.push_back('\b');
          break;
        case 'f':
          decoded.push_back('\f');
          break;
        case 'n':
          decoded.push_back('\n');
          break;
        case 'r':
          decoded.push_back('\r');
          break;
        case 't':
          decoded.push_back('\t');
          break;
        case 'v':
          decoded.push_back('\v');
          break;
        case 'x': {
          int byte = 0;
          HexStringToInt(StringPiece(p, 2), &byte);
          // The two digits become a single byte: \x41 adds "A".
          decoded.push_back(static_cast<char>(byte));
          p += 2;
          break;
        }
        case 'u': {
          const int unit = ReadCodeUnit(p);
          p += 4;
          uint32_t code_point = static_cast<uint32_t>(unit);
          // The second half of a surrogate pair can't come first.
          if (unit >= 0xDC00 && unit <= 0xDFFF) return nullptr;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (last - p < 6 || p[0] != '\\' || p[1] != 'u' || !HasHexDigits(p + 2, 4)) {
              return nullptr;
            }
            const int low = ReadCodeUnit(p + 2);
            if (low < 0xDC00 || low > 0xDFFF) return nullptr;
            code_point = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                         (static_cast<uint32_t>(low) - 0xDC00);
            p += 6;
          }
          WriteUnicodeCharacter(code_point, &decoded);
          break;
        }
        default:  // '"', '/' and '\\' stand for themselves
          decoded.push_back(escape);
          break;
      }
    }
    return std::make_unique<StringValue>(decoded);
  }

  // Picks the narrowest type that holds the number: 7 becomes an int, 3000000000 an int64, and 1.5
  // or 1e3 a double. Integers beyond the int64 range also end up as doubles, with a double's
  // precision. 1e400 is not finite and gives null.
  static std::unique_ptr<Value> DecodeNumber(const Token& token) {
    const std::string text(token.begin, token.length);
    int int_value = 0;
    if (StringToInt(text, &int_value)) return std::make_unique<FundamentalValue>(int_value);
    int64_t int64_value = 0;
    if (StringToInt64(text, &int64_value)) return std::make_unique<FundamentalValue>(int64_value);
    double double_value = 0;
    if (StringToDouble(text, &double_value) && std::isfinite(double_value)) {
      return std::make_unique<FundamentalValue>(double_value);
    }
    return nullptr;
  }

  void SetErrorCode(JsonParseError code, const char* at) {
    int line = 1;
    const char* line_start = start_;
    for (const char* p = start_; p < at; ++p) {
      if (*p == '\n') {
        ++line;
        line_start = p + 1;
      }
    }
    reader_->error_code_ = code;
    reader_->error_line_ = line;
    reader_->error_column_ = static_cast<int>(at - line_start) + 1;
  }

  JSONReader* const reader_;
  const char* const start_;
  const char* const end_;
  // Moved only by Consume and by skipping whitespace and comments, so after a failure it still
  // marks the token that caused it.
  const char* pos_;
  const bool allow_trailing_comma_;
  int depth_ = 0;
};

Value* JSONReader::Read(const std::string& json) { return ReadWithOptions(json, JSON_PARSE_RFC); }

Value* JSONReader::ReadWithOptions(const std::string& json, int options) {
  return ReadAndReturnError(json, options, nullptr, nullptr);
}

// The outputs are written only on failure; after a success they hold what the caller put there.
// Both may be null.
Value* JSONReader::ReadAndReturnError(const std::string& json, int options, int* error_code_out,
                                      std::string* error_msg_out) {
  JSONReader reader;
  Value* root = reader.JsonToValue(json, options);
  if (root) return root;
  if (error_code_out) *error_code_out = reader.error_code();
  if (error_msg_out) *error_msg_out = reader.GetErrorMessage();
  return nullptr;
}

std::string JSONReader::ErrorMessageForCode(int error_code) {
  switch (error_code) {
    case JSON_NO_ERROR:
      return std::string();
    case JSON_BAD_ROOT_ELEMENT_TYPE:
      return "Root value must be an array or object.";
    case JSON_INVALID_ESCAPE:
      return "Invalid escape sequence.";
    case JSON_SYNTAX_ERROR:
      return "Syntax error.";
    case JSON_TRAILING_COMMA:
      return "Trailing comma not allowed.";
    case JSON_TOO_MUCH_NESTING:
      return "Too much nesting.";
    case JSON_UNEXPECTED_DATA_AFTER_ROOT:
      return "Unexpected data after root element.";
    case JSON_UNSUPPORTED_ENCODING:
      return "Unsupported encoding. JSON must be UTF-8.";
    case JSON_UNQUOTED_DICTIONARY_KEY:
      return "Dictionary keys must be quoted.";
    default:
      NOTREACHED();
      return std::string();
  }
}

std::string JSONReader::FormatErrorMessage(int line, int column, const std::string& description) {
  // Zero for both means that there is no position, as with the encoding error, which is set before
  // parsing starts. Otherwise the text reads like "Line: 1, column: 4, Trailing comma not
  // allowed."
  if (line || column)
    return StringPrintf("Line: %i, column: %i, %s", line, column, description.c_str());
  return description;
}

std::string JSONReader::GetErrorMessage() const {
  return FormatErrorMessage(error_line_, error_column_, ErrorMessageForCode(error_code_));
}

Value* JSONReader::JsonToValue(const std::string& json, int options) {
  // Results of an earlier parse are cleared, so that a reader can be used again. ParseRoot also
  // depends on this, since it adds its syntax error only when no code is set.
  error_code_ = JSON_NO_ERROR;
  error_line_ = 0;
  error_column_ = 0;
  // A zero byte ends the document: what follows is neither read nor tested.
  const std::string text = json.substr(0, json.find('\0'));
  // Checked once for the whole text, so the parser can copy bytes outside escapes unchanged.
  if (!IsStringUTF8(text)) {
    error_code_ = JSON_UNSUPPORTED_ENCODING;
    return nullptr;
  }
  const char* start = text.data();
  const char* end = start + text.size();
  // The byte order mark is passed before the parser gets its start, so it does not count towards
  // columns.
  if (text.size() >= 3 && memcmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
  // The parser points into the local text, which must therefore outlive it; decoded strings are
  // copies and stay good afterwards.
  Parser parser(this, start, end, options);
  return parser.ParseRoot().release();
}

}  // namespace cr_base
