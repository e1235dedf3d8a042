// FilePath to and from the system's byte paths.
#include "base/files/native_path.h"

namespace cr_base {

std::string ToNativePath(const FilePath& path) {
  return path.NormalizePathSeparators().AsUTF8Unsafe();
}

FilePath FromNativePath(const std::string& native) { return FilePath::FromUTF8Unsafe(native); }

}  // namespace cr_base
