// Reading the bytes of an image or font file: module resources, the resource folder or zip, paths.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace uifw {

// Files above this size are refused rather than read into memory.
constexpr uint64_t kMaxResourceBytes = uint64_t{256} << 20;

// The file under the resource folder or in the resource zip; empty when it is missing, empty,
// too large or read short. A name from markup never reaches a file outside the folder.
std::vector<BYTE> ReadResourceOrPath(LPCTSTR name);
// A copy of the module resource (name or MAKEINTRESOURCE id) of `type`; false when it is missing.
bool ReadModuleResource(HINSTANCE instance, LPCTSTR name, LPCTSTR type, std::vector<BYTE>* bytes);

}  // namespace uifw
