// General string operations over 8-bit and wide text.
#include "base/strings/string_util.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/memory/singleton.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/strings/utf_string_conversions.h"

namespace cr_base {

// Provides trimming, whitespace collapsing, comparison, replacement, placeholder formatting,
// wildcard matching and bounded copying. Templates hold the logic, and thin overloads choose the
// character type and supply the matching whitespace table or character reader. Pattern matching
// takes the most machinery: MatchPatternT consumes literals through EatSameChars and calls itself
// at wildcards, within a depth limit. The empty-string accessors share one singleton, while the
// other functions work on their arguments alone.
#define WHITESPACE_UNICODE(prefix) \
  prefix##"\x0009\x000A\x000B\x000C\x000D\x0020\x0085\x00A0\x1680\x180E\x2000\x2001\x2002\x2003" \
         "\x2004\x2005\x2006\x2007\x2008\x2009\x200A\x200C\x2028\x2029\x202F\x205F\x3000"

// Wide trimming and IsWhitespace rely on this list, so a character added to the macro changes
// both; the UTF-16 table comes from the same macro and cannot drift from it.
const wchar_t kWhitespaceWide[] = WHITESPACE_UNICODE(L);
const char16 kWhitespaceUTF16[] = WHITESPACE_UNICODE(u);
const char kWhitespaceASCII[] = "\t\n\v\f\r ";

#undef WHITESPACE_UNICODE

namespace {

// Only used by ContainsOnlyWhitespaceASCII: no vertical tab, no form feed.
const char kBlankASCII[] = "\t\n\r ";

// Finds the first and last characters to keep and returns the sides that were cut. For "  ab "
// with TRIM_ALL they are 2 and 3, which gives "ab" and both flags. `output` may be the same string
// as `input`.
template <typename STR>
TrimPositions TrimStringT(const STR& input, const typename STR::value_type* trim_chars,
                          TrimPositions positions, STR* output) {
  // Wraps for an empty input, which returns below before the value is used.
  const size_t last_char = input.length() - 1;
  const size_t first_good_char =
      (positions & TRIM_LEADING) ? input.find_first_not_of(trim_chars) : 0;
  const size_t last_good_char =
      (positions & TRIM_TRAILING) ? input.find_last_not_of(trim_chars) : last_char;
  if (input.empty() || first_good_char == STR::npos || last_good_char == STR::npos) {
    // Read before the clear, which would empty `input` too when both are one string. A text made
    // up of trimmed characters reports the requested sides; an empty one reports none.
    bool input_was_empty = input.empty();
    output->clear();
    return input_was_empty ? TRIM_NONE : positions;
  }
  *output = input.substr(first_good_char, last_good_char - first_good_char + 1);
  return static_cast<TrimPositions>((first_good_char == 0 ? TRIM_NONE : TRIM_LEADING) |
                                    (last_good_char == last_char ? TRIM_NONE : TRIM_TRAILING));
}

// strchr also finds the terminating zero, so '\0' has to be ruled out first.
bool IsASCIIWhitespace(char c) { return c != '\0' && strchr(kWhitespaceASCII, c) != nullptr; }

// Turns each inner run of whitespace into one space and drops runs at both ends. With the flag
// set, a run holding a line break vanishes: "a \n b" becomes "ab" instead of "a b".
template <typename STR, typename IS_SPACE>
STR CollapseWhitespaceT(const STR& text, bool trim_sequences_with_line_breaks, IS_SPACE is_space) {
  STR result;
  // Collapsing cannot lengthen the text, so this size is enough and the result is cut to
  // chars_written at the end.
  result.resize(text.size());
  // Starting as if inside a run that was already trimmed makes leading whitespace write nothing.
  bool in_whitespace = true;
  bool already_trimmed = true;
  size_t chars_written = 0;
  for (auto c : text) {
    if (is_space(c)) {
      if (!in_whitespace) {
        in_whitespace = true;
        result[chars_written++] = ' ';
      }
      // Takes back the space written for this run; already_trimmed keeps a second line break in
      // the same run from removing a real character.
      if (trim_sequences_with_line_breaks && !already_trimmed && (c == '\n' || c == '\r')) {
        already_trimmed = true;
        --chars_written;
      }
    } else {
      in_whitespace = false;
      already_trimmed = false;
      result[chars_written++] = c;
    }
  }
  // A trailing run left one space behind, unless a line break in it has already removed that
  // space.
  if (in_whitespace && !already_trimmed) --chars_written;
  result.resize(chars_written);
  return result;
}

// `b` must be lower case already, since only the first text is folded.
template <typename ITER>
bool LowerCaseEqualsASCIIT(ITER a_begin, ITER a_end, const char* b) {
  for (ITER it = a_begin; it != a_end; ++it, ++b) {
    // The test for the terminator comes first, so a longer first text cannot read past the end of
    // `b`.
    if (!*b || ToLowerASCII(*it) != *b) return false;
  }
  // Rejects a first text that is just a prefix of `b`.
  return *b == 0;
}

// The C library's default-locale tolower folds 'A'-'Z' only.
template <typename CHAR>
bool EqualIgnoringASCIICase(CHAR a, CHAR b) {
  return ToLowerASCII(a) == ToLowerASCII(b);
}

template <typename STR>
bool StartsWithT(const STR& str, const STR& search, bool case_sensitive) {
  // The size test must come first: std::equal trusts the second range to be long enough. An empty
  // `search` matches.
  if (search.size() > str.size()) return false;
  if (case_sensitive) return str.compare(0, search.size(), search) == 0;
  return std::equal(search.begin(), search.end(), str.begin(),
                    EqualIgnoringASCIICase<typename STR::value_type>);
}

template <typename STR>
bool EndsWithT(const STR& str, const STR& search, bool case_sensitive) {
  if (search.size() > str.size()) return false;
  // Cannot wrap, because a longer `search` has already returned.
  size_t offset = str.size() - search.size();
  if (case_sensitive) return str.compare(offset, search.size(), search) == 0;
  return std::equal(search.begin(), search.end(), str.begin() + offset,
                    EqualIgnoringASCIICase<typename STR::value_type>);
}

// Replaces in place from start_offset on. When replacing all, `find_this` must not be empty,
// because an empty text is found at every offset.
template <typename STR>
void DoReplaceSubstringsAfterOffset(STR* str, size_t start_offset, const STR& find_this,
                                    const STR& replace_with, bool replace_all) {
  if (start_offset == STR::npos || start_offset >= str->length()) return;
  for (size_t offs = str->find(find_this, start_offset); offs != STR::npos;
       offs = str->find(find_this, offs)) {
    str->replace(offs, find_this.length(), replace_with);
    // Steps past the inserted text so it is not searched again: replacing "a" by "aa" in "aa"
    // stops at "aaaa".
    offs += replace_with.length();
    if (!replace_all) break;
  }
}

// Returns whether a listed character was found, even if its replacement is identical.
// `replace_with` must be a different string from `output`, which is overwritten first.
template <typename STR>
bool ReplaceCharsT(const STR& input, const typename STR::value_type replace_chars[],
                   const STR& replace_with, STR* output) {
  bool removed = false;
  const size_t replace_length = replace_with.length();
  *output = input;
  // Resumes after the replacement: '.' replaced by ".." in "a.b" is found at 1 and the search goes
  // on at 3. With an empty replacement it resumes at the same index, where the next character has
  // moved.
  for (size_t found = output->find_first_of(replace_chars); found != STR::npos;
       found = output->find_first_of(replace_chars, found + replace_length)) {
    removed = true;
    output->replace(found, 1, replace_with);
  }
  return removed;
}

// Expands $1, $2 and so on from `subst`, where $1 is element 0. Several digits form one number, so
// "$10" means the tenth element.
template <typename STR, typename CHAR>
STR ReplaceStringPlaceholdersT(const CHAR* format, size_t format_length,
                               const std::vector<STR>& subst, std::vector<size_t>* offsets) {
  size_t substitutions_length = 0;
  for (const STR& s : subst) substitutions_length += s.length();
  STR formatted;
  formatted.reserve(format_length + substitutions_length);

  // (substitution index, output position), kept ordered by index, newer first within an index.
  std::vector<std::pair<size_t, size_t>> records;
  const CHAR* const end = format + format_length;
  for (const CHAR* i = format; i < end; ++i) {
    if (*i != '$') {
      formatted.push_back(*i);
      continue;
    }
    // A single '$' at the very end is dropped.
    if (i + 1 == end) break;
    if (i[1] == '$') {
      ++i;
      // A run of n dollars gives n - 1 and starts no placeholder: "$$$1" comes out as "$$1".
      while (i < end && *i == '$') {
        formatted.push_back('$');
        ++i;
      }
      // The loop stopped one past the run; stepping back lets the outer increment land on that
      // character.
      --i;
      continue;
    }
    size_t number = 0;
    while (i + 1 < end && i[1] >= '0' && i[1] <= '9') {
      number = number * 10 + (i[1] - '0');
      ++i;
    }
    // With "$0", or no digits after '$', number is 0 and the index wraps to the largest size_t, so
    // the bounds test below inserts nothing.
    const size_t index = number - 1;
    // The position is taken before the text is appended. "$2 $1" with "a" and "bc" gives "bc a"
    // and the offsets 3, 0: first that of $1, then that of $2.
    if (offsets) {
      auto place = std::lower_bound(
          records.begin(), records.end(), index,
          [](const std::pair<size_t, size_t>& r, size_t value) { return r.first < value; });
      records.insert(place, std::make_pair(index, formatted.size()));
    }
    if (index < subst.size()) formatted.append(subst.at(index));
  }
  if (offsets) {
    for (const auto& record : records) offsets->push_back(record.second);
  }
  return formatted;
}

// Lies above 0x10FFFF, the largest Unicode code point, so a decoded UTF-8 character cannot equal
// it.
constexpr uint32_t kNotACharacter = 0xFFFFFFFFu;

// Reads one code point of UTF-8; an ill-formed byte reads as -1 and advances one byte.
uint32_t NextCharUTF8(const char** p, const char* end) {
  size_t index = 0;
  uint32_t code_point;
  ReadUnicodeCharacter(*p, end - *p, &index, &code_point);
  *p += code_point == kNotACharacter ? 1 : index + 1;
  return code_point;
}

// Advances by one wchar_t, so where that has 16 bits a surrogate pair counts as two characters.
uint32_t NextCharWide(const wchar_t** p, const wchar_t*) { return static_cast<uint32_t>(*(*p)++); }

template <typename CHAR>
bool IsWildcard(CHAR c) {
  return c == '*' || c == '?';
}

// Advances both texts while they agree and stops at a wildcard, a mismatch or an end. A backslash
// makes the next pattern character literal.
template <typename CHAR, typename NEXT>
void EatSameChars(const CHAR** pattern, const CHAR* pattern_end, const CHAR** eval,
                  const CHAR* eval_end, NEXT next) {
  const CHAR* escape = nullptr;
  while (*pattern != pattern_end && *eval != eval_end) {
    if (!escape && IsWildcard(**pattern)) return;
    if (!escape && **pattern == '\\') {
      escape = *pattern;
      next(pattern, pattern_end);
      continue;
    }
    const CHAR* pattern_next = *pattern;
    const CHAR* eval_next = *eval;
    uint32_t pattern_char = next(&pattern_next, pattern_end);
    // Ill-formed bytes do not match even themselves, because both sides read as the same marker.
    // The pointers move only on a match.
    if (pattern_char == next(&eval_next, eval_end) && pattern_char != kNotACharacter) {
      *pattern = pattern_next;
      *eval = eval_next;
    } else {
      // Goes back to the backslash; otherwise the caller would see an escaped '*' as a wildcard.
      if (escape) *pattern = escape;
      return;
    }
    escape = nullptr;
  }
}

template <typename CHAR, typename NEXT>
void EatWildcards(const CHAR** pattern, const CHAR* end, NEXT next) {
  while (*pattern != end && IsWildcard(**pattern)) next(pattern, end);
}

// Matches the whole text, with '*' standing for a run of characters and '?' for zero or one.
// Literals are consumed first, then the wildcard is tried in its possible lengths by recursion.
template <typename CHAR, typename NEXT>
bool MatchPatternT(const CHAR* eval, const CHAR* eval_end, const CHAR* pattern,
                   const CHAR* pattern_end, int depth, NEXT next) {
  constexpr int kMaxDepth = 16;
  // Bounds the backtracking. Depths 0 to 16 are tried; a branch that goes deeper counts as no
  // match.
  if (depth > kMaxDepth) return false;
  EatSameChars(&pattern, pattern_end, &eval, eval_end, next);
  if (eval == eval_end) {
    // With the text used up, the rest of the pattern can match only if it consists of wildcards,
    // which may stand for nothing.
    EatWildcards(&pattern, pattern_end, next);
    return pattern == pattern_end;
  }
  if (pattern == pattern_end) return false;

  const CHAR* next_pattern = pattern;
  next(&next_pattern, pattern_end);
  if (pattern[0] == '?') {
    // First takes '?' as nothing: "ab" matches "a?b" this way. If that fails, it consumes one
    // character below.
    if (MatchPatternT(eval, eval_end, next_pattern, pattern_end, depth + 1, next)) return true;
    const CHAR* next_eval = eval;
    next(&next_eval, eval_end);
    return MatchPatternT(next_eval, eval_end, next_pattern, pattern_end, depth + 1, next);
  }
  if (pattern[0] == '*') {
    // One call per run of wildcards keeps the recursion shallow.
    EatWildcards(&next_pattern, pattern_end, next);
    // Moves by one unit, not one character. A start inside a UTF-8 character cannot match the
    // literal that follows, since the bytes there read as ill-formed.
    for (; eval != eval_end; ++eval) {
      if (MatchPatternT(eval, eval_end, next_pattern, pattern_end, depth + 1, next)) return true;
    }
    // Covers '*' reaching to the end of the text: for "abc" and "a*" the tries above fail, yet
    // nothing but wildcards is left, so this matches.
    EatWildcards(&pattern, pattern_end, next);
    return pattern == pattern_end;
  }
  return false;
}

// Returns the full length of `src`, so a result of dst_size or more means truncation. "hello" with
// dst_size 4 stores "hel" and returns 5. `src` must end in a zero.
template <typename CHAR>
size_t lcpyT(CHAR* dst, const CHAR* src, size_t dst_size) {
  for (size_t i = 0; i < dst_size; ++i) {
    if ((dst[i] = src[i]) == 0) return i;
  }
  // Reached when no terminator fitted; the last unit copied gives way to one. A dst_size of 0
  // writes nothing.
  if (dst_size != 0) dst[dst_size - 1] = 0;
  return std::char_traits<CHAR>::length(src);
}

// Backs the references returned by EmptyString and its siblings; const members keep callers from
// changing a string they share.
struct EmptyStrings {
  const std::string s;
  const std::wstring ws;
  const string16 s16;
};

// A process-wide singleton; with no at-exit manager in the process it is never destroyed.
const EmptyStrings& GetEmptyStrings() { return *Singleton<EmptyStrings>::get(); }

}  // namespace

// wcschr would find the table's own terminator for a zero character, hence the first test.
bool IsWhitespace(wchar_t c) { return c != 0 && wcschr(kWhitespaceWide, c) != nullptr; }

TrimPositions TrimWhitespace(const std::wstring& input, TrimPositions positions,
                             std::wstring* output) {
  return TrimStringT(input, kWhitespaceWide, positions, output);
}

TrimPositions TrimWhitespace(const string16& input, TrimPositions positions, string16* output) {
  return TrimStringT(input, kWhitespaceUTF16, positions, output);
}

// Uses the ASCII set, so the UTF-8 bytes of a no-break space are kept, while the wide overload
// trims that character.
TrimPositions TrimWhitespace(const std::string& input, TrimPositions positions,
                             std::string* output) {
  return TrimWhitespaceASCII(input, positions, output);
}

TrimPositions TrimWhitespaceASCII(const std::string& input, TrimPositions positions,
                                  std::string* output) {
  return TrimStringT(input, kWhitespaceASCII, positions, output);
}

bool TrimString(const std::wstring& input, const wchar_t trim_chars[], std::wstring* output) {
  return TrimStringT(input, trim_chars, TRIM_ALL, output) != TRIM_NONE;
}

bool TrimString(const std::string& input, const char trim_chars[], std::string* output) {
  return TrimStringT(input, trim_chars, TRIM_ALL, output) != TRIM_NONE;
}

std::wstring CollapseWhitespace(const std::wstring& text, bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceT(text, trim_sequences_with_line_breaks, IsWhitespace);
}

std::string CollapseWhitespaceASCII(const std::string& text, bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceT(text, trim_sequences_with_line_breaks, IsASCIIWhitespace);
}

// True for an empty string. A form feed or vertical tab makes it false, although
// TrimWhitespaceASCII would remove both.
bool ContainsOnlyWhitespaceASCII(const std::string& str) {
  return str.find_first_not_of(kBlankASCII) == std::string::npos;
}

bool ContainsOnlyWhitespace(const std::wstring& str) {
  return str.find_first_not_of(kWhitespaceWide) == std::wstring::npos;
}

bool ContainsOnlyChars(const std::wstring& input, const std::wstring& characters) {
  return input.find_first_not_of(characters) == std::wstring::npos;
}

bool ContainsOnlyChars(const std::string& input, const std::string& characters) {
  return input.find_first_not_of(characters) == std::string::npos;
}

std::string StringToLowerASCII(const std::string& str) {
  std::string result(str);
  for (char& c : result) c = ToLowerASCII(c);
  return result;
}

bool LowerCaseEqualsASCII(const std::string& a, const char* b) {
  return LowerCaseEqualsASCIIT(a.begin(), a.end(), b);
}

bool LowerCaseEqualsASCII(const std::wstring& a, const char* b) {
  return LowerCaseEqualsASCIIT(a.begin(), a.end(), b);
}

bool LowerCaseEqualsASCII(std::string::const_iterator a_begin, std::string::const_iterator a_end,
                          const char* b) {
  return LowerCaseEqualsASCIIT(a_begin, a_end, b);
}

bool LowerCaseEqualsASCII(std::wstring::const_iterator a_begin, std::wstring::const_iterator a_end,
                          const char* b) {
  return LowerCaseEqualsASCIIT(a_begin, a_end, b);
}

bool LowerCaseEqualsASCII(const char* a_begin, const char* a_end, const char* b) {
  return LowerCaseEqualsASCIIT(a_begin, a_end, b);
}

bool LowerCaseEqualsASCII(const wchar_t* a_begin, const wchar_t* a_end, const char* b) {
  return LowerCaseEqualsASCIIT(a_begin, a_end, b);
}

bool EqualsASCII(const std::wstring& a, const StringPiece& b) {
  // Equal lengths let one index serve both texts below.
  if (a.length() != b.length()) return false;
  for (size_t i = 0; i < a.length(); ++i) {
    if (a[i] != static_cast<wchar_t>(b[i])) return false;
  }
  return true;
}

bool StartsWithASCII(const std::string& str, const std::string& search, bool case_sensitive) {
  return StartsWithT(str, search, case_sensitive);
}

bool StartsWith(const std::wstring& str, const std::wstring& search, bool case_sensitive) {
  return StartsWithT(str, search, case_sensitive);
}

bool EndsWith(const std::string& str, const std::string& search, bool case_sensitive) {
  return EndsWithT(str, search, case_sensitive);
}

bool EndsWith(const std::wstring& str, const std::wstring& search, bool case_sensitive) {
  return EndsWithT(str, search, case_sensitive);
}

void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  const std::string& find_this, const std::string& replace_with) {
  DoReplaceSubstringsAfterOffset(str, start_offset, find_this, replace_with, true);
}

void ReplaceSubstringsAfterOffset(std::wstring* str, size_t start_offset,
                                  const std::wstring& find_this, const std::wstring& replace_with) {
  DoReplaceSubstringsAfterOffset(str, start_offset, find_this, replace_with, true);
}

void ReplaceFirstSubstringAfterOffset(std::string* str, size_t start_offset,
                                      const std::string& find_this,
                                      const std::string& replace_with) {
  DoReplaceSubstringsAfterOffset(str, start_offset, find_this, replace_with, false);
}

void ReplaceFirstSubstringAfterOffset(std::wstring* str, size_t start_offset,
                                      const std::wstring& find_this,
                                      const std::wstring& replace_with) {
  DoReplaceSubstringsAfterOffset(str, start_offset, find_this, replace_with, false);
}

bool ReplaceChars(const std::string& input, const char replace_chars[],
                  const std::string& replace_with, std::string* output) {
  return ReplaceCharsT(input, replace_chars, replace_with, output);
}

bool ReplaceChars(const std::wstring& input, const wchar_t replace_chars[],
                  const std::wstring& replace_with, std::wstring* output) {
  return ReplaceCharsT(input, replace_chars, replace_with, output);
}

bool RemoveChars(const std::string& input, const char remove_chars[], std::string* output) {
  return ReplaceChars(input, remove_chars, std::string(), output);
}

bool RemoveChars(const std::wstring& input, const wchar_t remove_chars[], std::wstring* output) {
  return ReplaceChars(input, remove_chars, std::wstring(), output);
}

std::string ReplaceStringPlaceholders(const StringPiece& format,
                                      const std::vector<std::string>& subst,
                                      std::vector<size_t>* offsets) {
  return ReplaceStringPlaceholdersT(format.data(), format.size(), subst, offsets);
}

std::wstring ReplaceStringPlaceholders(const std::wstring& format,
                                       const std::vector<std::wstring>& subst,
                                       std::vector<size_t>* offsets) {
  return ReplaceStringPlaceholdersT(format.data(), format.size(), subst, offsets);
}

std::wstring ReplaceStringPlaceholders(const std::wstring& format, const std::wstring& a,
                                       size_t* offset) {
  std::vector<size_t> offsets;
  std::wstring result = ReplaceStringPlaceholders(format, std::vector<std::wstring>{a}, &offsets);
  // npos means the format held no placeholder. If $1 occurs twice, this is the later position, as
  // the newer record comes first.
  if (offset) *offset = offsets.empty() ? std::wstring::npos : offsets[0];
  return result;
}

// NextCharUTF8 makes '?' cover a whole UTF-8 character rather than one byte.
bool MatchPattern(const StringPiece& eval, const StringPiece& pattern) {
  return MatchPatternT(eval.data(), eval.data() + eval.size(), pattern.data(),
                       pattern.data() + pattern.size(), 0, NextCharUTF8);
}

bool MatchPattern(const std::wstring& eval, const std::wstring& pattern) {
  return MatchPatternT(eval.data(), eval.data() + eval.size(), pattern.data(),
                       pattern.data() + pattern.size(), 0, NextCharWide);
}

size_t strlcpy(char* dst, const char* src, size_t dst_size) { return lcpyT(dst, src, dst_size); }

size_t wcslcpy(wchar_t* dst, const wchar_t* src, size_t dst_size) {
  return lcpyT(dst, src, dst_size);
}

const std::string& EmptyString() { return GetEmptyStrings().s; }

const std::wstring& EmptyWString() { return GetEmptyStrings().ws; }

const string16& EmptyString16() { return GetEmptyStrings().s16; }

std::wstring FormatBytesUnlocalized(int64_t bytes) {
  static const char* const kUnits[] = {" B", " kB", " MB", " GB", " TB", " PB"};
  double unit_amount = static_cast<double>(bytes);
  size_t dimension = 0;
  const int kKilo = 1024;
  // Stops at the last unit, so 2^60 bytes reads as "1024 PB". A negative amount is not scaled:
  // -2048 gives "-2048 B".
  while (unit_amount >= kKilo && dimension < std::size(kUnits) - 1) {
    unit_amount /= kKilo;
    ++dimension;
  }
  char buf[64];
  // One decimal is shown for scaled amounts below 100: 1536 gives "1.5 kB", while 104857600 gives
  // "100 MB". Rounding comes after the unit is chosen, so 1048575 reads as "1024 kB".
  if (bytes != 0 && dimension > 0 && unit_amount < 100) {
    cr_base::snprintf(buf, sizeof(buf), "%.1lf%s", unit_amount, kUnits[dimension]);
  } else {
    cr_base::snprintf(buf, sizeof(buf), "%.0lf%s", unit_amount, kUnits[dimension]);
  }
  return ASCIIToWide(buf);
}

}  // namespace cr_base
