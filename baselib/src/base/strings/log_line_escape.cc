// Escaping of logged texts, one line per message.
#include "base/strings/log_line_escape.h"

#include <cstdint>
#include <cstdio>

#include "base/strings/utf_string_conversion_utils.h"

namespace cr_base {
namespace {

// Turns a text into a form that stays on one log line. EscapeForLogLine walks the bytes: printable
// ASCII is copied at once, other bytes are decoded as UTF-8, and a byte that does not decode is
// written as a hex escape. A decoded character is tested here for controls, line separators and
// bidirectional formatting marks; those go through AppendEscaped, and the rest keep their original
// bytes.
bool BreaksOrDisguisesLine(uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f) ||
         (code_point >= 0x202a && code_point <= 0x202e) ||
         (code_point >= 0x2066 && code_point <= 0x2069) || code_point == 0x2028 ||
         code_point == 0x2029;
}

void AppendEscaped(uint32_t code_point, std::string* out) {
  switch (code_point) {
    case '\r':
      *out += "\\r";
      return;
    case '\n':
      *out += "\\n";
      return;
    case '\t':
      *out += "\\t";
      return;
    default:
      break;
  }
  char escape[16];
  if (code_point < 0x80) {
    snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned>(code_point));
  } else {
    snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(code_point));
  }
  *out += escape;
}

}  // namespace

std::string EscapeForLogLine(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      escaped.push_back(text[i++]);
      continue;
    }
    // A successful read leaves `last` on the character's final byte: a two-byte character at 4
    // gives 5, so two bytes are copied and reading resumes at 6.
    size_t last = i;
    uint32_t code_point = 0;
    if (!ReadUnicodeCharacter(text.data(), text.size(), &last, &code_point)) {
      // One byte of ill-formed UTF-8; what follows it is read afresh.
      char escape[16];
      snprintf(escape, sizeof(escape), "\\x%02x", byte);
      escaped += escape;
      ++i;
      continue;
    }
    if (BreaksOrDisguisesLine(code_point)) {
      AppendEscaped(code_point, &escaped);
    } else {
      escaped.append(text.data() + i, last + 1 - i);
    }
    i = last + 1;
  }
  return escaped;
}

}  // namespace cr_base
