// CUIPtrArray: a growable array of untyped pointers that never owns what they point to.
#include "uiframework/utils/ptr_array.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace uifw {

namespace {

// Keeps pointers in one C-heap block with a count of used slots and a capacity. Add and InsertAt
// pass through Grow before writing, and Remove closes the gap without shrinking the block. Empty
// gives the storage back, and Resize and assignment start from it.
constexpr int kFirstCapacity = 11;

}  // namespace

CUIPtrArray::CUIPtrArray(int preallocate) : m_ppVoid(nullptr), m_nCount(0), m_nAllocated(0) {
  if (preallocate > 0) {
    // The slots are reserved but not counted: GetSize stays 0 until items are added.
    m_ppVoid = static_cast<LPVOID*>(std::calloc(preallocate, sizeof(LPVOID)));
    if (m_ppVoid != nullptr) m_nAllocated = preallocate;
  }
}

CUIPtrArray::CUIPtrArray(const CUIPtrArray& src) : CUIPtrArray() {
  for (int i = 0; i < src.GetSize(); ++i) Add(src.GetAt(i));
}

CUIPtrArray& CUIPtrArray::operator=(const CUIPtrArray& src) {
  if (this != &src) {
    Empty();
    for (int i = 0; i < src.GetSize(); ++i) Add(src.GetAt(i));
  }
  return *this;
}

CUIPtrArray::~CUIPtrArray() { std::free(m_ppVoid); }

void CUIPtrArray::Empty() {
  std::free(m_ppVoid);
  m_ppVoid = nullptr;
  m_nCount = m_nAllocated = 0;
}

void CUIPtrArray::Resize(int size) {
  Empty();
  if (size <= 0) return;
  m_ppVoid = static_cast<LPVOID*>(std::calloc(size, sizeof(LPVOID)));
  if (m_ppVoid != nullptr) m_nCount = m_nAllocated = size;
}

int CUIPtrArray::Find(LPVOID item) const {
  // With duplicates, the lowest index wins.
  for (int i = 0; i < m_nCount; ++i) {
    if (m_ppVoid[i] == item) return i;
  }
  return -1;
}

bool CUIPtrArray::Grow() {
  // One slot stays spare after each addition: with capacity 11, the eleventh Add finds 10 + 1 < 11
  // false and grows to 22 first.
  if (m_nCount + 1 < m_nAllocated) return true;
  int64_t capacity = m_nAllocated == 0 ? kFirstCapacity : int64_t{m_nAllocated} * 2;
  // Computed in 64 bits so that doubling cannot overflow; the limit keeps the byte size within
  // int.
  if (capacity > INT_MAX / static_cast<int64_t>(sizeof(LPVOID))) return false;
  void* storage = std::realloc(m_ppVoid, static_cast<size_t>(capacity) * sizeof(LPVOID));
  if (storage == nullptr) return false;
  // Stored after the null check, because a failed realloc leaves the old block valid and still in
  // use.
  m_ppVoid = static_cast<LPVOID*>(storage);
  m_nAllocated = static_cast<int>(capacity);
  return true;
}

bool CUIPtrArray::Add(LPVOID item) {
  if (!Grow()) return false;
  m_ppVoid[m_nCount++] = item;
  return true;
}

bool CUIPtrArray::SetAt(int index, LPVOID item) {
  if (index < 0 || index >= m_nCount) return false;
  m_ppVoid[index] = item;
  return true;
}

bool CUIPtrArray::InsertAt(int index, LPVOID item) {
  if (index == m_nCount) return Add(item);
  if (index < 0 || index > m_nCount) return false;
  if (!Grow()) return false;
  // memmove, since the ranges overlap. Inserting at 1 of 4 items shifts 3 pointers up.
  std::memmove(&m_ppVoid[index + 1], &m_ppVoid[index], (m_nCount - index) * sizeof(LPVOID));
  m_ppVoid[index] = item;
  ++m_nCount;
  return true;
}

bool CUIPtrArray::Remove(int index) {
  if (index < 0 || index >= m_nCount) return false;
  --m_nCount;
  // The count is already reduced, so it gives the number of items behind the gap, 0 for the last
  // one.
  std::memmove(&m_ppVoid[index], &m_ppVoid[index + 1], (m_nCount - index) * sizeof(LPVOID));
  return true;
}

LPVOID CUIPtrArray::GetAt(int index) const {
  if (index < 0 || index >= m_nCount) return nullptr;
  return m_ppVoid[index];
}

}  // namespace uifw
