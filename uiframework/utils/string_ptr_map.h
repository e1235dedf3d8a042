// CUIStringPtrMap: a chained hash table from wide-string keys to untyped, unowned pointers.
#pragma once

#include <windows.h>

#include <cwchar>
#include <map>
#include <memory>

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
  // Walks the items in GetAt's order in one pass (an index walk restarts at the first bucket on
  // every step): the data of the first item for which match(key, data) holds, or null. `match`
  // must not change the table.
  template <typename Match>
  LPVOID FindIf(Match&& match) const {
    for (int i = m_aT == nullptr ? -1 : m_nBuckets - 1; i >= 0; --i) {
      for (const TITEM* item = m_aT[i]; item != nullptr; item = item->pNext) {
        if (match(item->Key.GetData(), item->Data)) return item->Data;
      }
    }
    return nullptr;
  }
  // Visits every item in GetAt's order, as visit(key, data).
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    FindIf([&visit](LPCTSTR key, LPVOID data) {
      visit(key, data);
      return false;
    });
  }

  static UINT HashKey(LPCTSTR key);

 private:
  struct TITEM {
    CUIString Key;
    LPVOID Data;
    TITEM* pPrev;
    TITEM* pNext;
  };

  struct KeyLess {
    bool operator()(LPCTSTR a, LPCTSTR b) const { return std::wcscmp(a, b) < 0; }
  };
  // Every item by key, so that a lookup costs log n whatever the chain lengths; the keys point
  // into the items. Made on the first insertion.
  using KeyIndex = std::map<LPCTSTR, TITEM*, KeyLess>;

  TITEM* FindItem(LPCTSTR key, bool optimize) const;
  void FreeItems();
  // Makes the buckets on the first insertion: most tables, such as every control's, stay empty.
  bool MakeBuckets();

  TITEM** m_aT;
  int m_nBuckets;
  int m_nCount;
  std::unique_ptr<KeyIndex> m_pIndex;
};

}  // namespace uifw
