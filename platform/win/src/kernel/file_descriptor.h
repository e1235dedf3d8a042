// The descriptor behind a file handle, for the kernel's other users of files.
#pragma once

#include "win/types.h"

namespace win_stand_in {

// -1, with ERROR_INVALID_HANDLE, when `file` is not a file handle. The handle keeps ownership.
int FileDescriptorOf(HANDLE file);

}  // namespace win_stand_in
