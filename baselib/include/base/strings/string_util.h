// General string operations: whitespace and trimming, ASCII case rules, replacement,
// placeholders, wildcard matching, bounded copies and the shared empty strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace cr_base {

// The 27 wide whitespace characters and the 6 ASCII ones, each NUL-terminated.
extern const wchar_t kWhitespaceWide[];
extern const char16 kWhitespaceUTF16[];
extern const char kWhitespaceASCII[];

// Membership in the wide whitespace set.
bool IsWhitespace(wchar_t c);

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Each returns the positions actually trimmed; `output` may be `&input`.
TrimPositions TrimWhitespace(const std::wstring& input, TrimPositions positions,
                             std::wstring* output);
TrimPositions TrimWhitespace(const string16& input, TrimPositions positions, string16* output);
TrimPositions TrimWhitespace(const std::string& input, TrimPositions positions,
                             std::string* output);
TrimPositions TrimWhitespaceASCII(const std::string& input, TrimPositions positions,
                                  std::string* output);

// Trims the characters of `trim_chars` from both ends; true when anything was trimmed.
bool TrimString(const std::wstring& input, const wchar_t trim_chars[], std::wstring* output);
bool TrimString(const std::string& input, const char trim_chars[], std::string* output);

// Removes leading and trailing whitespace and turns each inner run into one space; with
// `trim_sequences_with_line_breaks` a run holding a line break is removed entirely.
std::wstring CollapseWhitespace(const std::wstring& text, bool trim_sequences_with_line_breaks);
std::string CollapseWhitespaceASCII(const std::string& text, bool trim_sequences_with_line_breaks);

// Tab, line feed, carriage return and space only.
bool ContainsOnlyWhitespaceASCII(const std::string& str);
bool ContainsOnlyWhitespace(const std::wstring& str);
bool ContainsOnlyChars(const std::wstring& input, const std::wstring& characters);
bool ContainsOnlyChars(const std::string& input, const std::string& characters);

inline char ToLowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline wchar_t ToLowerASCII(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c + 32 : c; }

std::string StringToLowerASCII(const std::string& str);

// `b` is NUL-terminated and expected in lower case; only `a` is lowered.
bool LowerCaseEqualsASCII(const std::string& a, const char* b);
bool LowerCaseEqualsASCII(const std::wstring& a, const char* b);
bool LowerCaseEqualsASCII(std::string::const_iterator a_begin, std::string::const_iterator a_end,
                          const char* b);
bool LowerCaseEqualsASCII(std::wstring::const_iterator a_begin, std::wstring::const_iterator a_end,
                          const char* b);
bool LowerCaseEqualsASCII(const char* a_begin, const char* a_end, const char* b);
bool LowerCaseEqualsASCII(const wchar_t* a_begin, const wchar_t* a_end, const char* b);

bool EqualsASCII(const std::wstring& a, const StringPiece& b);

// The case-insensitive forms fold 'A'-'Z' only.
bool StartsWithASCII(const std::string& str, const std::string& search, bool case_sensitive);
bool StartsWith(const std::wstring& str, const std::wstring& search, bool case_sensitive);
bool EndsWith(const std::string& str, const std::string& search, bool case_sensitive);
bool EndsWith(const std::wstring& str, const std::wstring& search, bool case_sensitive);

// Precondition: `find_this` is not empty.
void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  const std::string& find_this, const std::string& replace_with);
void ReplaceSubstringsAfterOffset(std::wstring* str, size_t start_offset,
                                  const std::wstring& find_this, const std::wstring& replace_with);
void ReplaceFirstSubstringAfterOffset(std::string* str, size_t start_offset,
                                      const std::string& find_this,
                                      const std::string& replace_with);
void ReplaceFirstSubstringAfterOffset(std::wstring* str, size_t start_offset,
                                      const std::wstring& find_this,
                                      const std::wstring& replace_with);

// Replaces every character of `replace_chars` by `replace_with`; true when any was replaced.
bool ReplaceChars(const std::string& input, const char replace_chars[],
                  const std::string& replace_with, std::string* output);
bool ReplaceChars(const std::wstring& input, const wchar_t replace_chars[],
                  const std::wstring& replace_with, std::wstring* output);
bool RemoveChars(const std::string& input, const char remove_chars[], std::string* output);
bool RemoveChars(const std::wstring& input, const wchar_t remove_chars[], std::wstring* output);

// "$1".."$9..." stand for the substitutions, "$$" for "$". `offsets` (may be null) receives the
// output position of each placeholder, ordered by substitution index.
std::string ReplaceStringPlaceholders(const StringPiece& format,
                                      const std::vector<std::string>& subst,
                                      std::vector<size_t>* offsets);
std::wstring ReplaceStringPlaceholders(const std::wstring& format,
                                       const std::vector<std::wstring>& subst,
                                       std::vector<size_t>* offsets);
// One substitution; `offset` (may be null) receives its position, or npos when there is none.
std::wstring ReplaceStringPlaceholders(const std::wstring& format, const std::wstring& a,
                                       size_t* offset);

// Wildcard match: '*' any run, '?' zero or one character, '\' escapes the next pattern character.
bool MatchPattern(const StringPiece& eval, const StringPiece& pattern);
bool MatchPattern(const std::wstring& eval, const std::wstring& pattern);

// Copies at most dst_size - 1 characters and terminates; returns the length of `src`.
size_t strlcpy(char* dst, const char* src, size_t dst_size);
size_t wcslcpy(wchar_t* dst, const wchar_t* src, size_t dst_size);

const std::string& EmptyString();
const std::wstring& EmptyWString();
const string16& EmptyString16();

// A byte count with its unit: "1023 B", "1.5 kB", "100 kB", ... up to "PB".
std::wstring FormatBytesUnlocalized(int64_t bytes);

}  // namespace cr_base
