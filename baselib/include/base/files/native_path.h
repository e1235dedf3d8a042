// The conversions between a FilePath and the byte path that the system calls take.
#pragma once

#include <string>

#include "base/files/file_path.h"

namespace cr_base {

// UTF-8 with every '\' written as '/', since both separate components.
std::string ToNativePath(const FilePath& path);
FilePath FromNativePath(const std::string& native);

}  // namespace cr_base
