// Conversions between the framework's wide text and the byte texts of files and archives.
#pragma once

#include <windows.h>

#include <string>

namespace uifw {

// Wide text to the bytes of a code page (CP_ACP or CP_UTF8); empty for null or empty text.
std::string WideToMultiByte(UINT code_page, LPCTSTR text);
// Bytes of a code page to wide text; invalid sequences become U+FFFD.
std::wstring MultiByteToWide(UINT code_page, const char* bytes, size_t size);

}  // namespace uifw
