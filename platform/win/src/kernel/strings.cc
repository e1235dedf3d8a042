// The kernel's wide-string helpers; null texts count as empty, as on Windows.
#include <cwchar>

#include "win/kernel.h"

namespace {

// Names and keys fold ASCII letters only on this platform.
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

int CompareWide(LPCWSTR a, LPCWSTR b, bool fold) {
  if (a == nullptr) a = L"";
  if (b == nullptr) b = L"";
  for (;; ++a, ++b) {
    wchar_t ca = fold ? FoldAscii(*a) : *a;
    wchar_t cb = fold ? FoldAscii(*b) : *b;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace

int lstrlenW(LPCWSTR text) { return text == nullptr ? 0 : static_cast<int>(std::wcslen(text)); }

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareWide(a, b, false); }

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareWide(a, b, true); }

LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int max_length) {
  if (destination == nullptr || max_length <= 0) return destination;
  int i = 0;
  for (; source != nullptr && i < max_length - 1 && source[i] != 0; ++i) {
    destination[i] = source[i];
  }
  destination[i] = 0;
  return destination;
}
