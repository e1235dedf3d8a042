// CWebBrowserUI: the ActiveX host preset to the web-browser control, acting toward the browser
// as its document host, command target, service provider, security manager and event sink.
#pragma once

#include <windows.h>

#include <atomic>

#include "uiframework/control/activex.h"
#include "win/web_browser.h"

namespace uifw {

// Joins a control of the UI tree with the COM interfaces that a browser expects from its host, all
// in one object. The settings made through SetAttribute are only stored until DoCreateControl
// brings up the browser and uses them; ReleaseControl ends that phase. In between, the browser
// calls back through the COM parts, which share one QueryInterface and one reference count. The
// lifetime follows the control tree and not that count, so the browser has to be disconnected
// before the control goes away.
class CWebBrowserUI : public CActiveXUI,
                      public IDocHostUIHandler,
                      public IServiceProvider,
                      public IOleCommandTarget,
                      public IDispatch,
                      public ITranslateAccelerator,
                      public IInternetSecurityManager,
                      public IDownloadManager {
 public:
  CWebBrowserUI();
  ~CWebBrowserUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // Gives back the browser pointer, the event connection and the key-message registration made by
  // DoCreateControl.
  void ReleaseControl() override;
  // Returns false only when the base fails. A missing IWebBrowser2 does not count as failure, so
  // check GetWebBrowser2 before using it.
  bool DoCreateControl() override;

  // Stores the address without navigating; a browser that is already running stays on its page.
  // The pointer must not be null, and SetAttribute replaces a null value before calling.
  void SetHomePage(LPCTSTR lpszUrl);
  const CUIString& GetHomePage() const { return m_sHomePage; }
  void SetAutoNavigation(bool bAuto);
  bool IsAutoNavigation() const { return m_bAutoNavi; }
  void Navigate(LPCTSTR lpszUrl);
  // Returns a failure code when the control has no IWebBrowser2. DoCreateControl and
  // ReleaseControl ignore the result, so a control without events still works as a plain host.
  HRESULT ConnectEvents(bool bConnect);
  // Installs this control as the document host of the browser's current document.
  void InstallUIHandler();
  // Lends the pointer without adding a reference. It is null before creation and after
  // ReleaseControl, and a caller that keeps it longer must call AddRef itself.
  IWebBrowser2* GetWebBrowser2() const { return m_pWebBrowser2; }
  ULONG GetRefCount() const { return m_dwRef; }

  // IUnknown, shared by every COM part. The control tree owns the control: the count never
  // destroys it.
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  // Reaching zero has no effect beyond the returned number.
  STDMETHOD_(ULONG, Release)() override;

  // IDocHostUIHandler
  STDMETHOD(ShowContextMenu)
  (DWORD dwID, POINT* pptPosition, IUnknown* pCommandTarget,
   IDispatch* pDispatchObjectHit) override;
  STDMETHOD(GetHostInfo)(DOCHOSTUIINFO* pInfo) override;
  STDMETHOD(ShowUI)
  (DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
   IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
  STDMETHOD(HideUI)() override;
  STDMETHOD(UpdateUI)() override;
  STDMETHOD(EnableModeless)(BOOL fEnable) override;
  STDMETHOD(OnDocWindowActivate)(BOOL fActivate) override;
  STDMETHOD(OnFrameWindowActivate)(BOOL fActivate) override;
  STDMETHOD(ResizeBorder)
  (LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) override;
  STDMETHOD(TranslateAccelerator)(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
  STDMETHOD(GetOptionKeyPath)(LPOLESTR* pchKey, DWORD dwReserved) override;
  STDMETHOD(GetDropTarget)(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
  STDMETHOD(GetExternal)(IDispatch** ppDispatch) override;
  STDMETHOD(TranslateUrl)(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
  STDMETHOD(FilterDataObject)(IDataObject* pDO, IDataObject** ppDORet) override;

  // IServiceProvider
  STDMETHOD(QueryService)(REFGUID guidService, REFIID riid, void** ppvObject) override;

  // IOleCommandTarget
  STDMETHOD(QueryStatus)
  (const GUID* pguidCmdGroup, ULONG cCmds, OLECMD prgCmds[], OLECMDTEXT* pCmdText) override;
  // Handles a single command, the script-error notice, and refuses the rest.
  STDMETHOD(Exec)
  (const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt, VARIANT* pvaIn,
   VARIANT* pvaOut) override;

  // IDispatch: the sink of the browser's events.
  STDMETHOD(GetTypeInfoCount)(UINT* iTInfo) override;
  STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  // Only completed navigations lead to work; some other events are just acknowledged, and unknown
  // ids are reported as missing members.
  STDMETHOD(Invoke)
  (DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  // ITranslateAccelerator
  LRESULT TranslateKeyMessage(MSG* pMsg) override;

  // IInternetSecurityManager: every question goes to the system's own security manager.
  STDMETHOD(SetSecuritySite)(IInternetSecurityMgrSite* pSite) override;
  STDMETHOD(GetSecuritySite)(IInternetSecurityMgrSite** ppSite) override;
  STDMETHOD(MapUrlToZone)(LPCWSTR pwszUrl, DWORD* pdwZone, DWORD dwFlags) override;
  STDMETHOD(GetSecurityId)
  (LPCWSTR pwszUrl, BYTE* pbSecurityId, DWORD* pcbSecurityId, DWORD_PTR dwReserved) override;
  STDMETHOD(ProcessUrlAction)
  (LPCWSTR pwszUrl, DWORD dwAction, BYTE* pPolicy, DWORD cbPolicy, BYTE* pContext, DWORD cbContext,
   DWORD dwFlags, DWORD dwReserved) override;
  STDMETHOD(QueryCustomPolicy)
  (LPCWSTR pwszUrl, REFGUID guidKey, BYTE** ppPolicy, DWORD* pcbPolicy, BYTE* pContext,
   DWORD cbContext, DWORD dwReserved) override;
  STDMETHOD(SetZoneMapping)(DWORD dwZone, LPCWSTR lpszPattern, DWORD dwFlags) override;
  STDMETHOD(GetZoneMappings)(DWORD dwZone, IEnumString** ppenumString, DWORD dwFlags) override;

  // IDownloadManager: downloads are accepted and none is started.
  STDMETHOD(Download)
  (IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF, BINDINFO* pBindInfo,
   LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP) override;

  // Returns null when memory runs out, because the allocation does not throw.
  static CControlUI* CreateControl();

 protected:
  // Holds one reference of its own while set.
  IWebBrowser2* m_pWebBrowser2 = nullptr;
  // Starts at zero, as the creator holds no COM reference. It is atomic, so counting stays correct
  // if calls come from several threads.
  std::atomic<ULONG> m_dwRef{0};
  // Connection id shared by connect and disconnect; do not overwrite it while the sink is
  // connected.
  DWORD m_dwCookie = 0;
  CUIString m_sHomePage;
  // Off by default, so a home page alone does not start a navigation.
  bool m_bAutoNavi = false;
};

}  // namespace uifw
