// CUIStringPtrMap: a chained hash table from wide-string keys to untyped, unowned pointers.
#pragma once

#include <windows.h>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CUIStringPtrMap {
 public:
  // The bucket count of every table the framework makes.
  static constexpr int kDefaultBuckets = 83;

  explicit CUIStringPtrMap(int buckets = kDefaultBuckets);
  CUIStringPtrMap(const CUIStringPtrMap&) = delete;
  CUIStringPtrMap& operator=(const CUIStringPtrMap&) = delete;
  ~CUIStringPtrMap();

  // Frees every item and makes a table of n empty buckets (none when n <= 0).
  void Resize(int buckets);
  // With `optimize`, a hit moves to the front of its chain.
  LPVOID Find(LPCTSTR key, bool optimize = true) const;
  bool Insert(LPCTSTR key, LPVOID data);
  // Returns the previous value, or `data` itself when the table has no buckets.
  LPVOID Set(LPCTSTR key, LPVOID data);
  bool Remove(LPCTSTR key);
  void RemoveAll();
  int GetSize() const { return m_nCount; }
  // Key of the n-th item, buckets from the last to the first; null past the end.
  LPCTSTR GetAt(int index) const;
  LPCTSTR operator[](int index) const { return GetAt(index); }

  static UINT HashKey(LPCTSTR key);

 private:
  struct TITEM {
    CUIString Key;
    LPVOID Data;
    TITEM* pPrev;
    TITEM* pNext;
  };

  TITEM* FindItem(LPCTSTR key, bool optimize) const;
  void FreeItems();

  TITEM** m_aT;
  int m_nBuckets;
  int m_nCount;
};

}  // namespace uifw
