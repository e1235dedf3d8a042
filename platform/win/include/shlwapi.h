// Shell lightweight utilities: path tests.
#pragma once

#include "win/registry.h"
#include "win/types.h"

// Follows the resource path rules of CreateFileW; true for files and folders.
BOOL PathFileExistsW(LPCWSTR path);

// Removes a registry key with everything below it.
LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR sub_key);
