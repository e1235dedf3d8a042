// Reading and writing one Unicode code point in UTF-8, UTF-16 and wide (UTF-32) text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/strings/string16.h"

namespace cr_base {

inline bool IsValidCodepoint(uint32_t code_point) {
  return code_point < 0xD800u || (code_point >= 0xE000u && code_point <= 0x10FFFFu);
}

// A valid code point that is not a non-character (U+FDD0..U+FDEF, U+xxFFFE, U+xxFFFF).
inline bool IsValidCharacter(uint32_t code_point) {
  return code_point < 0xD800u || (code_point >= 0xE000u && code_point < 0xFDD0u) ||
         (code_point > 0xFDEFu && code_point <= 0x10FFFFu && (code_point & 0xFFFEu) != 0xFFFEu);
}

// Each reader decodes the code point at *char_index and leaves *char_index on the last unit it
// consumed; the result is whether that is a valid code point (ill-formed UTF-8 reads as -1).
bool ReadUnicodeCharacter(const char* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point_out);
bool ReadUnicodeCharacter(const char16* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point);
bool ReadUnicodeCharacter(const wchar_t* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point);

// Each writer appends the code point and returns the number of units written.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output);
size_t WriteUnicodeCharacter(uint32_t code_point, string16* output);
size_t WriteUnicodeCharacter(uint32_t code_point, std::wstring* output);

}  // namespace cr_base
