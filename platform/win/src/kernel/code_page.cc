// Conversions between UTF-8 (also the ANSI code page here) and wide text (code points).
#include <cstring>
#include <string>

#include "win/kernel.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsKnownCodePage(UINT code_page) { return code_page == CP_ACP || code_page == CP_UTF8; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one code point at `text[*pos]`, advancing past it. An ill-formed sequence advances
// past its maximal valid prefix (at least one byte) and yields kReplacement, as Windows does.
char32_t DecodeUtf8(const unsigned char* text, size_t length, size_t* pos, bool* valid) {
  unsigned char lead = text[*pos];
  *valid = true;
  if (lead < 0x80) {
    ++*pos;
    return lead;
  }
  int trail = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;  // Allowed range of the first trail byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // No surrogates.
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // Nothing above U+10FFFF.
  } else {
    ++*pos;
    *valid = false;
    return kReplacement;
  }
  size_t next = *pos + 1;
  for (int i = 0; i < trail; ++i, ++next) {
    bool in_range = next < length && IsContinuation(text[next]) &&
                    (i > 0 || (text[next] >= low && text[next] <= high));
    if (!in_range) {
      *pos = next;
      *valid = false;
      return kReplacement;
    }
    code = (code << 6) | (text[next] & 0x3F);
  }
  *pos = next;
  return code;
}

// Appends the UTF-8 form of `code` to `out`.
void EncodeUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Checks the arguments shared by both directions; returns the input length to convert, or -1
// after setting the error.
// The terminator is looked for only when the caller gave no length: input with a length need
// not be terminated.
template <typename Char>
long long InputLength(const Char* input, int length, int output_length) {
  if (input == nullptr || length == 0 || length < -1 || output_length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return length == -1 ? static_cast<long long>(std::char_traits<Char>::length(input)) + 1 : length;
}

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_length,
                        LPWSTR wide, int wide_length) {
  if (!IsKnownCodePage(code_page)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (code_page == CP_UTF8 && (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  long long length = InputLength(multi_byte, multi_byte_length, wide_length);
  if (length < 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(multi_byte);
  size_t pos = 0;
  long long written = 0;
  while (pos < static_cast<size_t>(length)) {
    bool valid = true;
    char32_t code = DecodeUtf8(bytes, length, &pos, &valid);
    if (!valid && (flags & MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    if (wide_length != 0) {
      if (written == wide_length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      wide[written] = static_cast<wchar_t>(code);
    }
    ++written;
  }
  return static_cast<int>(written);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length,
                        LPSTR multi_byte, int multi_byte_length, LPCSTR default_char,
                        LPBOOL used_default_char) {
  if (!IsKnownCodePage(code_page) ||
      (code_page == CP_UTF8 && (default_char != nullptr || used_default_char != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (code_page == CP_UTF8 && (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  long long length = InputLength(wide, wide_length, multi_byte_length);
  if (length < 0) return 0;
  // Every code point has a UTF-8 form, so the ANSI default character is never used.
  if (used_default_char != nullptr) *used_default_char = FALSE;
  std::string out;
  for (long long i = 0; i < length; ++i) {
    char32_t code = static_cast<char32_t>(wide[i]);
    // A UTF-16 surrogate pair that reached a wide string still names one code point.
    if (IsHighSurrogate(code) && i + 1 < length &&
        IsLowSurrogate(static_cast<char32_t>(wide[i + 1]))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(wide[i + 1]) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code) || code > 0x10FFFF) {
      if (flags & WC_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      code = kReplacement;
    }
    EncodeUtf8(code, &out);
    if (out.size() > 0x7FFFFFFF) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
  }
  if (multi_byte_length != 0) {
    if (out.size() > static_cast<size_t>(multi_byte_length)) {
      std::memcpy(multi_byte, out.data(), multi_byte_length);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(multi_byte, out.data(), out.size());
  }
  return static_cast<int>(out.size());
}
