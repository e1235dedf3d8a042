// Reading lists of decimal integers ("1200,800", "0,0,16,16") out of attribute values.
#include "uiframework/utils/int_list.h"

#include <climits>
#include <cwchar>

namespace uifw {

// Parses decimal numbers separated by single characters, filling exactly `count` values.
void ReadIntList(LPCTSTR text, int* values, int count) {
  if (text == nullptr) text = L"";
  for (int i = 0; i < count; ++i) {
    wchar_t* end = nullptr;
    long long value = std::wcstoll(text, &end, 10);
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    values[i] = static_cast<int>(value);
    text = end;
    // With no digits, wcstoll leaves `end` where it started, so "10,,5" reads 10, 0, 5. At the
    // terminator the text stays put and later values read 0.
    if (*text != L'\0') ++text;
  }
}

RECT ReadRect(LPCTSTR text) {
  int v[4];
  ReadIntList(text, v, 4);
  return RECT{v[0], v[1], v[2], v[3]};
}

SIZE ReadSize(LPCTSTR text) {
  int v[2];
  ReadIntList(text, v, 2);
  return SIZE{v[0], v[1]};
}

}  // namespace uifw
