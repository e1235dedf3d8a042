// CWebBrowserUI: the ActiveX host preset to the web-browser control, acting toward the browser
// as its document host, command target, service provider, security manager and event sink.
#include "uiframework/control/web_browser.h"

#include <cwchar>
#include <new>

#include "uiframework/utils/ui_string.h"

namespace uifw {

namespace {

// Hosts the web-browser control in the control tree and answers the calls that the browser makes
// back to its host. DoCreateControl lets the base create the object, keeps its IWebBrowser2 in
// m_pWebBrowser2, may start the home page and connects the event sink; ReleaseControl undoes this
// and also runs from the destructor. A finished navigation reaches Invoke, which calls
// InstallUIHandler so that the new document consults the document-host methods here. Script errors
// arrive in Exec, and the browser finds the security and download parts through QueryService. Many
// of the other callbacks are fixed answers that leave the decision to the browser or the system.
bool IsTrueText(LPCTSTR value) {
  return value != nullptr && CompareNoCaseAscii(value, L"true") == 0;
}

// Reads one property of an automation object by name; the value is not kept.
HRESULT ReadProperty(IDispatch* object, LPCOLESTR name) {
  // GetIDsOfNames takes writable strings, so the constant name is copied first. The copy is freed
  // before the result is tested, so a failed lookup leaves nothing behind.
  BSTR text = ::SysAllocString(name);
  if (text == nullptr) return E_OUTOFMEMORY;
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &text, 1, LOCALE_SYSTEM_DEFAULT, &id);
  ::SysFreeString(text);
  if (FAILED(hr)) return hr;
  // A property read passes no arguments, but Invoke still needs a DISPPARAMS, here with both
  // counts at zero.
  DISPPARAMS no_arguments = {nullptr, nullptr, 0, 0};
  VARIANT value;
  ::VariantInit(&value);
  hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &no_arguments,
                      &value, nullptr, nullptr);
  ::VariantClear(&value);
  return hr;
}

// Reads the script error of the document in `in`: the event object of its window.
HRESULT ReadScriptError(const VARIANT* in) {
  // Both accepted types keep their pointer in the same union slot, and IDispatch derives from
  // IUnknown, so punkVal serves either. The types are compared exactly, so a variant with VT_BYREF
  // set is refused.
  if (in == nullptr || (in->vt != VT_UNKNOWN && in->vt != VT_DISPATCH) || in->punkVal == nullptr) {
    return E_INVALIDARG;
  }
  IHTMLDocument2* document = nullptr;
  HRESULT hr =
      in->punkVal->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<LPVOID*>(&document));
  // A call may succeed and still deliver null. Returning hr would then report success, so that
  // case gets an error code of its own; the two steps below do the same.
  if (FAILED(hr) || document == nullptr) return FAILED(hr) ? hr : E_NOINTERFACE;
  IHTMLWindow2* window = nullptr;
  hr = document->get_parentWindow(&window);
  // The window carries its own reference, so the document can be released before the result is
  // tested. The early return that follows then has nothing to clean up.
  document->Release();
  if (FAILED(hr) || window == nullptr) return FAILED(hr) ? hr : E_FAIL;
  IHTMLEventObj* event = nullptr;
  hr = window->get_event(&event);
  window->Release();
  if (FAILED(hr) || event == nullptr) return FAILED(hr) ? hr : E_FAIL;
  for (LPCOLESTR name :
       {L"errorLine", L"errorCharacter", L"errorCode", L"errorMessage", L"errorUrl"}) {
    hr = ReadProperty(event, name);
  }
  event->Release();
  return hr;
}

}  // namespace

CWebBrowserUI::CWebBrowserUI() { m_clsid = CLSID_WebBrowser; }

// The qualified name states which version runs: in a destructor a virtual call cannot reach a
// further derived class. It must happen here, as the base destructor can no longer reach this
// override.
CWebBrowserUI::~CWebBrowserUI() { CWebBrowserUI::ReleaseControl(); }

CControlUI* CWebBrowserUI::CreateControl() { return new (std::nothrow) CWebBrowserUI(); }

LPCTSTR CWebBrowserUI::GetClass() const { return L"WebBrowserUI"; }

LPVOID CWebBrowserUI::GetInterface(LPCTSTR name) {
  // The pointer leaves as a void pointer to CWebBrowserUI. With this many bases their addresses
  // differ, so a caller must cast it back to CWebBrowserUI and not straight to one of the
  // interfaces.
  if (name != nullptr && CompareNoCaseAscii(name, L"WebBrowser") == 0) return this;
  return CActiveXUI::GetInterface(name);
}

void CWebBrowserUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (CompareNoCaseAscii(pstrName, L"homepage") == 0) {
    SetHomePage(pstrValue != nullptr ? pstrValue : L"");
  } else if (CompareNoCaseAscii(pstrName, L"autonavi") == 0) {
    // Only the word "true", in upper or lower case, turns this on: "TRUE" does, while "1", "yes"
    // or a null value turns it off.
    SetAutoNavigation(IsTrueText(pstrValue));
  } else {
    CActiveXUI::SetAttribute(pstrName, pstrValue);
  }
}

void CWebBrowserUI::SetHomePage(LPCTSTR lpszUrl) { m_sHomePage = lpszUrl; }

void CWebBrowserUI::SetAutoNavigation(bool bAuto) { m_bAutoNavi = bAuto; }

bool CWebBrowserUI::DoCreateControl() {
  if (!CActiveXUI::DoCreateControl()) return false;
  if (m_pManager != nullptr) m_pManager->AddTranslateAccelerator(this);
  // The reference obtained here is given back in ReleaseControl. On failure the pointer stays
  // null, which Navigate, InstallUIHandler and TranslateKeyMessage test for, and creation still
  // counts as successful.
  if (FAILED(QueryControl(IID_IWebBrowser2, reinterpret_cast<LPVOID*>(&m_pWebBrowser2)))) {
    m_pWebBrowser2 = nullptr;
  }
  // Both attributes must be set before this point, because nothing here looks at them again later.
  // Navigate needs m_pWebBrowser2, so this has to follow the query above.
  if (m_bAutoNavi && !m_sHomePage.IsEmpty()) Navigate(m_sHomePage.GetData());
  ConnectEvents(true);
  return true;
}

void CWebBrowserUI::ReleaseControl() {
  m_bCreated = false;
  if (m_pManager != nullptr) m_pManager->RemoveTranslateAccelerator(this);
  // ConnectEvents queries the control for its own browser pointer, so it does not depend on
  // m_pWebBrowser2 being set.
  ConnectEvents(false);
  if (m_pWebBrowser2 != nullptr) {
    m_pWebBrowser2->Release();
    // Clearing the pointer keeps a second call, such as the destructor's after an explicit
    // release, from releasing the same reference twice.
    m_pWebBrowser2 = nullptr;
  }
}

void CWebBrowserUI::Navigate(LPCTSTR lpszUrl) {
  // A request made before the browser exists is dropped, not queued.
  if (lpszUrl == nullptr || m_pWebBrowser2 == nullptr) return;
  VARIANT url;
  ::VariantInit(&url);
  url.vt = VT_BSTR;
  url.bstrVal = ::SysAllocString(lpszUrl);
  if (url.bstrVal == nullptr) return;
  // The four null arguments leave flags, target frame, post data and headers at their defaults.
  // The variant owns the string allocated above, and clearing it afterwards frees that string.
  m_pWebBrowser2->Navigate2(&url, nullptr, nullptr, nullptr, nullptr);
  ::VariantClear(&url);
}

HRESULT CWebBrowserUI::ConnectEvents(bool bConnect) {
  IWebBrowser2* browser = nullptr;
  HRESULT hr = QueryControl(IID_IWebBrowser2, reinterpret_cast<LPVOID*>(&browser));
  if (FAILED(hr) || browser == nullptr) return FAILED(hr) ? hr : E_NOINTERFACE;
  // The cookie identifies the connection and is passed by address, so one field serves both
  // directions: the value belonging to a connect must still be there for the matching disconnect.
  hr = ConnectEventSink(browser, DIID_DWebBrowserEvents2, static_cast<IDispatch*>(this), bConnect,
                        &m_dwCookie);
  browser->Release();
  return hr;
}

void CWebBrowserUI::InstallUIHandler() {
  if (m_pWebBrowser2 == nullptr) return;
  IDispatch* document = nullptr;
  // The document may be missing or not yet available; the handler is then left uninstalled until
  // the next navigation completes.
  if (FAILED(m_pWebBrowser2->get_Document(&document)) || document == nullptr) return;
  ICustomDoc* custom = nullptr;
  if (SUCCEEDED(document->QueryInterface(IID_ICustomDoc, reinterpret_cast<LPVOID*>(&custom))) &&
      custom != nullptr) {
    // The cast picks one base explicitly, since several of them derive from IUnknown. Only
    // documents that offer ICustomDoc, as HTML documents do, can take a handler.
    custom->SetUIHandler(static_cast<IDocHostUIHandler*>(this));
    custom->Release();
  }
  document->Release();
}

LRESULT CWebBrowserUI::TranslateKeyMessage(MSG* pMsg) {
  // Both ends of the range count as key messages. WM_KEYDOWN (0x0100) equals WM_KEYFIRST and
  // passes, while WM_MOUSEMOVE (0x0200) lies above WM_KEYLAST and gets S_FALSE.
  if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return S_FALSE;
  if (m_pWebBrowser2 == nullptr) return E_NOTIMPL;
  return TranslateInHostWindow(m_pWebBrowser2, pMsg);
}

// ---- IUnknown ----

STDMETHODIMP CWebBrowserUI::QueryInterface(REFIID riid, LPVOID* ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // COM compares objects by their IUnknown pointer, so this request must give the same address
  // each time. The IDocHostUIHandler base is the one chosen for it; changing it in one place only
  // would break identity tests.
  if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) {
    *ppvObject = static_cast<IDocHostUIHandler*>(this);
  } else if (riid == IID_IDispatch) {
    *ppvObject = static_cast<IDispatch*>(this);
  } else if (riid == IID_IServiceProvider) {
    *ppvObject = static_cast<IServiceProvider*>(this);
  } else if (riid == IID_IInternetSecurityManager) {
    *ppvObject = static_cast<IInternetSecurityManager*>(this);
  } else if (riid == IID_IOleCommandTarget) {
    *ppvObject = static_cast<IOleCommandTarget*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CWebBrowserUI::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) CWebBrowserUI::Release() { return --m_dwRef; }

// ---- IDocHostUIHandler ----

STDMETHODIMP CWebBrowserUI::ShowContextMenu(DWORD /*dwID*/, POINT* /*pptPosition*/,
                                            IUnknown* /*pCommandTarget*/,
                                            IDispatch* /*pDispatchObjectHit*/) {
  // S_FALSE says that the host showed no menu, so the browser brings up its own.
  return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetHostInfo(DOCHOSTUIINFO* pInfo) {
  // The two flags are added with OR, so flags already in the structure survive. They remove the 3D
  // border inside and around the page.
  if (pInfo != nullptr) pInfo->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
  return S_OK;
}

STDMETHODIMP CWebBrowserUI::ShowUI(DWORD /*dwID*/, IOleInPlaceActiveObject* /*pActiveObject*/,
                                   IOleCommandTarget* /*pCommandTarget*/,
                                   IOleInPlaceFrame* /*pFrame*/, IOleInPlaceUIWindow* /*pDoc*/) {
  // S_OK tells the browser that the host takes care of menus and toolbars, so it does not add its
  // own.
  return S_OK;
}

STDMETHODIMP CWebBrowserUI::HideUI() { return S_OK; }

STDMETHODIMP CWebBrowserUI::UpdateUI() { return S_OK; }

STDMETHODIMP CWebBrowserUI::EnableModeless(BOOL /*fEnable*/) { return E_NOTIMPL; }

STDMETHODIMP CWebBrowserUI::OnDocWindowActivate(BOOL /*fActivate*/) { return E_NOTIMPL; }

STDMETHODIMP CWebBrowserUI::OnFrameWindowActivate(BOOL /*fActivate*/) { return E_NOTIMPL; }

STDMETHODIMP CWebBrowserUI::ResizeBorder(LPCRECT /*prcBorder*/, IOleInPlaceUIWindow* /*pUIWindow*/,
                                         BOOL /*fFrameWindow*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::TranslateAccelerator(LPMSG /*lpMsg*/, const GUID* /*pguidCmdGroup*/,
                                                 DWORD /*nCmdID*/) {
  // S_FALSE leaves the key to the browser's own handling.
  return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetOptionKeyPath(LPOLESTR* /*pchKey*/, DWORD /*dwReserved*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetDropTarget(IDropTarget* /*pDropTarget*/,
                                          IDropTarget** ppDropTarget) {
  // The out pointer is cleared even though nothing is supplied, so the caller never reads a stale
  // value. The methods below that return an object or string do the same.
  if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
  return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::GetExternal(IDispatch** ppDispatch) {
  // With no object supplied, scripts in the page get nothing from the host through
  // window.external.
  if (ppDispatch != nullptr) *ppDispatch = nullptr;
  return S_FALSE;
}

STDMETHODIMP CWebBrowserUI::TranslateUrl(DWORD /*dwTranslate*/, LPWSTR /*pchURLIn*/,
                                         LPWSTR* ppchURLOut) {
  if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::FilterDataObject(IDataObject* /*pDO*/, IDataObject** ppDORet) {
  if (ppDORet != nullptr) *ppDORet = nullptr;
  return E_NOTIMPL;
}

// ---- IServiceProvider ----

STDMETHODIMP CWebBrowserUI::QueryService(REFGUID guidService, REFIID riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // Service and interface must match as a pair. The download manager can be reached only here, as
  // QueryInterface does not list it.
  if (guidService == SID_SDownloadManager && riid == IID_IDownloadManager) {
    *ppvObject = static_cast<IDownloadManager*>(this);
  } else if (guidService == SID_SInternetSecurityManager && riid == IID_IInternetSecurityManager) {
    *ppvObject = static_cast<IInternetSecurityManager*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// ---- IOleCommandTarget ----

STDMETHODIMP CWebBrowserUI::QueryStatus(const GUID* /*pguidCmdGroup*/, ULONG /*cCmds*/,
                                        OLECMD /*prgCmds*/[], OLECMDTEXT* /*pCmdText*/) {
  return OLECMDERR_E_NOTSUPPORTED;
}

STDMETHODIMP CWebBrowserUI::Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD /*nCmdexecopt*/,
                                 VARIANT* pvaIn, VARIANT* pvaOut) {
  // A null group stands for the standard OLE commands, and these are turned away together with
  // foreign groups. The test for null must come first because the next one dereferences the
  // pointer.
  if (pguidCmdGroup == nullptr || *pguidCmdGroup != CGID_DocHostCommandHandler) {
    return OLECMDERR_E_UNKNOWNGROUP;
  }
  if (nCmdID != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;
  const HRESULT hr = ReadScriptError(pvaIn);
  // Scripts keep running and no script-error dialog is shown.
  if (pvaOut != nullptr) {
    // The answer is written even when reading the error failed, so a malformed input does not
    // change it. VARIANT_TRUE is -1, not 1, and vt must say VT_BOOL for the caller to read it.
    pvaOut->vt = VT_BOOL;
    pvaOut->boolVal = VARIANT_TRUE;
  }
  return hr;
}

// ---- IDispatch ----

STDMETHODIMP CWebBrowserUI::GetTypeInfoCount(UINT* iTInfo) {
  if (iTInfo != nullptr) *iTInfo = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetTypeInfo(UINT /*iTInfo*/, LCID /*lcid*/, ITypeInfo** /*ppTInfo*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*rgszNames*/, UINT /*cNames*/,
                                          LCID /*lcid*/, DISPID* /*rgDispId*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::Invoke(DISPID dispIdMember, REFIID riid, LCID /*lcid*/, WORD /*wFlags*/,
                                   DISPPARAMS* /*pDispParams*/, VARIANT* /*pVarResult*/,
                                   EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) {
  // The riid argument of Invoke is reserved and must be IID_NULL.
  if (riid != IID_NULL) return E_INVALIDARG;
  switch (dispIdMember) {
    case DISPID_NAVIGATECOMPLETE2:
      // The handler belongs to a document, not to the browser, so it is installed again after each
      // completed navigation.
      InstallUIHandler();
      return S_OK;
    // These events are acknowledged without touching their arguments. The cancel flags of
    // DISPID_BEFORENAVIGATE2 and DISPID_NEWWINDOW3 therefore keep the value they came with.
    case DISPID_STATUSTEXTCHANGE:
    case DISPID_COMMANDSTATECHANGE:
    case DISPID_TITLECHANGE:
    case DISPID_BEFORENAVIGATE2:
    case DISPID_DOCUMENTCOMPLETE:
    case DISPID_NAVIGATEERROR:
    case DISPID_NEWWINDOW3:
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- IInternetSecurityManager ----

STDMETHODIMP CWebBrowserUI::SetSecuritySite(IInternetSecurityMgrSite* /*pSite*/) {
  // INET_E_DEFAULT_ACTION makes the system's security manager decide, as in the other methods of
  // this group.
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::GetSecuritySite(IInternetSecurityMgrSite** /*ppSite*/) {
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::MapUrlToZone(LPCWSTR /*pwszUrl*/, DWORD* /*pdwZone*/,
                                         DWORD /*dwFlags*/) {
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::GetSecurityId(LPCWSTR /*pwszUrl*/, BYTE* /*pbSecurityId*/,
                                          DWORD* /*pcbSecurityId*/, DWORD_PTR /*dwReserved*/) {
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::ProcessUrlAction(LPCWSTR /*pwszUrl*/, DWORD /*dwAction*/,
                                             BYTE* /*pPolicy*/, DWORD /*cbPolicy*/,
                                             BYTE* /*pContext*/, DWORD /*cbContext*/,
                                             DWORD /*dwFlags*/, DWORD /*dwReserved*/) {
  // The policy buffer stays untouched, since the default manager fills in its own answer.
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::QueryCustomPolicy(LPCWSTR /*pwszUrl*/, REFGUID /*guidKey*/,
                                              BYTE** /*ppPolicy*/, DWORD* /*pcbPolicy*/,
                                              BYTE* /*pContext*/, DWORD /*cbContext*/,
                                              DWORD /*dwReserved*/) {
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::SetZoneMapping(DWORD /*dwZone*/, LPCWSTR /*lpszPattern*/,
                                           DWORD /*dwFlags*/) {
  return INET_E_DEFAULT_ACTION;
}

STDMETHODIMP CWebBrowserUI::GetZoneMappings(DWORD /*dwZone*/, IEnumString** /*ppenumString*/,
                                            DWORD /*dwFlags*/) {
  return INET_E_DEFAULT_ACTION;
}

// ---- IDownloadManager ----

STDMETHODIMP CWebBrowserUI::Download(IMoniker* /*pmk*/, IBindCtx* /*pbc*/, DWORD /*dwBindVerb*/,
                                     LONG /*grfBINDF*/, BINDINFO* /*pBindInfo*/,
                                     LPCOLESTR /*pszHeaders*/, LPCOLESTR /*pszRedir*/,
                                     UINT /*uiCP*/) {
  // Success tells the browser that the host has taken the download over, so it does not start its
  // own.
  return S_OK;
}

}  // namespace uifw
