// JSON string escaping over bytes and over UTF-16 code units.
#include "base/json/string_escape.h"

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"

namespace cr_base {

namespace {

// Appends the escape for one unit, or the unit itself when it is printable ASCII.
void AppendEscapedUnit(uint32_t unit, std::string* dest) {
  switch (unit) {
    case '\b':
      dest->append("\\b");
      return;
    case '\t':
      dest->append("\\t");
      return;
    case '\n':
      dest->append("\\n");
      return;
    case '\f':
      dest->append("\\f");
      return;
    case '\r':
      dest->append("\\r");
      return;
    case '"':
      dest->append("\\\"");
      return;
    case '\\':
      dest->append("\\\\");
      return;
    default:
      // "<" and ">" are escaped so that the text cannot close a script element around it.
      if (unit < 0x20 || unit > 0x7E || unit == '<' || unit == '>') {
        StringAppendF(dest, "\\u%04X", unit);
      } else {
        dest->push_back(static_cast<char>(unit));
      }
  }
}

// One walk serves both unit widths; `unit_value` widens a unit to an unsigned number before it is
// compared.
template <typename Units, typename UnitValue>
void AppendEscapedUnits(const Units& text, bool put_in_quotes, std::string* dest,
                        UnitValue unit_value) {
  if (put_in_quotes) dest->push_back('"');
  for (const auto unit : text) AppendEscapedUnit(unit_value(unit), dest);
  if (put_in_quotes) dest->push_back('"');
}

}  // namespace

void AppendEscapedJsonString(const std::string& text, bool put_in_quotes, std::string* dest) {
  AppendEscapedUnits(text, put_in_quotes, dest,
                     [](char unit) { return static_cast<uint32_t>(static_cast<uint8_t>(unit)); });
}

void AppendEscapedJsonString(const string16& text, bool put_in_quotes, std::string* dest) {
  AppendEscapedUnits(text, put_in_quotes, dest,
                     [](char16 unit) { return static_cast<uint32_t>(unit); });
}

void AppendEscapedJsonString(const std::wstring& text, bool put_in_quotes, std::string* dest) {
  AppendEscapedJsonString(WideToUTF16(text), put_in_quotes, dest);
}

// The returning forms always add quotes, so empty text gives a pair of quotes.
std::string GetEscapedJsonString(const std::string& text) {
  std::string escaped;
  AppendEscapedJsonString(text, true, &escaped);
  return escaped;
}

std::string GetEscapedJsonString(const string16& text) {
  std::string escaped;
  AppendEscapedJsonString(text, true, &escaped);
  return escaped;
}

std::string GetEscapedJsonString(const std::wstring& text) {
  std::string escaped;
  AppendEscapedJsonString(text, true, &escaped);
  return escaped;
}

}  // namespace cr_base
