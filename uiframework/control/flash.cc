// CFlashUI: the ActiveX host preset to the Flash control, with a sink that accepts its events.
#include "uiframework/control/flash.h"

#include <new>

#include "uiframework/utils/ui_string.h"

// Hosts the Flash ActiveX control and offers itself as the sink for that control's events. The
// constructor names the class to create; DoCreateControl lets the base build it, fetches the Flash
// interface and connects the sink. ReleaseControl disconnects before it gives the interface up.
// Key messages are handed on to the control's own window.
const IID IID_IShockwaveFlash = {
    0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID DIID__IShockwaveFlashEvents = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace uifw {

CFlashUI::CFlashUI() { CreateActiveXByName(L"{D27CDB6E-AE6D-11CF-96B8-444553540000}"); }

// The sink is this very object, so it has to be disconnected while its IDispatch part still
// exists.
CFlashUI::~CFlashUI() { CFlashUI::ReleaseControl(); }

CControlUI* CFlashUI::CreateControl() { return new (std::nothrow) CFlashUI(); }

LPCTSTR CFlashUI::GetClass() const { return L"FlashUI"; }

LPVOID CFlashUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && CompareNoCaseAscii(name, L"Flash") == 0) return this;
  return CActiveXUI::GetInterface(name);
}

bool CFlashUI::DoCreateControl() {
  if (!CActiveXUI::DoCreateControl()) return false;
  // A control without this interface still counts as created: m_pFlash stays null and
  // ConnectEvents then does nothing but return S_FALSE.
  if (FAILED(QueryControl(IID_IShockwaveFlash, reinterpret_cast<LPVOID*>(&m_pFlash)))) {
    m_pFlash = nullptr;
  }
  ConnectEvents(true);
  return true;
}

void CFlashUI::ReleaseControl() {
  // Must come before the release, since ConnectEvents works through m_pFlash. Clearing the pointer
  // afterwards makes a second call, such as the destructor's, do nothing.
  ConnectEvents(false);
  if (m_pFlash != nullptr) {
    m_pFlash->Release();
    m_pFlash = nullptr;
  }
}

HRESULT CFlashUI::ConnectEvents(bool bConnect) {
  if (m_pFlash == nullptr) return S_FALSE;
  return ConnectEventSink(m_pFlash, DIID__IShockwaveFlashEvents, static_cast<IDispatch*>(this),
                          bConnect, &m_dwCookie);
}

LRESULT CFlashUI::TranslateKeyMessage(MSG* pMsg) {
  if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return S_FALSE;
  if (m_pFlash == nullptr) return E_NOTIMPL;
  return TranslateInHostWindow(m_pFlash, pMsg);
}

STDMETHODIMP CFlashUI::QueryInterface(REFIID riid, LPVOID* ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // The event interface is a dispatch interface whose calls arrive through Invoke, so its id is
  // answered with the same IDispatch pointer.
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID__IShockwaveFlashEvents) {
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CFlashUI::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) CFlashUI::Release() { return --m_dwRef; }

STDMETHODIMP CFlashUI::GetTypeInfoCount(UINT* /*pctinfo*/) { return E_NOTIMPL; }

STDMETHODIMP CFlashUI::GetTypeInfo(UINT /*itinfo*/, LCID /*lcid*/, ITypeInfo** /*pptinfo*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*rgszNames*/, UINT /*cNames*/,
                                     LCID /*lcid*/, DISPID* /*rgdispid*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::Invoke(DISPID /*dispIdMember*/, REFIID /*riid*/, LCID /*lcid*/,
                              WORD /*wFlags*/, DISPPARAMS* /*pDispParams*/, VARIANT* /*pVarResult*/,
                              EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) {
  // Every event is reported as handled, and the result and exception arguments are left untouched.
  return S_OK;
}

}  // namespace uifw
