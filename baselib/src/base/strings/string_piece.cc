// Search and copy operations of the 8-bit string view.
#include "base/strings/string_piece.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace cr_base {

namespace {

// Implements copying, searching and slicing for a view that does not own its bytes. Searches for
// one character or a substring use the standard algorithms or a backward scan. Searches for a set
// of characters hand a one-character set to the single-character overload and otherwise build a
// ByteSet, then scan with FirstFrom or LastFrom. Positions are unsigned and npos means no match,
// so bounds are settled before a subtraction could wrap.
typedef StringPiece::size_type size_type;

// The bytes of a string, looked up by unsigned byte value.
class ByteSet {
 public:
  explicit ByteSet(const StringPiece& s) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (size_type i = 0; i < s.size(); ++i) table_[static_cast<unsigned char>(s[i])] = true;
  }
  bool Has(char c) const { return table_[static_cast<unsigned char>(c)]; }

 private:
  bool table_[256] = {};
};

// The first index from `pos` on whose byte `matches`, or npos.
template <typename Matches>
size_type FirstFrom(const StringPiece& text, size_type pos, Matches matches) {
  for (size_type i = pos; i < text.size(); ++i) {
    if (matches(text[i])) return i;
  }
  return StringPiece::npos;
}

// The last index at or before `pos` whose byte `matches`, or npos; `text` is not empty.
template <typename Matches>
size_type LastFrom(const StringPiece& text, size_type pos, Matches matches) {
  // `pos` may be npos, which starts the scan at the last byte. The loop has no condition because
  // an unsigned index is always at least 0; the break at 0 ends it before the decrement wraps.
  for (size_type i = std::min(pos, text.size() - 1);; --i) {
    if (matches(text[i])) return i;
    if (i == 0) break;
  }
  return StringPiece::npos;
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

// Copies at most `n` bytes, adds no terminating zero and returns the count. `pos` must not exceed
// size(), since the subtraction is unsigned.
size_type StringPiece::copy(char* buf, size_type n, size_type pos) const {
  size_type ret = std::min(size() - pos, n);
  if (ret > 0) memcpy(buf, data() + pos, ret);
  return ret;
}

size_type StringPiece::find(const StringPiece& s, size_type pos) const {
  if (pos > size()) return npos;
  const char* result = std::search(begin() + pos, end(), s.begin(), s.end());
  size_type xpos = result - begin();
  // A failed search returns end(), so xpos is size() and adding a non-empty `s` passes the end. An
  // empty `s` is found at `pos` itself, even at size().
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
  // `last` is the end of the latest match allowed to start at `pos`. For "abcabc", "abc" and pos 2
  // it is 2 + 3 = 5, so the match at 3 is excluded and 0 is returned.
  const char* last = begin() + std::min(size() - s.size(), pos) + s.size();
  const char* result = std::find_end(begin(), last, s.begin(), s.end());
  return result != last ? static_cast<size_type>(result - begin()) : npos;
}

size_type StringPiece::rfind(char c, size_type pos) const {
  if (empty()) return npos;
  return LastFrom(*this, pos, [c](char x) { return x == c; });
}

size_type StringPiece::find_first_of(const StringPiece& s, size_type pos) const {
  if (empty() || s.empty()) return npos;
  if (s.size() == 1) return find(s[0], pos);
  const ByteSet set(s);
  return FirstFrom(*this, pos, [&set](char x) { return set.Has(x); });
}

size_type StringPiece::find_first_not_of(const StringPiece& s, size_type pos) const {
  if (empty()) return npos;
  if (s.empty()) return 0;
  if (s.size() == 1) return find_first_not_of(s[0], pos);
  const ByteSet set(s);
  return FirstFrom(*this, pos, [&set](char x) { return !set.Has(x); });
}

size_type StringPiece::find_first_not_of(char c, size_type pos) const {
  if (empty()) return npos;
  return FirstFrom(*this, pos, [c](char x) { return x != c; });
}

size_type StringPiece::find_last_of(const StringPiece& s, size_type pos) const {
  if (empty() || s.empty()) return npos;
  if (s.size() == 1) return rfind(s[0], pos);
  const ByteSet set(s);
  return LastFrom(*this, pos, [&set](char x) { return set.Has(x); });
}

size_type StringPiece::find_last_not_of(const StringPiece& s, size_type pos) const {
  if (empty()) return npos;
  if (s.empty()) return std::min(pos, size() - 1);
  if (s.size() == 1) return find_last_not_of(s[0], pos);
  const ByteSet set(s);
  return LastFrom(*this, pos, [&set](char x) { return !set.Has(x); });
}

size_type StringPiece::find_last_not_of(char c, size_type pos) const {
  if (empty()) return npos;
  return LastFrom(*this, pos, [c](char x) { return x != c; });
}

StringPiece StringPiece::substr(size_type pos, size_type n) const {
  // `pos` is clamped first so that size() - pos cannot wrap. "hello" with pos 3 and n npos gives
  // "lo", which points into the same bytes.
  if (pos > size()) pos = size();
  if (n > size() - pos) n = size() - pos;
  return StringPiece(data() + pos, n);
}

std::ostream& operator<<(std::ostream& o, const StringPiece& piece) {
  o.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return o;
}

}  // namespace cr_base
