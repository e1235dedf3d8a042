// CUIString: the framework's wide string: one pointer, to the heap or to a shared empty text.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstddef>

namespace uifw {

class CUIString {
 public:
  // FormatShort results are cut to this many characters.
  static constexpr int kMaxShortFormatLength = 127;

  CUIString();
  CUIString(const CUIString& src);
  CUIString(LPCTSTR text, int length = -1);
  explicit CUIString(TCHAR ch);
  ~CUIString();

  CUIString& operator=(const CUIString& src);
  CUIString& operator=(LPCTSTR text);
  CUIString& operator=(TCHAR ch);
  void Assign(LPCTSTR text, int length = -1);

  CUIString& operator+=(const CUIString& src);
  CUIString& operator+=(LPCTSTR text);
  CUIString& operator+=(TCHAR ch);
  void Append(LPCTSTR text);
  CUIString operator+(const CUIString& src) const;
  CUIString operator+(LPCTSTR text) const;

  bool operator==(LPCTSTR text) const;
  bool operator!=(LPCTSTR text) const;
  bool operator<(LPCTSTR text) const;
  bool operator==(const CUIString& src) const { return *this == src.GetData(); }
  bool operator!=(const CUIString& src) const { return *this != src.GetData(); }
  bool operator<(const CUIString& src) const { return *this < src.GetData(); }
  // Ordinal: <0, 0 or >0 like wcscmp. A null text compares as empty.
  int Compare(LPCTSTR text) const;
  // Folds ASCII letters only.
  int CompareNoCase(LPCTSTR text) const;

  int GetLength() const;
  bool IsEmpty() const { return m_pstr[0] == L'\0'; }
  // Whether the text is on the heap; an empty string holds nothing.
  bool HoldsMemory() const;
  LPCTSTR GetData() const { return m_pstr; }
  // Unchecked: the index must lie in 0..length.
  TCHAR GetAt(int index) const { return m_pstr[index]; }
  void Empty();

  CUIString Left(int length) const;
  CUIString Mid(int pos, int length = -1) const;
  CUIString Right(int length) const;

  int Find(TCHAR ch, int start = 0) const;
  int Find(LPCTSTR text, int start = 0) const;
  int ReverseFind(TCHAR ch) const;
  int Replace(LPCTSTR from, LPCTSTR to);
  void MakeLower();

  int Format(LPCTSTR format, ...);
  int FormatV(LPCTSTR format, va_list args);
  int FormatShort(LPCTSTR format, ...);

 private:
  void FreeHeap();
  // Characters the heap block holds besides the terminator; 0 for the shared empty text.
  size_t Capacity() const;
  // Appends `length` characters of `text`, which may lie in this string's own storage.
  void AppendText(LPCTSTR text, size_t length);

  // A control holds some ten strings, most of them empty: an empty one costs a pointer and no
  // memory of its own. A heap text carries its length and capacity just before its characters.
  // Never null.
  LPTSTR m_pstr;
};

// Folds ASCII letters only, as every name and key comparison of the framework does.
int CompareNoCaseAscii(LPCTSTR a, LPCTSTR b);
TCHAR ToLowerAscii(TCHAR ch);

}  // namespace uifw
