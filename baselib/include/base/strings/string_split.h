// Splitting strings at characters, substrings and whitespace, key-value parsing, tokenizing and
// joining.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_piece.h"

namespace cr_base {

// Appends the pieces between occurrences of `c`, each trimmed of whitespace (the wide set for
// wide text, the ASCII set for 8-bit text); empty pieces stay, an empty text gives none.
// Precondition for the 8-bit forms: `c` is in 0x00-0x7E.
void SplitString(const std::wstring& str, wchar_t c, std::vector<std::wstring>* r);
void SplitString(const std::string& str, char c, std::vector<std::string>* r);
void SplitStringDontTrim(const std::wstring& str, wchar_t c, std::vector<std::wstring>* r);
void SplitStringDontTrim(const std::string& str, char c, std::vector<std::string>* r);

// As SplitString at every occurrence of `s`. Precondition: `s` is not empty.
void SplitStringUsingSubstr(const std::wstring& str, const std::wstring& s,
                            std::vector<std::wstring>* r);
void SplitStringUsingSubstr(const std::string& str, const std::string& s,
                            std::vector<std::string>* r);

// Appends the runs of characters other than ASCII whitespace.
void SplitStringAlongWhitespace(const std::wstring& str, std::vector<std::wstring>* result);

// "key<delim>value": the value is everything after the delimiters that follow the key.
bool SplitStringIntoKeyValues(const std::string& line, char key_value_delimiter, std::string* key,
                              std::vector<std::string>* values);

typedef std::vector<std::pair<std::string, std::string>> StringPairs;

// False when any non-empty piece lacks a key or a value; such a pair is still appended.
bool SplitStringIntoKeyValuePairs(const std::string& line, char key_value_delimiter,
                                  char key_value_pair_delimiter, StringPairs* key_value_pairs);

// Replaces `tokens` by the non-empty runs between delimiters; returns their number.
size_t Tokenize(const std::wstring& str, const std::wstring& delimiters,
                std::vector<std::wstring>* tokens);
size_t Tokenize(const std::string& str, const std::string& delimiters,
                std::vector<std::string>* tokens);
size_t Tokenize(const StringPiece& str, const StringPiece& delimiters,
                std::vector<StringPiece>* tokens);

std::wstring JoinString(const std::vector<std::wstring>& parts, wchar_t sep);
std::string JoinString(const std::vector<std::string>& parts, char sep);

}  // namespace cr_base
