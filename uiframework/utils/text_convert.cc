// Conversions between the framework's wide text and the byte texts of files and archives.
#include "uiframework/utils/text_convert.h"

#include <climits>
#include <cwchar>

namespace uifw {

// Converts by calling the Windows function twice, first for the size and then to fill a string of
// that size. Passing explicit lengths keeps the terminator out of the result. Unusable input and a
// failed size query both give an empty string.
std::string WideToMultiByte(UINT code_page, LPCTSTR text) {
  if (text == nullptr) return std::string();
  size_t length = std::wcslen(text);
  // Leaves room for four bytes a character within int.
  if (length == 0 || length > INT_MAX / 4) return std::string();
  int wide_length = static_cast<int>(length);
  int size = WideCharToMultiByte(code_page, 0, text, wide_length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(code_page, 0, text, wide_length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::wstring MultiByteToWide(UINT code_page, const char* bytes, size_t size) {
  // The size must fit the int that the API takes.
  if (bytes == nullptr || size == 0 || size > INT_MAX) return std::wstring();
  int byte_length = static_cast<int>(size);
  int length = MultiByteToWideChar(code_page, 0, bytes, byte_length, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, bytes, byte_length, text.data(), length);
  return text;
}

}  // namespace uifw
