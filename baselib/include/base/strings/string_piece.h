// StringPiece and StringPiece16: non-owning views of 8-bit and UTF-16 text.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "base/strings/string16.h"

namespace cr_base {

// Views text as a pointer and a length, so passing or slicing it copies no characters; whoever
// owns the text must keep it alive and unmoved while a view is in use. The template carries
// storage, access and equality for both character widths, and StringPiece derives from it to add
// searching. Implicit constructors let functions that take a view accept literals and strings,
// while as_string makes an owning copy.
template <typename STRING_TYPE>
class BasicStringPiece {
 public:
  typedef typename STRING_TYPE::value_type value_type;
  typedef size_t size_type;
  typedef const value_type* const_iterator;

  static constexpr size_type npos = static_cast<size_type>(-1);

  BasicStringPiece() = default;
  // A null pointer gives an empty view. Otherwise the length stops at the first NUL, so text with
  // embedded NULs needs the pointer and length form.
  BasicStringPiece(const value_type* str)  // NOLINT: implicit like std::string_view
      : ptr_(str), length_(str ? std::char_traits<value_type>::length(str) : 0) {}
  BasicStringPiece(const STRING_TYPE& str)  // NOLINT
      : ptr_(str.data()), length_(str.size()) {}
  BasicStringPiece(const value_type* ptr, size_type length) : ptr_(ptr), length_(length) {}

  // The text need not be NUL-terminated, so pass it on together with size().
  const value_type* data() const { return ptr_; }
  size_type size() const { return length_; }
  size_type length() const { return length_; }
  bool empty() const { return length_ == 0; }
  // There is no bounds check; i must be below size().
  value_type operator[](size_type i) const { return ptr_[i]; }
  const_iterator begin() const { return ptr_; }
  const_iterator end() const { return ptr_ + length_; }

  // The empty case is split off so that the null pointer of a default view never reaches the
  // string constructor.
  STRING_TYPE as_string() const { return empty() ? STRING_TYPE() : STRING_TYPE(ptr_, length_); }

 private:
  const value_type* ptr_ = nullptr;
  size_type length_ = 0;
};

template <typename STRING_TYPE>
bool operator==(const BasicStringPiece<STRING_TYPE>& a, const BasicStringPiece<STRING_TYPE>& b) {
  // Sizes are tested first, so compare never reads past the shorter view.
  return a.size() == b.size() && std::char_traits<typename STRING_TYPE::value_type>::compare(
                                     a.data(), b.data(), a.size()) == 0;
}

template <typename STRING_TYPE>
bool operator!=(const BasicStringPiece<STRING_TYPE>& a, const BasicStringPiece<STRING_TYPE>& b) {
  return !(a == b);
}

typedef BasicStringPiece<string16> StringPiece16;

// The 8-bit view adds the search operations that the runtime's parsers use.
class StringPiece : public BasicStringPiece<std::string> {
 public:
  using BasicStringPiece<std::string>::BasicStringPiece;
  StringPiece() = default;
  // Lets a result typed as the base template be used as a StringPiece again.
  StringPiece(const BasicStringPiece<std::string>& other)  // NOLINT
      : BasicStringPiece<std::string>(other) {}

  void CopyToString(std::string* target) const;
  void AppendToString(std::string* target) const;

  size_type copy(char* buf, size_type n, size_type pos = 0) const;

  size_type find(const StringPiece& s, size_type pos = 0) const;
  size_type find(char c, size_type pos = 0) const;
  size_type rfind(const StringPiece& s, size_type pos = npos) const;
  size_type rfind(char c, size_type pos = npos) const;
  size_type find_first_of(const StringPiece& s, size_type pos = 0) const;
  size_type find_first_of(char c, size_type pos = 0) const { return find(c, pos); }
  size_type find_first_not_of(const StringPiece& s, size_type pos = 0) const;
  size_type find_first_not_of(char c, size_type pos = 0) const;
  size_type find_last_of(const StringPiece& s, size_type pos = npos) const;
  size_type find_last_of(char c, size_type pos = npos) const { return rfind(c, pos); }
  size_type find_last_not_of(const StringPiece& s, size_type pos = npos) const;
  size_type find_last_not_of(char c, size_type pos = npos) const;

  StringPiece substr(size_type pos, size_type n = npos) const;
};

// Being no template, this overload accepts implicit conversions, as in piece == "abc". The casts
// select the template operator; without them it would call itself endlessly.
inline bool operator==(const StringPiece& a, const StringPiece& b) {
  return static_cast<const BasicStringPiece<std::string>&>(a) ==
         static_cast<const BasicStringPiece<std::string>&>(b);
}
inline bool operator!=(const StringPiece& a, const StringPiece& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& o, const StringPiece& piece);

}  // namespace cr_base
