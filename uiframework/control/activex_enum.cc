// CActiveXEnum: the enumerator of a container that holds exactly one object.
#include "uiframework/control/activex_enum.h"

namespace uifw {

// Enumerates a single object by counting positions: position 0 still has the object to give, and
// anything later is the end. The enumerator holds its own reference from construction to its last
// Release, so it stays usable after the container has gone.
CActiveXEnum::CActiveXEnum(IUnknown* pUnk) : m_pUnk(pUnk) {
  if (m_pUnk != nullptr) m_pUnk->AddRef();
}

CActiveXEnum::~CActiveXEnum() {
  if (m_pUnk != nullptr) m_pUnk->Release();
}

STDMETHODIMP CActiveXEnum::QueryInterface(REFIID riid, LPVOID* ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  if (riid != IID_IUnknown && riid != IID_IEnumUnknown) return E_NOINTERFACE;
  *ppvObject = static_cast<IEnumUnknown*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXEnum::AddRef() { return static_cast<ULONG>(++m_dwRef); }

STDMETHODIMP_(ULONG) CActiveXEnum::Release() {
  const LONG count = --m_dwRef;
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

STDMETHODIMP CActiveXEnum::Next(ULONG /*celt*/, IUnknown** rgelt, ULONG* pceltFetched) {
  if (pceltFetched != nullptr) *pceltFetched = 0;
  // The first call moves the position from 0 to 1 and delivers; the second moves it to 2 and
  // reports the end.
  if (++m_iPos > 1) return S_FALSE;
  if (rgelt == nullptr) return E_POINTER;
  *rgelt = m_pUnk;
  // The caller receives a reference of its own, separate from the one kept here.
  if (m_pUnk != nullptr) m_pUnk->AddRef();
  if (pceltFetched != nullptr) *pceltFetched = 1;
  return S_OK;
}

STDMETHODIMP CActiveXEnum::Skip(ULONG celt) {
  // Skip(1) from the start gives position 1, so the following Next reaches 2 and returns S_FALSE.
  m_iPos += celt;
  return S_OK;
}

STDMETHODIMP CActiveXEnum::Reset() {
  m_iPos = 0;
  return S_OK;
}

STDMETHODIMP CActiveXEnum::Clone(IEnumUnknown** /*ppenum*/) { return E_NOTIMPL; }

}  // namespace uifw
