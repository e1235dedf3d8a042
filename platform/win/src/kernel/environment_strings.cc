// Expanding %NAME% references in text from the process environment.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "win/environment.h"
#include "win/kernel.h"

extern char** environ;

namespace {

std::string Narrow(const std::wstring& wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), narrow.data(),
                        size, nullptr, nullptr);
  }
  return narrow;
}

std::wstring Widen(const char* narrow) {
  int size = MultiByteToWideChar(CP_UTF8, 0, narrow, -1, nullptr, 0);
  if (size <= 1) return std::wstring();
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, narrow, -1, wide.data(), size);
  wide.pop_back();
  return wide;
}

// The value of the variable `name`: the exact name first, then any name equal to it without
// regard to ASCII case, as the names of Windows compare. Null when there is none.
const char* FindVariable(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return value;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr || static_cast<size_t>(equals - *entry) != name.size()) continue;
    if (strncasecmp(*entry, name.c_str(), name.size()) == 0) return equals + 1;
  }
  return nullptr;
}

}  // namespace

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size) {
  if (source == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring expanded;
  for (const wchar_t* c = source; *c != 0;) {
    const wchar_t* close = *c == L'%' ? std::wcschr(c + 1, L'%') : nullptr;
    if (close == nullptr || close == c + 1) {
      expanded.push_back(*c++);
      continue;
    }
    const char* value = FindVariable(Narrow(std::wstring(c + 1, close)));
    if (value == nullptr) {
      // Left as written; the closing % may open the next reference.
      expanded.append(c, close);
      c = close;
      continue;
    }
    expanded += Widen(value);
    c = close + 1;
  }
  const DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  if (destination != nullptr && needed <= size) {
    std::wmemcpy(destination, expanded.c_str(), needed);
  }
  return needed;
}
