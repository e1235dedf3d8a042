// Readers of markup attribute values: booleans, decimals and lists of numbers.
#include "uiframework/control/attribute_value.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "uiframework/utils/ui_string.h"

namespace uifw {

namespace {

// Reads one leading decimal integer at `p`; returns where reading stopped (`p` without digits).
LPCTSTR ReadInt(LPCTSTR p, int* out) {
  *out = 0;
  LPCTSTR start = p;
  while (*p != L'\0' && std::iswspace(static_cast<wint_t>(*p))) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = (*p++ == L'-');
  if (*p < L'0' || *p > L'9') return start;
  long long value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - L'0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *out = static_cast<int>(value);
  return p;
}

// Skips the one separator character after a number, staying on the terminator.
LPCTSTR SkipSeparator(LPCTSTR p) { return *p != L'\0' ? p + 1 : p; }

}  // namespace

bool ParseBoolValue(LPCTSTR value) {
  return value != nullptr && CompareNoCaseAscii(value, L"true") == 0;
}

int ParseIntValue(LPCTSTR value) {
  int result = 0;
  if (value != nullptr) ReadInt(value, &result);
  return result;
}

void ParseIntList(LPCTSTR value, int* out, int count) {
  LPCTSTR p = value != nullptr ? value : L"";
  for (int i = 0; i < count; ++i) p = SkipSeparator(ReadInt(p, &out[i]));
}

void ParseDoubleList(LPCTSTR value, double* out, int count) {
  LPCTSTR p = value != nullptr ? value : L"";
  for (int i = 0; i < count; ++i) {
    wchar_t* end = nullptr;
    const double number = std::wcstod(p, &end);
    out[i] = std::isfinite(number) ? number : 0.0;
    p = SkipSeparator(end);
  }
}

RECT ParseRectValue(LPCTSTR value) {
  int v[4];
  ParseIntList(value, v, 4);
  return RECT{v[0], v[1], v[2], v[3]};
}

SIZE ParseSizeValue(LPCTSTR value) {
  int v[2];
  ParseIntList(value, v, 2);
  return SIZE{v[0], v[1]};
}

}  // namespace uifw
