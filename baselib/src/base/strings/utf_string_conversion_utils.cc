// Reading and writing one Unicode code point in UTF-8, UTF-16 and wide text.
#include "base/strings/utf_string_conversion_utils.h"

namespace cr_base {

namespace {

// Lies above 0x10FFFF, so it cannot be mistaken for a decoded character.
constexpr uint32_t kIllFormed = 0xFFFFFFFFu;

// Continuation bytes have the form 10xxxxxx.
bool IsTrailByte(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

// Consumes at most `limit` continuation bytes starting at `next`; returns the index after them.
size_t SkipTrailBytes(const char* src, size_t src_len, size_t next, size_t limit) {
  for (size_t taken = 0; taken < limit && next < src_len && IsTrailByte(src[next]); ++taken) {
    ++next;
  }
  return next;
}

}  // namespace

// Needs *char_index below src_len. On return it stands on the last byte consumed, not after it, so
// a caller's loop can simply increment it. An ill-formed sequence is consumed together with its
// continuation bytes and counts as one failure.
bool ReadUnicodeCharacter(const char* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point_out) {
  size_t i = *char_index;
  uint8_t lead = static_cast<uint8_t>(src[i]);
  uint32_t code_point;
  if (lead < 0x80) {
    code_point = lead;
  } else if (lead < 0xC0 || lead >= 0xFE) {
    // A stray continuation byte, or 0xFE or 0xFF, is consumed alone.
    code_point = kIllFormed;
  } else {
    // The number of continuation bytes the lead announces. Counts of 4 and 5 are outside today's
    // UTF-8, but knowing them lets the whole sequence be skipped as one.
    size_t count = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
    // Keeps the payload bits of the lead: 0xE2 with two continuation bytes leaves 2, and E2 82 AC
    // then builds up to 0x20AC.
    code_point = lead & ((1u << (6 - count)) - 1);
    size_t next = i + 1;
    if (src_len - next < count) {
      // Cut short by the end of the text: every continuation byte that is there belongs to it.
      next = SkipTrailBytes(src, src_len, next, src_len);
      code_point = kIllFormed;
    } else {
      // The first continuation byte already shows whether four bytes exceed 0x10FFFF: F4 90 gives
      // 0x110 and is refused, F4 8F gives 0x10F and passes.
      bool ill_formed =
          count >= 4 || (count == 3 && ((code_point << 6) | (src[next] & 0x3F)) > 0x10F);
      for (size_t k = 0; !ill_formed && k < count; ++k) {
        if (!IsTrailByte(src[next + k])) {
          ill_formed = true;
        } else {
          code_point = (code_point << 6) | (src[next + k] & 0x3F);
        }
      }
      // Indexed by `count`: a smaller value was written with more bytes than it needs, as C0 80
      // for zero. The index stays in range because higher counts are already ill-formed.
      static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
      if (!ill_formed &&
          (code_point < kMinimum[count] || (code_point >= 0xD800 && code_point <= 0xDFFF))) {
        ill_formed = true;
      }
      if (ill_formed) {
        // Skips only real continuation bytes. In E2 28 A1 just E2 is consumed, and 28 is read next
        // as a character of its own.
        next = SkipTrailBytes(src, src_len, next, count);
        code_point = kIllFormed;
      } else {
        next += count;
      }
    }
    i = next - 1;
  }
  *char_index = i;
  *code_point_out = code_point;
  return IsValidCodepoint(code_point);
}

// An unpaired surrogate consumes one unit and leaves *code_point unset, so callers must look at
// the result first.
bool ReadUnicodeCharacter(const char16* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point) {
  uint32_t unit = src[*char_index];
  if (unit < 0xD800 || unit > 0xDFFF) {
    *code_point = unit;
    return true;
  }
  if (unit >= 0xDC00 || *char_index + 1 >= src_len || src[*char_index + 1] < 0xDC00 ||
      src[*char_index + 1] > 0xDFFF) {
    return false;
  }
  // Moves on to the low surrogate, which completes the pair: D83D DE00 gives 0xF400 + 0x200 +
  // 0x10000 = 0x1F600.
  ++*char_index;
  *code_point = (unit - 0xD800) * 0x400 + (src[*char_index] - 0xDC00) + 0x10000;
  return IsValidCodepoint(*code_point);
}

// Each wide unit is taken as a whole code point, so the index never moves and the length is not
// needed.
bool ReadUnicodeCharacter(const wchar_t* src, size_t, size_t* char_index, uint32_t* code_point) {
  *code_point = static_cast<uint32_t>(src[*char_index]);
  return IsValidCodepoint(*code_point);
}

// Does not check the code point; callers pass valid ones. Returns the number of bytes appended.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output) {
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
    return 1;
  }
  if (code_point < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 2;
  }
  if (code_point <= 0xFFFF) {
    output->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 3;
  }
  output->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  return 4;
}

size_t WriteUnicodeCharacter(uint32_t code_point, string16* output) {
  if (code_point <= 0xFFFF) {
    output->push_back(static_cast<char16>(code_point));
    return 1;
  }
  // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset after the shift: 0x1F600 gives
  // 0x7D + 0xD7C0 = 0xD83D, followed by 0xDE00.
  output->push_back(static_cast<char16>((code_point >> 10) + 0xD7C0));
  output->push_back(static_cast<char16>((code_point & 0x3FF) | 0xDC00));
  return 2;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::wstring* output) {
  output->push_back(static_cast<wchar_t>(code_point));
  return 1;
}

}  // namespace cr_base
