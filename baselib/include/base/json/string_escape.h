// Escaping of text for JSON string literals: everything outside printable ASCII, and "<" and
// ">", becomes a \u escape.
#pragma once

#include <string>

#include "base/strings/string16.h"

namespace cr_base {

// Escapes byte by byte: a byte above 0x7E becomes \u00XX.
void AppendEscapedJsonString(const std::string& text, bool put_in_quotes, std::string* dest);
// Escapes UTF-16 code units; a wide string is converted to UTF-16 first, so characters outside
// the Basic Multilingual Plane become surrogate pairs.
void AppendEscapedJsonString(const string16& text, bool put_in_quotes, std::string* dest);
void AppendEscapedJsonString(const std::wstring& text, bool put_in_quotes, std::string* dest);

// The escaped text between double quotes.
std::string GetEscapedJsonString(const std::string& text);
std::string GetEscapedJsonString(const string16& text);
std::string GetEscapedJsonString(const std::wstring& text);

}  // namespace cr_base
