// Environment strings of the process.
#pragma once

#include "win/types.h"

// Replaces each %NAME% with that variable's value (names match without regard to ASCII case);
// unknown names stay as written. Returns the units needed, terminator included; when that is
// more than `size`, the buffer is left unspecified.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);
