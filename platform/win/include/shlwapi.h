// Shell lightweight utilities: path tests.
#pragma once

#include "win/types.h"

// Follows the resource path rules of CreateFileW; true for files and folders.
BOOL PathFileExistsW(LPCWSTR path);
