// Lossless conversions between UTF-8, UTF-16 and wide text, ASCII and Latin-1 narrowing and
// widening, and whole-string validity checks.
#pragma once

#include <cstddef>
#include <string>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace cr_base {

// The pointer forms clear the output first and return false when any input unit or sequence was
// ill-formed; each such unit or sequence becomes one U+FFFD and the conversion goes on.
bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output);
std::string WideToUTF8(const std::wstring& wide);
bool UTF8ToWide(const char* src, size_t src_len, std::wstring* output);
std::wstring UTF8ToWide(const StringPiece& utf8);

bool WideToUTF16(const wchar_t* src, size_t src_len, string16* output);
string16 WideToUTF16(const std::wstring& wide);
bool UTF16ToWide(const char16* src, size_t src_len, std::wstring* output);
std::wstring UTF16ToWide(const string16& utf16);

bool UTF8ToUTF16(const char* src, size_t src_len, string16* output);
string16 UTF8ToUTF16(const StringPiece& utf8);
bool UTF16ToUTF8(const char16* src, size_t src_len, std::string* output);
std::string UTF16ToUTF8(const string16& utf16);

// Each byte is widened as a signed 8-bit value. Precondition: every byte is below 0x80.
std::wstring ASCIIToWide(const StringPiece& ascii);
string16 ASCIIToUTF16(const StringPiece& ascii);

// Keeps the low byte of each unit. Precondition: every unit is at most 0x7F.
std::string WideToASCII(const std::wstring& wide);
std::string UTF16ToASCII(const string16& utf16);

// Fails, leaving `latin1` empty, when any character is above U+00FF.
bool WideToLatin1(const std::wstring& wide, std::string* latin1);

// Well-formed UTF-8 whose every code point is a valid character; NUL bytes are allowed.
bool IsStringUTF8(const std::string& str);
bool IsStringASCII(const std::wstring& str);
bool IsStringASCII(const string16& str);
bool IsStringASCII(const StringPiece& str);

// The longest prefix of at most `byte_size` bytes that ends with a complete, valid character.
void TruncateUTF8ToByteSize(const std::string& input, const size_t byte_size, std::string* output);

}  // namespace cr_base
