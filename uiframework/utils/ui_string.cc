// CUIString: the framework's wide string: one pointer, to the heap or to a shared empty text.
#include "uiframework/utils/ui_string.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace uifw {

namespace {

// Longest result Format builds before it gives up (the C library cannot report the length of a
// wide result in advance, so Format grows a buffer until the result fits).
constexpr size_t kMaxFormatLength = size_t{1} << 24;

// What every empty string points at; never written.
TCHAR g_empty_text[1] = {L'\0'};

TCHAR* AllocateText(size_t length) {
  return static_cast<TCHAR*>(std::malloc((length + 1) * sizeof(TCHAR)));
}

size_t TextLength(LPCTSTR text, int length) {
  if (text == nullptr) return 0;
  if (length >= 0) return static_cast<size_t>(length);
  return std::wcslen(text);
}

}  // namespace

TCHAR ToLowerAscii(TCHAR ch) { return (ch >= L'A' && ch <= L'Z') ? ch - L'A' + L'a' : ch; }

int CompareNoCaseAscii(LPCTSTR a, LPCTSTR b) {
  if (a == nullptr) a = L"";
  if (b == nullptr) b = L"";
  for (;; ++a, ++b) {
    TCHAR ca = ToLowerAscii(*a);
    TCHAR cb = ToLowerAscii(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == L'\0') return 0;
  }
}

CUIString::CUIString() : m_pstr(g_empty_text) {}

CUIString::CUIString(const CUIString& src) : CUIString() { Assign(src.m_pstr); }

CUIString::CUIString(LPCTSTR text, int length) : CUIString() { Assign(text, length); }

CUIString::CUIString(TCHAR ch) : CUIString() { *this = ch; }

CUIString::~CUIString() { FreeHeap(); }

bool CUIString::HoldsMemory() const { return m_pstr != g_empty_text; }

void CUIString::FreeHeap() {
  if (HoldsMemory()) std::free(m_pstr);
  m_pstr = g_empty_text;
}

CUIString& CUIString::operator=(const CUIString& src) {
  if (this != &src) Assign(src.m_pstr);
  return *this;
}

CUIString& CUIString::operator=(LPCTSTR text) {
  Assign(text);
  return *this;
}

CUIString& CUIString::operator=(TCHAR ch) {
  TCHAR text[2] = {ch, L'\0'};
  Assign(text, ch != L'\0' ? 1 : 0);
  return *this;
}

void CUIString::Assign(LPCTSTR text, int length) {
  size_t n = TextLength(text, length);
  if (n == 0) {
    FreeHeap();
    return;
  }
  // The source may lie inside this string's own storage: move within it, or copy before freeing.
  if (HoldsMemory() && std::wcslen(m_pstr) >= n) {
    std::wmemmove(m_pstr, text, n);
    m_pstr[n] = L'\0';
    return;
  }
  TCHAR* block = AllocateText(n);
  if (block == nullptr) return;
  std::wmemcpy(block, text, n);
  block[n] = L'\0';
  FreeHeap();
  m_pstr = block;
}

void CUIString::Append(LPCTSTR text) {
  if (text == nullptr || text[0] == L'\0') return;
  size_t a = std::wcslen(text);
  size_t b = std::wcslen(m_pstr);
  TCHAR* block = AllocateText(a + b);
  if (block == nullptr) return;
  std::wmemcpy(block, m_pstr, b);
  // Copy from the old storage before it is freed: the text may be part of it.
  std::wmemcpy(block + b, text, a);
  block[a + b] = L'\0';
  FreeHeap();
  m_pstr = block;
}

CUIString& CUIString::operator+=(const CUIString& src) {
  Append(src.m_pstr);
  return *this;
}

CUIString& CUIString::operator+=(LPCTSTR text) {
  Append(text);
  return *this;
}

CUIString& CUIString::operator+=(TCHAR ch) {
  TCHAR text[2] = {ch, L'\0'};
  Append(text);
  return *this;
}

CUIString CUIString::operator+(const CUIString& src) const { return *this + src.m_pstr; }

CUIString CUIString::operator+(LPCTSTR text) const {
  CUIString result(*this);
  result.Append(text);
  return result;
}

int CUIString::Compare(LPCTSTR text) const {
  return std::wcscmp(m_pstr, text == nullptr ? L"" : text);
}

int CUIString::CompareNoCase(LPCTSTR text) const { return CompareNoCaseAscii(m_pstr, text); }

bool CUIString::operator==(LPCTSTR text) const { return Compare(text) == 0; }
bool CUIString::operator!=(LPCTSTR text) const { return Compare(text) != 0; }
bool CUIString::operator<(LPCTSTR text) const { return Compare(text) < 0; }

int CUIString::GetLength() const { return static_cast<int>(std::wcslen(m_pstr)); }

void CUIString::Empty() { FreeHeap(); }

CUIString CUIString::Left(int length) const {
  int total = GetLength();
  if (length < 0) length = 0;
  if (length > total) length = total;
  return CUIString(m_pstr, length);
}

CUIString CUIString::Mid(int pos, int length) const {
  int64_t total = GetLength();
  int64_t start = pos < 0 ? 0 : (pos > total ? total : pos);
  int64_t count = length < 0 ? total - start : length;
  if (start + count > total) count = total - start;
  if (count <= 0) return CUIString();
  return CUIString(m_pstr + start, static_cast<int>(count));
}

CUIString CUIString::Right(int length) const {
  int total = GetLength();
  if (length < 0) length = 0;
  if (length > total) length = total;
  return CUIString(m_pstr + total - length, length);
}

int CUIString::Find(TCHAR ch, int start) const {
  if (start != 0 && (start < 0 || start >= GetLength())) return -1;
  LPCTSTR found = std::wcschr(m_pstr + start, ch);
  return found == nullptr ? -1 : static_cast<int>(found - m_pstr);
}

int CUIString::Find(LPCTSTR text, int start) const {
  if (text == nullptr) return -1;
  if (start != 0 && (start < 0 || start > GetLength())) return -1;
  LPCTSTR found = std::wcsstr(m_pstr + start, text);
  return found == nullptr ? -1 : static_cast<int>(found - m_pstr);
}

int CUIString::ReverseFind(TCHAR ch) const {
  LPCTSTR found = std::wcsrchr(m_pstr, ch);
  return found == nullptr ? -1 : static_cast<int>(found - m_pstr);
}

int CUIString::Replace(LPCTSTR from, LPCTSTR to) {
  if (from == nullptr || from[0] == L'\0') return 0;
  if (to == nullptr) to = L"";
  // One pass over the text: after each replacement the search goes on behind the inserted
  // text, which is where the rest of the original text starts.
  size_t from_length = std::wcslen(from);
  std::wstring result;
  int count = 0;
  LPCTSTR rest = m_pstr;
  for (LPCTSTR found = std::wcsstr(rest, from); found != nullptr; found = std::wcsstr(rest, from)) {
    result.append(rest, found - rest);
    result.append(to);
    rest = found + from_length;
    ++count;
  }
  if (count == 0) return 0;
  result.append(rest);
  Assign(result.c_str(), static_cast<int>(result.size()));
  return count;
}

void CUIString::MakeLower() {
  for (TCHAR* p = m_pstr; *p != L'\0'; ++p) *p = ToLowerAscii(*p);
}

int CUIString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  int result = FormatV(format, args);
  va_end(args);
  return result;
}

int CUIString::FormatV(LPCTSTR format, va_list args) {
  if (format == nullptr) {
    Empty();
    return -1;
  }
  for (size_t capacity = 256; capacity <= kMaxFormatLength; capacity *= 2) {
    std::unique_ptr<TCHAR[]> buffer(new (std::nothrow) TCHAR[capacity]());
    if (!buffer) break;
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer.get(), capacity, format, copy);
    va_end(copy);
    if (written >= 0) {
      Assign(buffer.get(), written);
      return written;
    }
  }
  Empty();
  return -1;
}

int CUIString::FormatShort(LPCTSTR format, ...) {
  TCHAR buffer[kMaxShortFormatLength + 1] = {};
  int written = -1;
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    written = std::vswprintf(buffer, kMaxShortFormatLength + 1, format, args);
    va_end(args);
  }
  // A result that does not fit keeps its first characters.
  buffer[kMaxShortFormatLength] = L'\0';
  Assign(buffer);
  return written;
}

}  // namespace uifw
