// Search and copy operations of the 8-bit string view.
#include "base/strings/string_piece.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace cr_base {

namespace {

typedef StringPiece::size_type size_type;

// Marks the bytes of `s` in a table indexed by unsigned byte value.
void BuildLookupTable(const StringPiece& s, bool* table) {
  for (size_type i = 0; i < s.size(); ++i) table[static_cast<unsigned char>(s[i])] = true;
}

}  // namespace

void StringPiece::CopyToString(std::string* target) const {
  if (empty()) {
    target->clear();
  } else {
    target->assign(data(), size());
  }
}

void StringPiece::AppendToString(std::string* target) const {
  if (!empty()) target->append(data(), size());
}

size_type StringPiece::copy(char* buf, size_type n, size_type pos) const {
  size_type ret = std::min(size() - pos, n);
  if (ret > 0) memcpy(buf, data() + pos, ret);
  return ret;
}

size_type StringPiece::find(const StringPiece& s, size_type pos) const {
  if (pos > size()) return npos;
  const char* result = std::search(begin() + pos, end(), s.begin(), s.end());
  size_type xpos = result - begin();
  return xpos + s.size() <= size() ? xpos : npos;
}

size_type StringPiece::find(char c, size_type pos) const {
  if (pos >= size()) return npos;
  const char* result = std::find(begin() + pos, end(), c);
  return result != end() ? static_cast<size_type>(result - begin()) : npos;
}

size_type StringPiece::rfind(const StringPiece& s, size_type pos) const {
  if (size() < s.size()) return npos;
  if (s.empty()) return std::min(size(), pos);
  const char* last = begin() + std::min(size() - s.size(), pos) + s.size();
  const char* result = std::find_end(begin(), last, s.begin(), s.end());
  return result != last ? static_cast<size_type>(result - begin()) : npos;
}

size_type StringPiece::rfind(char c, size_type pos) const {
  if (empty()) return npos;
  for (size_type i = std::min(pos, size() - 1);; --i) {
    if (data()[i] == c) return i;
    if (i == 0) break;
  }
  return npos;
}

size_type StringPiece::find_first_of(const StringPiece& s, size_type pos) const {
  if (empty() || s.empty()) return npos;
  if (s.size() == 1) return find(s[0], pos);
  bool lookup[256] = {false};
  BuildLookupTable(s, lookup);
  for (size_type i = pos; i < size(); ++i) {
    if (lookup[static_cast<unsigned char>(data()[i])]) return i;
  }
  return npos;
}

size_type StringPiece::find_first_not_of(const StringPiece& s, size_type pos) const {
  if (empty()) return npos;
  if (s.empty()) return 0;
  if (s.size() == 1) return find_first_not_of(s[0], pos);
  bool lookup[256] = {false};
  BuildLookupTable(s, lookup);
  for (size_type i = pos; i < size(); ++i) {
    if (!lookup[static_cast<unsigned char>(data()[i])]) return i;
  }
  return npos;
}

size_type StringPiece::find_first_not_of(char c, size_type pos) const {
  if (empty()) return npos;
  for (; pos < size(); ++pos) {
    if (data()[pos] != c) return pos;
  }
  return npos;
}

size_type StringPiece::find_last_of(const StringPiece& s, size_type pos) const {
  if (empty() || s.empty()) return npos;
  if (s.size() == 1) return rfind(s[0], pos);
  bool lookup[256] = {false};
  BuildLookupTable(s, lookup);
  for (size_type i = std::min(pos, size() - 1);; --i) {
    if (lookup[static_cast<unsigned char>(data()[i])]) return i;
    if (i == 0) break;
  }
  return npos;
}

size_type StringPiece::find_last_not_of(const StringPiece& s, size_type pos) const {
  if (empty()) return npos;
  size_type i = std::min(pos, size() - 1);
  if (s.empty()) return i;
  if (s.size() == 1) return find_last_not_of(s[0], pos);
  bool lookup[256] = {false};
  BuildLookupTable(s, lookup);
  for (;; --i) {
    if (!lookup[static_cast<unsigned char>(data()[i])]) return i;
    if (i == 0) break;
  }
  return npos;
}

size_type StringPiece::find_last_not_of(char c, size_type pos) const {
  if (empty()) return npos;
  for (size_type i = std::min(pos, size() - 1);; --i) {
    if (data()[i] != c) return i;
    if (i == 0) break;
  }
  return npos;
}

StringPiece StringPiece::substr(size_type pos, size_type n) const {
  if (pos > size()) pos = size();
  if (n > size() - pos) n = size() - pos;
  return StringPiece(data() + pos, n);
}

std::ostream& operator<<(std::ostream& o, const StringPiece& piece) {
  o.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return o;
}

}  // namespace cr_base
