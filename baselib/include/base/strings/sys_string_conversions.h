// Conversions through the system's code-page converter (the "ANSI" code page is UTF-8 here).
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/string_piece.h"

namespace cr_base {

// Code pages as Windows numbers them; 0 is the active "ANSI" code page.
constexpr uint32_t kCodePageAnsi = 0;
constexpr uint32_t kCodePageUTF8 = 65001;

// Each returns an empty string when the source is empty or the converter fails.
std::string SysWideToUTF8(const std::wstring& wide);
std::wstring SysUTF8ToWide(const StringPiece& utf8);
std::string SysWideToNativeMB(const std::wstring& wide);
std::wstring SysNativeMBToWide(const StringPiece& native_mb);
std::string SysWideToMultiByte(const std::wstring& wide, uint32_t code_page);
std::wstring SysMultiByteToWide(const StringPiece& mb, uint32_t code_page);

}  // namespace cr_base
