// printf-style formatting into 8-bit and wide strings of any length.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace cr_base {

std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring StringPrintf(const wchar_t* format, ...);
std::string StringPrintV(const char* format, va_list ap) __attribute__((format(printf, 1, 0)));

// Empties `dst`, formats into it and returns it.
const std::string& SStringPrintf(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
const std::wstring& SStringPrintf(std::wstring* dst, const wchar_t* format, ...);

// On a format error, or a result above 32 Mi characters, `dst` is left as it was.
void StringAppendF(std::string* dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
void StringAppendF(std::wstring* dst, const wchar_t* format, ...);
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));
void StringAppendV(std::wstring* dst, const wchar_t* format, va_list ap);

// Bounded formatting with positional arguments. On truncation the buffer is emptied; the 8-bit
// form then returns the full length, the wide form -1 (the C library cannot tell the length).
int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));
int vswprintf(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments);
int snprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// False for conversions whose meaning differs between platforms ("%s", "%c", "%S", ...);
// portable wide formats use "%ls" and "%lc".
bool IsWprintfFormatPortable(const wchar_t* format);

}  // namespace cr_base
