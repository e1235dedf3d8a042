// CActiveXEnum: the enumerator of a container that holds exactly one object.
#pragma once

#include <windows.h>

#include "win/ole_control.h"

namespace uifw {

class CActiveXEnum final : public IEnumUnknown {
 public:
  // Holds a reference to `pUnk` (which may be null).
  explicit CActiveXEnum(IUnknown* pUnk);
  CActiveXEnum(const CActiveXEnum&) = delete;
  CActiveXEnum& operator=(const CActiveXEnum&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Next)(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched) override;
  STDMETHOD(Skip)(ULONG celt) override;
  STDMETHOD(Reset)() override;
  STDMETHOD(Clone)(IEnumUnknown** ppenum) override;

 private:
  ~CActiveXEnum();

  LONG m_dwRef = 1;
  ULONG m_iPos = 0;
  IUnknown* m_pUnk;
};

}  // namespace uifw
