// Resource paths: '\' separates, and a missing path falls back to a case-insensitive match.
#pragma once

#include <string>

#include "win/types.h"

namespace win_stand_in {

// The file system path for `path`: '\' becomes '/'; when the path does not exist as written,
// each component that does not exist is matched against its folder's entries without regard to
// ASCII case (the first match in byte order wins). Components that match nothing stay as given.
std::string ResolveResourcePath(LPCWSTR path);

}  // namespace win_stand_in
