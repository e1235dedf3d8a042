// Conversion of the client's Windows-style paths.
#include "webclient/files/native_path.h"

#include <algorithm>

#include "base/strings/sys_string_conversions.h"

// Swaps separators byte by byte after the conversion to UTF-8, in which a backslash byte never
// occurs inside a multi-byte character.
std::string NativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string NativePathFromWide(const std::wstring& path) {
  return NativePath(cr_base::SysWideToUTF8(path));
}
