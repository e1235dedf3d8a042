// Conversions between UTF-8, UTF-16 and wide text, and whole-string validity checks.
#include "base/strings/utf_string_conversions.h"

#include <cstdint>

#include "base/strings/utf_string_conversion_utils.h"

namespace cr_base {

namespace {

// Stands in the output for each piece of input that cannot be decoded.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Sizes the output for the usual case: ASCII text keeps its length, other text grows in UTF-8.
template <typename SRC_CHAR>
void PrepareForUTF8Output(const SRC_CHAR* src, size_t src_len, std::string* output) {
  // Conversions replace the old content of `output`; they do not append to it.
  output->clear();
  if (src_len == 0) return;
  // Only the first character is looked at. A wrong guess costs memory or a reallocation, never
  // correctness.
  if (static_cast<uint32_t>(src[0]) < 0x80) {
    output->reserve(src_len);
  } else {
    output->reserve(src_len * 3);
  }
}

template <typename STRING>
void PrepareForUTF16Or32Output(const char* src, size_t src_len, STRING* output) {
  output->clear();
  if (src_len == 0) return;
  if (static_cast<unsigned char>(src[0]) < 0x80) {
    output->reserve(src_len);
  } else {
    // Two-byte sequences give one output unit each. Text with more ASCII after the first character
    // simply makes the string grow.
    output->reserve(src_len / 2);
  }
}

// Does the work of all the Unicode conversions, with the overloads for the source and target types
// chosen at compile time. Bad input does not stop it: the output is always complete, and false
// only says that something was replaced.
template <typename SRC_CHAR, typename DEST_STRING>
bool ConvertUnicode(const SRC_CHAR* src, size_t src_len, DEST_STRING* output) {
  bool success = true;
  // The reader leaves `i` on the last unit it used, so the increment reaches the next character.
  for (size_t i = 0; i < src_len; ++i) {
    uint32_t code_point;
    if (ReadUnicodeCharacter(src, src_len, &i, &code_point)) {
      WriteUnicodeCharacter(code_point, output);
    } else {
      // The bytes 61 FF 62 become "a", U+FFFD, "b", and the result is false.
      WriteUnicodeCharacter(kReplacementCharacter, output);
      success = false;
    }
  }
  return success;
}

template <typename DEST_STRING>
bool UTF8ToUnicode(const char* src, size_t src_len, DEST_STRING* output) {
  PrepareForUTF16Or32Output(src, src_len, output);
  return ConvertUnicode(src, src_len, output);
}

template <typename SRC_CHAR>
bool UnicodeToUTF8(const SRC_CHAR* src, size_t src_len, std::string* output) {
  PrepareForUTF8Output(src, src_len, output);
  return ConvertUnicode(src, src_len, output);
}

// Keeps just the low byte of each unit, so it is exact only up to 0xFF: 0x141 would come out as
// 0x41. WideToLatin1 checks the range beforehand; the ASCII functions rely on their callers.
template <typename DEST_STRING, typename SRC_STRING>
DEST_STRING Narrow(const SRC_STRING& src) {
  return DEST_STRING(src.begin(), src.end());
}

template <typename DEST_STRING>
DEST_STRING WidenSigned(const StringPiece& ascii) {
  DEST_STRING result;
  result.reserve(ascii.size());
  for (char c : ascii) {
    // The sign is extended, so a byte outside ASCII does not turn into its Latin-1 character: 0xE9
    // becomes 0xFFE9 in UTF-16.
    result.push_back(static_cast<typename DEST_STRING::value_type>(static_cast<int8_t>(c)));
  }
  return result;
}

template <typename STRING>
bool IsUnitsASCII(const STRING& str) {
  for (auto unit : str) {
    // The cast turns a negative char into a large number, so bytes from 0x80 up fail whether char
    // is signed or not. An empty string passes.
    if (static_cast<uint32_t>(unit) > 0x7F) return false;
  }
  return true;
}

}  // namespace

bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output) {
  return UnicodeToUTF8(src, src_len, output);
}

// Drops the success flag, so a caller that must know about replaced characters needs the overload
// with an output parameter.
std::string WideToUTF8(const std::wstring& wide) {
  std::string result;
  WideToUTF8(wide.data(), wide.size(), &result);
  return result;
}

bool UTF8ToWide(const char* src, size_t src_len, std::wstring* output) {
  return UTF8ToUnicode(src, src_len, output);
}

std::wstring UTF8ToWide(const StringPiece& utf8) {
  std::wstring result;
  UTF8ToWide(utf8.data(), utf8.size(), &result);
  return result;
}

bool WideToUTF16(const wchar_t* src, size_t src_len, string16* output) {
  output->clear();
  // One unit per character is the minimum; characters above 0xFFFF take two.
  output->reserve(src_len);
  return ConvertUnicode(src, src_len, output);
}

string16 WideToUTF16(const std::wstring& wide) {
  string16 result;
  WideToUTF16(wide.data(), wide.size(), &result);
  return result;
}

bool UTF16ToWide(const char16* src, size_t src_len, std::wstring* output) {
  output->clear();
  // Enough for every input, since a surrogate pair shrinks to one wide character.
  output->reserve(src_len);
  return ConvertUnicode(src, src_len, output);
}

std::wstring UTF16ToWide(const string16& utf16) {
  std::wstring result;
  UTF16ToWide(utf16.data(), utf16.size(), &result);
  return result;
}

bool UTF8ToUTF16(const char* src, size_t src_len, string16* output) {
  return UTF8ToUnicode(src, src_len, output);
}

string16 UTF8ToUTF16(const StringPiece& utf8) {
  string16 result;
  UTF8ToUTF16(utf8.data(), utf8.size(), &result);
  return result;
}

bool UTF16ToUTF8(const char16* src, size_t src_len, std::string* output) {
  return UnicodeToUTF8(src, src_len, output);
}

std::string UTF16ToUTF8(const string16& utf16) {
  std::string result;
  UTF16ToUTF8(utf16.data(), utf16.size(), &result);
  return result;
}

std::wstring ASCIIToWide(const StringPiece& ascii) { return WidenSigned<std::wstring>(ascii); }

string16 ASCIIToUTF16(const StringPiece& ascii) { return WidenSigned<string16>(ascii); }

std::string WideToASCII(const std::wstring& wide) { return Narrow<std::string>(wide); }

std::string UTF16ToASCII(const string16& utf16) { return Narrow<std::string>(utf16); }

// Checks the whole string before storing anything, so a failure leaves `latin1` empty rather than
// half filled.
bool WideToLatin1(const std::wstring& wide, std::string* latin1) {
  latin1->clear();
  for (wchar_t c : wide) {
    if (static_cast<uint32_t>(c) > 0xFF) return false;
  }
  *latin1 = Narrow<std::string>(wide);
  return true;
}

bool IsStringUTF8(const std::string& str) {
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    // The result can be ignored because this overload sets code_point even for ill-formed input,
    // and the next line judges that value.
    ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point);
    if (!IsValidCharacter(code_point)) return false;
  }
  return true;
}

bool IsStringASCII(const std::wstring& str) { return IsUnitsASCII(str); }

bool IsStringASCII(const string16& str) { return IsUnitsASCII(str); }

bool IsStringASCII(const StringPiece& str) { return IsUnitsASCII(str); }

void TruncateUTF8ToByteSize(const std::string& input, const size_t byte_size, std::string* output) {
  // An input of exactly byte_size bytes still takes the path below, which drops an incomplete
  // character at its end.
  if (byte_size > input.size()) {
    *output = input;
    return;
  }
  // Walk back from the limit to the last byte that completes a valid character.
  for (size_t start = byte_size; start > 0; --start) {
    size_t char_index = start - 1;
    uint32_t code_point;
    // Passing byte_size as the length makes a character that crosses the limit ill-formed. With 61
    // E2 82 AC and a limit of 3, the reads at 82 and E2 fail and "a" remains. On success
    // char_index is on the character's last byte, hence the + 1 in the cut.
    if (ReadUnicodeCharacter(input.data(), byte_size, &char_index, &code_point) &&
        IsValidCharacter(code_point)) {
      *output = input.substr(0, char_index + 1);
      return;
    }
  }
  // No valid character fits within the limit, which includes a limit of zero.
  output->clear();
}

}  // namespace cr_base
