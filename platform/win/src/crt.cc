// The C runtime extensions of the Windows compilers that the UI code calls (ASCII case rules).
#include "win/crt.h"

#include <cstdlib>
#include <cwchar>
#include <limits>

namespace {

template <typename Char>
Char FoldAscii(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

// Compares at most `count` characters, folding ASCII letters; other characters compare by value.
template <typename Char>
int CompareFolded(const Char* a, const Char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    auto ca = static_cast<unsigned long>(FoldAscii(a[i]));
    auto cb = static_cast<unsigned long>(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
  return CompareFolded(a, b, std::numeric_limits<size_t>::max());
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
  return CompareFolded(a, b, count);
}

int _stricmp(const char* a, const char* b) {
  return CompareFolded(reinterpret_cast<const unsigned char*>(a),
                       reinterpret_cast<const unsigned char*>(b),
                       std::numeric_limits<size_t>::max());
}

int _strnicmp(const char* a, const char* b, size_t count) {
  return CompareFolded(reinterpret_cast<const unsigned char*>(a),
                       reinterpret_cast<const unsigned char*>(b), count);
}

wchar_t* _wcslwr(wchar_t* text) {
  for (wchar_t* p = text; *p; ++p) *p = FoldAscii(*p);
  return text;
}

wchar_t* _wcsupr(wchar_t* text) {
  for (wchar_t* p = text; *p; ++p) {
    if (*p >= L'a' && *p <= L'z') *p = static_cast<wchar_t>(*p - L'a' + L'A');
  }
  return text;
}

// Saturates like the Windows runtime instead of the undefined overflow of atoi.
int _wtoi(const wchar_t* text) {
  long long value = std::wcstoll(text, nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

double _wtof(const wchar_t* text) { return std::wcstod(text, nullptr); }
