// CUIPtrArray: a growable array of untyped pointers that never owns what they point to.
#pragma once

#include <windows.h>

namespace uifw {

class CUIPtrArray {
 public:
  explicit CUIPtrArray(int preallocate = 0);
  CUIPtrArray(const CUIPtrArray& src);
  CUIPtrArray& operator=(const CUIPtrArray& src);
  ~CUIPtrArray();

  void Empty();
  // Frees the storage and makes n zeroed slots (count = capacity = n).
  void Resize(int size);
  bool IsEmpty() const { return m_nCount == 0; }
  int Find(LPVOID item) const;
  bool Add(LPVOID item);
  bool SetAt(int index, LPVOID item);
  bool InsertAt(int index, LPVOID item);
  bool Remove(int index);
  int GetSize() const { return m_nCount; }
  LPVOID* GetData() { return m_ppVoid; }
  // Null for an index out of range.
  LPVOID GetAt(int index) const;
  // Unchecked.
  LPVOID operator[](int index) const { return m_ppVoid[index]; }

 private:
  // Makes room for one more item; false (array unchanged) when memory runs out.
  bool Grow();

  LPVOID* m_ppVoid;
  int m_nCount;
  int m_nAllocated;
};

}  // namespace uifw
