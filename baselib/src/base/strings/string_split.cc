// Splitting, tokenizing and joining of 8-bit and wide strings.
#include "base/strings/string_split.h"

#include "base/strings/string_util.h"

namespace cr_base {

namespace {

// Cuts strings into pieces and joins them again, with templates doing the work for the public
// overloads. SplitStringT cuts at one character and keeps empty pieces between separators,
// SplitStringUsingSubstrT cuts at a substring and trims, and TokenizeT treats a run of delimiters
// as one cut. The key and value functions build on SplitString: a line is cut into pairs, then
// each non-empty pair at its first delimiter. The tokenizing and key and value functions clear
// their output first, whereas the SplitString family appends to what the vector holds.
template <typename STR>
void SplitStringT(const STR& str, const typename STR::value_type s, bool trim_whitespace,
                  std::vector<STR>* r) {
  const size_t c = str.size();
  size_t last = 0;
  // Running to i == c makes the end of the text act as a final separator, so "a,b," gives "a", "b"
  // and "".
  for (size_t i = 0; i <= c; ++i) {
    if (i == c || str[i] == s) {
      STR tmp(str, last, i - last);
      if (trim_whitespace) TrimWhitespace(tmp, TRIM_ALL, &tmp);
      // An empty text, or an empty tail of a text that gave nothing else, adds no piece.
      if (i != c || !r->empty() || !tmp.empty()) r->push_back(tmp);
      last = i + 1;
    }
  }
}

// Pieces are trimmed and empty ones kept, so an empty text gives one empty piece. `s` must hold at
// least one character, because the search advances by its length.
template <typename STR>
void SplitStringUsingSubstrT(const STR& str, const STR& s, std::vector<STR>* r) {
  typename STR::size_type begin_index = 0;
  while (true) {
    const typename STR::size_type end_index = str.find(s, begin_index);
    if (end_index == STR::npos) {
      STR term = str.substr(begin_index);
      TrimWhitespace(term, TRIM_ALL, &term);
      r->push_back(term);
      return;
    }
    STR term = str.substr(begin_index, end_index - begin_index);
    TrimWhitespace(term, TRIM_ALL, &term);
    r->push_back(term);
    // For "x::y" and "::" the match is at 1, so the next piece starts at 1 + 2 = 3.
    begin_index = end_index + s.size();
  }
}

template <typename STR>
size_t TokenizeT(const STR& str, const STR& delimiters, std::vector<STR>* tokens) {
  tokens->clear();
  typename STR::size_type start = str.find_first_not_of(delimiters);
  while (start != STR::npos) {
    // `start` is known not to be a delimiter, so the search for the token's end begins one further
    // on.
    const typename STR::size_type end = str.find_first_of(delimiters, start + 1);
    if (end == STR::npos) {
      tokens->push_back(str.substr(start));
      break;
    }
    tokens->push_back(str.substr(start, end - start));
    // Skips the whole run of delimiters: in ",a,,b" the token "a" ends at 2 and the next starts at
    // 4, with no empty token between.
    start = str.find_first_not_of(delimiters, end + 1);
  }
  return tokens->size();
}

// Empty parts keep their separators: "a", "" and "b" joined with ',' give "a,,b".
template <typename STR>
STR JoinStringT(const std::vector<STR>& parts, typename STR::value_type sep) {
  if (parts.empty()) return STR();
  STR result(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    result.push_back(sep);
    result.append(parts[i]);
  }
  return result;
}

// Covers six ASCII characters, so a no-break space or an ideographic space does not split a word
// in SplitStringAlongWhitespace.
bool IsASCIIWhitespace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

}  // namespace

void SplitString(const std::wstring& str, wchar_t c, std::vector<std::wstring>* r) {
  SplitStringT(str, c, true, r);
}

void SplitString(const std::string& str, char c, std::vector<std::string>* r) {
  SplitStringT(str, c, true, r);
}

void SplitStringDontTrim(const std::wstring& str, wchar_t c, std::vector<std::wstring>* r) {
  SplitStringT(str, c, false, r);
}

void SplitStringDontTrim(const std::string& str, char c, std::vector<std::string>* r) {
  SplitStringT(str, c, false, r);
}

void SplitStringUsingSubstr(const std::wstring& str, const std::wstring& s,
                            std::vector<std::wstring>* r) {
  SplitStringUsingSubstrT(str, s, r);
}

void SplitStringUsingSubstr(const std::string& str, const std::string& s,
                            std::vector<std::string>* r) {
  SplitStringUsingSubstrT(str, s, r);
}

void SplitStringAlongWhitespace(const std::wstring& str, std::vector<std::wstring>* result) {
  const size_t length = str.length();
  if (length == 0) return;
  bool last_was_ws = false;
  size_t last_non_ws_start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (IsASCIIWhitespace(str[i])) {
      // A word ends at the first whitespace after it. The test on `i` stops leading whitespace
      // from adding an empty word.
      if (i > 0 && !last_was_ws) {
        result->push_back(str.substr(last_non_ws_start, i - last_non_ws_start));
      }
      last_was_ws = true;
    } else if (last_was_ws) {
      last_was_ws = false;
      last_non_ws_start = i;
    }
  }
  // The last word has no whitespace behind it to trigger the push above; a text that ends in
  // whitespace has nothing left to add.
  if (!last_was_ws) result->push_back(str.substr(last_non_ws_start, length - last_non_ws_start));
}

// On failure `key` may still be filled: "a=" sets it to "a" and returns false, while a line
// without the delimiter leaves it empty.
bool SplitStringIntoKeyValues(const std::string& line, char key_value_delimiter, std::string* key,
                              std::vector<std::string>* values) {
  key->clear();
  values->clear();
  const size_t end_key_pos = line.find(key_value_delimiter);
  if (end_key_pos == std::string::npos) return false;
  key->assign(line, 0, end_key_pos);
  // Repeated delimiters after the key are skipped, later ones belong to the value: "a==b=c" gives
  // "a" and "b=c".
  const size_t begin_values_pos = line.find_first_not_of(key_value_delimiter, end_key_pos);
  if (begin_values_pos == std::string::npos) return false;
  values->push_back(line.substr(begin_values_pos));
  return true;
}

bool SplitStringIntoKeyValuePairs(const std::string& line, char key_value_delimiter,
                                  char key_value_pair_delimiter, StringPairs* key_value_pairs) {
  key_value_pairs->clear();
  std::vector<std::string> pairs;
  SplitString(line, key_value_pair_delimiter, &pairs);
  bool success = true;
  for (const std::string& pair : pairs) {
    if (pair.empty()) continue;
    std::string key;
    std::vector<std::string> value;
    // A malformed pair does not stop the loop and is still recorded. "a=1;b;c=3" gives three
    // entries, the middle one with empty key and value, and the result is false.
    if (!SplitStringIntoKeyValues(pair, key_value_delimiter, &key, &value)) success = false;
    key_value_pairs->emplace_back(key, value.empty() ? std::string() : value[0]);
  }
  return success;
}

size_t Tokenize(const std::wstring& str, const std::wstring& delimiters,
                std::vector<std::wstring>* tokens) {
  return TokenizeT(str, delimiters, tokens);
}

size_t Tokenize(const std::string& str, const std::string& delimiters,
                std::vector<std::string>* tokens) {
  return TokenizeT(str, delimiters, tokens);
}

// The tokens are views into `str`, so its bytes must outlive them.
size_t Tokenize(const StringPiece& str, const StringPiece& delimiters,
                std::vector<StringPiece>* tokens) {
  return TokenizeT(str, delimiters, tokens);
}

std::wstring JoinString(const std::vector<std::wstring>& parts, wchar_t sep) {
  return JoinStringT(parts, sep);
}

std::string JoinString(const std::vector<std::string>& parts, char sep) {
  return JoinStringT(parts, sep);
}

}  // namespace cr_base
