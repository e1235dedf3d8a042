// The client's paths use '\' as Windows does; these turn them into paths of this system.
#pragma once

#include <string>

// Every '\' becomes '/'.
std::string NativePath(const std::string& path);
// UTF-8 of the wide path, with every '\' turned into '/'.
std::string NativePathFromWide(const std::wstring& path);
