// CDelegateBase and CUIEventSource: event handlers and the owned lists that invoke them.
#include "uiframework/utils/delegate.h"

namespace uifw {

// Keeps copies of event handlers and calls them in order until one answers false. The array holds
// untyped pointers and frees none of them, so deleting the copies falls to the code here, on
// removal and on destruction.
CUIEventSource::~CUIEventSource() {
  for (int i = 0; i < m_aDelegates.GetSize(); ++i) delete At(i);
}

void CUIEventSource::operator+=(const CDelegateBase& d) {
  for (int i = 0; i < m_aDelegates.GetSize(); ++i) {
    if (At(i)->Equals(d)) return;
  }
  CDelegateBase* copy = d.Copy();
  // When the array cannot grow, nothing else owns the copy.
  if (copy != nullptr && !m_aDelegates.Add(copy)) delete copy;
}

void CUIEventSource::operator-=(const CDelegateBase& d) {
  for (int i = 0; i < m_aDelegates.GetSize(); ++i) {
    CDelegateBase* registered = At(i);
    if (registered->Equals(d)) {
      m_aDelegates.Remove(i);
      delete registered;
      return;
    }
  }
}

bool CUIEventSource::operator()(LPVOID param) {
  for (int i = 0; i < m_aDelegates.GetSize(); ++i) {
    if (!At(i)->Invoke(param)) return false;
  }
  return true;
}

}  // namespace uifw
