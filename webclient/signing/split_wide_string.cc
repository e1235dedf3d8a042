// SplitWideString.
#include "webclient/signing/split_wide_string.h"

// Each search starts just past the last delimiter, and the rest is added after the loop: "a,,b"
// split at a comma gives "a", "" and "b".
std::vector<std::wstring> SplitWideString(const std::wstring& text, wchar_t delimiter) {
  const std::wstring whole(text.c_str());
  std::vector<std::wstring> pieces;
  if (whole.empty()) return pieces;
  size_t start = 0;
  for (size_t at = whole.find(delimiter); at != std::wstring::npos;
       at = whole.find(delimiter, start)) {
    pieces.push_back(whole.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(whole.substr(start));
  return pieces;
}
