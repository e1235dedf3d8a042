// CUIString: the framework's wide string: one pointer, to the heap or to a shared empty text.
#include "uiframework/utils/ui_string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace uifw {

namespace {

// Longest result Format builds before it gives up (the C library cannot report the length of a
// wide result in advance, so Format grows a buffer until the result fits).
constexpr size_t kMaxFormatLength = size_t{1} << 24;

// What every empty string points at; never written.
TCHAR g_empty_text[1] = {L'\0'};

// What a heap text carries in front of its characters, so that appending needs neither a scan
// of the text nor a new block each time.
struct TextBlock {
  uint32_t length;
  uint32_t capacity;  // characters besides the terminator
};

// Lengths stay within what GetLength answers.
constexpr size_t kMaxTextLength = INT32_MAX;

TextBlock* BlockOf(LPTSTR text) {
  return reinterpret_cast<TextBlock*>(reinterpret_cast<char*>(text) - sizeof(TextBlock));
}

// An empty text of `capacity` characters, or null.
TCHAR* AllocateText(size_t capacity) {
  if (capacity > kMaxTextLength) return nullptr;
  void* memory = std::malloc(sizeof(TextBlock) + (capacity + 1) * sizeof(TCHAR));
  if (memory == nullptr) return nullptr;
  auto* block = new (memory) TextBlock{0, static_cast<uint32_t>(capacity)};
  auto* text = reinterpret_cast<TCHAR*>(block + 1);
  text[0] = L'\0';
  return text;
}

void SetLength(LPTSTR text, size_t length) {
  BlockOf(text)->length = static_cast<uint32_t>(length);
  text[length] = L'\0';
}

// A new block of `capacity` characters holding `first` followed by `second`; null when it cannot
// be allocated. The texts may lie in any other block.
TCHAR* JoinedText(LPCTSTR first, size_t first_length, LPCTSTR second, size_t second_length,
                  size_t capacity) {
  TCHAR* text = AllocateText(capacity);
  if (text == nullptr) return nullptr;
  std::wmemcpy(text, first, first_length);
  std::wmemcpy(text + first_length, second, second_length);
  SetLength(text, first_length + second_length);
  return text;
}

// The terminated length: a given length never reaches past a terminator.
size_t TextLength(LPCTSTR text, int length) {
  if (text == nullptr) return 0;
  if (length >= 0) return ::wcsnlen(text, static_cast<size_t>(length));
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

CUIString::CUIString(const CUIString& src) : CUIString() { Assign(src.m_pstr, src.GetLength()); }

CUIString::CUIString(LPCTSTR text, int length) : CUIString() { Assign(text, length); }

CUIString::CUIString(TCHAR ch) : CUIString() { *this = ch; }

CUIString::~CUIString() { FreeHeap(); }

bool CUIString::HoldsMemory() const { return m_pstr != g_empty_text; }

size_t CUIString::Capacity() const { return HoldsMemory() ? BlockOf(m_pstr)->capacity : 0; }

void CUIString::FreeHeap() {
  if (HoldsMemory()) std::free(BlockOf(m_pstr));
  m_pstr = g_empty_text;
}

CUIString& CUIString::operator=(const CUIString& src) {
  if (this != &src) Assign(src.m_pstr, src.GetLength());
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
  if (n <= Capacity()) {
    std::wmemmove(m_pstr, text, n);
    SetLength(m_pstr, n);
    return;
  }
  TCHAR* block = JoinedText(text, n, L"", 0, n);
  if (block == nullptr) return;
  FreeHeap();
  m_pstr = block;
}

void CUIString::AppendText(LPCTSTR text, size_t length) {
  if (length == 0) return;
  const size_t old_length = GetLength();
  if (length > kMaxTextLength - old_length) return;
  const size_t total = old_length + length;
  if (total > Capacity()) {
    // A string built piece by piece doubles its block, so that n appends copy O(n) characters;
    // a string's first text gets a block of its own size.
    const size_t capacity = std::max(total, std::min(kMaxTextLength, 2 * Capacity()));
    // Copied before the old storage is freed: the text may be part of it.
    TCHAR* block = JoinedText(m_pstr, old_length, text, length, capacity);
    if (block == nullptr) return;
    FreeHeap();
    m_pstr = block;
    return;
  }
  std::wmemmove(m_pstr + old_length, text, length);
  SetLength(m_pstr, total);
}

void CUIString::Append(LPCTSTR text) {
  if (text != nullptr) AppendText(text, std::wcslen(text));
}

CUIString& CUIString::operator+=(const CUIString& src) {
  AppendText(src.m_pstr, src.GetLength());
  return *this;
}

CUIString& CUIString::operator+=(LPCTSTR text) {
  Append(text);
  return *this;
}

CUIString& CUIString::operator+=(TCHAR ch) {
  if (ch != L'\0') AppendText(&ch, 1);
  return *this;
}

CUIString CUIString::operator+(const CUIString& src) const { return *this + src.m_pstr; }

CUIString CUIString::operator+(LPCTSTR text) const {
  if (text == nullptr) text = L"";
  const size_t length = std::wcslen(text);
  const size_t total = GetLength() + length;
  CUIString result;
  if (total == 0) return result;
  // One block of the sum's size.
  TCHAR* block = JoinedText(m_pstr, GetLength(), text, length, total);
  if (block != nullptr) result.m_pstr = block;
  return result;
}

int CUIString::Compare(LPCTSTR text) const {
  return std::wcscmp(m_pstr, text == nullptr ? L"" : text);
}

int CUIString::CompareNoCase(LPCTSTR text) const { return CompareNoCaseAscii(m_pstr, text); }

bool CUIString::operator==(LPCTSTR text) const { return Compare(text) == 0; }
bool CUIString::operator!=(LPCTSTR text) const { return Compare(text) != 0; }
bool CUIString::operator<(LPCTSTR text) const { return Compare(text) < 0; }

int CUIString::GetLength() const {
  return HoldsMemory() ? static_cast<int>(BlockOf(m_pstr)->length) : 0;
}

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
