// CFlashUI: the ActiveX host preset to the Flash control, with a sink that accepts its events.
#pragma once

#include <windows.h>

#include <atomic>

#include "uiframework/control/activex.h"

// The Flash control's scripting interface; the host only holds it for callers.
interface IShockwaveFlash : public IDispatch {};

extern const IID IID_IShockwaveFlash;
extern const IID DIID__IShockwaveFlashEvents;

namespace uifw {

class CFlashUI : public CActiveXUI, public IDispatch, public ITranslateAccelerator {
 public:
  CFlashUI();
  ~CFlashUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void ReleaseControl() override;
  bool DoCreateControl() override;

  HRESULT ConnectEvents(bool bConnect);
  IShockwaveFlash* GetShockwaveFlash() const { return m_pFlash; }
  ULONG GetRefCount() const { return m_dwRef; }

  // The event part (_IShockwaveFlashEvents). The control tree owns the control: the count
  // never destroys it.
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
  STDMETHOD(GetTypeInfo)(UINT itinfo, LCID lcid, ITypeInfo** pptinfo) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid) override;
  STDMETHOD(Invoke)
  (DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  // ITranslateAccelerator
  LRESULT TranslateKeyMessage(MSG* pMsg) override;

  static CControlUI* CreateControl();

 private:
  IShockwaveFlash* m_pFlash = nullptr;
  std::atomic<ULONG> m_dwRef{0};
  DWORD m_dwCookie = 0;
};

}  // namespace uifw
