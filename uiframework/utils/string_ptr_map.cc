// CUIStringPtrMap: a chained hash table from wide-string keys to untyped, unowned pointers.
#include "uiframework/utils/string_ptr_map.h"

#include <cwchar>
#include <new>

namespace uifw {

namespace {

// Stores each item twice: in a doubly linked bucket chain, which gives the walking order, and in a
// sorted index, which answers lookups. Insertion, removal and clearing must keep both in step with
// the count. Buckets and index are made late, so either may be null while the table is empty.
constexpr int kMinBuckets = 16;

}  // namespace

CUIStringPtrMap::CUIStringPtrMap(int buckets)
    : m_aT(nullptr), m_nBuckets(buckets < kMinBuckets ? kMinBuckets : buckets), m_nCount(0) {}

CUIStringPtrMap::~CUIStringPtrMap() {
  FreeItems();
  delete[] m_aT;
}

UINT CUIStringPtrMap::HashKey(LPCTSTR key) {
  UINT hash = 0;
  if (key == nullptr) return hash;
  // Runs from the last character to the first: "ab" gives 98 * 33 + 97 = 3331, which is slot 11 of
  // 83.
  for (size_t i = std::wcslen(key); i > 0; --i) hash = hash * 33 + static_cast<UINT>(key[i - 1]);
  return hash;
}

void CUIStringPtrMap::FreeItems() {
  // Starting at -1 skips the loop when no buckets were made.
  for (int i = m_aT == nullptr ? -1 : m_nBuckets - 1; i >= 0; --i) {
    TITEM* item = m_aT[i];
    while (item != nullptr) {
      TITEM* next = item->pNext;
      delete item;
      item = next;
    }
    m_aT[i] = nullptr;
  }
  m_nCount = 0;
  m_pIndex.reset();
}

void CUIStringPtrMap::Resize(int buckets) {
  FreeItems();
  delete[] m_aT;
  m_aT = nullptr;
  // With 0 buckets, Insert refuses every key, which also keeps the modulo from dividing by zero.
  m_nBuckets = buckets > 0 ? buckets : 0;
}

bool CUIStringPtrMap::MakeBuckets() {
  if (m_aT == nullptr) m_aT = new (std::nothrow) TITEM*[m_nBuckets]();
  return m_aT != nullptr;
}

void CUIStringPtrMap::RemoveAll() { Resize(m_nBuckets); }

CUIStringPtrMap::TITEM* CUIStringPtrMap::FindItem(LPCTSTR key, bool optimize) const {
  if (m_nBuckets == 0 || m_nCount == 0 || key == nullptr || !m_pIndex) return nullptr;
  auto found = m_pIndex->find(key);
  if (found == m_pIndex->end()) return nullptr;
  TITEM* item = found->second;
  UINT slot = HashKey(key) % static_cast<UINT>(m_nBuckets);
  // An item that is not the head has a predecessor, so pPrev needs no null check. The move changes
  // the order GetAt counts in, even though the method is const.
  if (optimize && item != m_aT[slot]) {
    item->pPrev->pNext = item->pNext;
    if (item->pNext != nullptr) item->pNext->pPrev = item->pPrev;
    item->pPrev = nullptr;
    item->pNext = m_aT[slot];
    m_aT[slot]->pPrev = item;
    m_aT[slot] = item;
  }
  return item;
}

LPVOID CUIStringPtrMap::Find(LPCTSTR key, bool optimize) const {
  TITEM* item = FindItem(key, optimize);
  return item == nullptr ? nullptr : item->Data;
}

bool CUIStringPtrMap::Insert(LPCTSTR key, LPVOID data) {
  if (m_nBuckets == 0 || key == nullptr) return false;
  if (FindItem(key, true) != nullptr) return false;
  if (!MakeBuckets()) return false;
  UINT slot = HashKey(key) % static_cast<UINT>(m_nBuckets);
  if (!m_pIndex) m_pIndex = std::make_unique<KeyIndex>();
  // The new item goes in front of the chain, with the old head as its successor.
  TITEM* item = new (std::nothrow) TITEM{CUIString(key), data, nullptr, m_aT[slot]};
  if (item == nullptr) return false;
  // The index borrows the item's own key text, not the caller's, so it stays valid as long as the
  // item does.
  m_pIndex->emplace(item->Key.GetData(), item);
  if (m_aT[slot] != nullptr) m_aT[slot]->pPrev = item;
  m_aT[slot] = item;
  ++m_nCount;
  return true;
}

LPVOID CUIStringPtrMap::Set(LPCTSTR key, LPVOID data) {
  if (m_nBuckets == 0 || !MakeBuckets()) return data;
  TITEM* item = FindItem(key, true);
  if (item != nullptr) {
    LPVOID previous = item->Data;
    item->Data = data;
    return previous;
  }
  Insert(key, data);
  return nullptr;
}

bool CUIStringPtrMap::Remove(LPCTSTR key) {
  TITEM* item = FindItem(key, false);
  if (item == nullptr) return false;
  UINT slot = HashKey(key) % static_cast<UINT>(m_nBuckets);
  if (item->pPrev != nullptr) {
    item->pPrev->pNext = item->pNext;
  } else {
    m_aT[slot] = item->pNext;
  }
  if (item->pNext != nullptr) item->pNext->pPrev = item->pPrev;
  // Must come before the delete: the erase compares keys that lie inside the item.
  m_pIndex->erase(item->Key.GetData());
  delete item;
  --m_nCount;
  return true;
}

LPCTSTR CUIStringPtrMap::GetAt(int index) const {
  // An index below the count implies at least one item, so the buckets exist from here on.
  if (m_nBuckets == 0 || index < 0 || index >= m_nCount) return nullptr;
  int pos = 0;
  for (int i = m_nBuckets - 1; i >= 0; --i) {
    for (TITEM* item = m_aT[i]; item != nullptr; item = item->pNext) {
      // Each call counts from the last bucket again, so its cost grows with the index.
      if (pos++ == index) return item->Key.GetData();
    }
  }
  return nullptr;
}

}  // namespace uifw
