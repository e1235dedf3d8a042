// The web-browser control's interfaces as its container sees them: the browser, its events, the
// document host, the download and security managers, and the document objects read for script
// errors. No browser engine exists here; interfaces the container only calls list just the
// methods it calls, in their order.
#pragma once

#include "win/ole_control.h"

// Declares the calling contracts between a browser control and the container around it, with no
// behaviour of its own. The container starts at IWebBrowser2, gets the current document as a bare
// IDispatch and queries that for the other document interfaces. Through ICustomDoc it hands the
// document an IDocHostUIHandler, which is then called back. For a script error the path runs from
// IHTMLDocument2 to its window and on to the event.
interface IDropTarget;
interface IInternetSecurityMgrSite;

// Declarations only: each identifier needs exactly one definition in some source file, or code
// that uses it fails to link.
extern const CLSID CLSID_WebBrowser;
extern const IID IID_IWebBrowser2;
extern const IID DIID_DWebBrowserEvents2;
extern const IID IID_IDocHostUIHandler;
extern const IID IID_ICustomDoc;
extern const IID IID_IHTMLDocument2;
extern const IID IID_IDownloadManager;
extern const IID IID_IInternetSecurityManager;
extern const GUID SID_SDownloadManager;
extern const GUID SID_SInternetSecurityManager;
extern const GUID CGID_DocHostCommandHandler;

// DWebBrowserEvents2 dispatch ids.
#define DISPID_STATUSTEXTCHANGE 102
#define DISPID_COMMANDSTATECHANGE 105
#define DISPID_TITLECHANGE 113
// Event arguments reach IDispatch::Invoke in reverse order, so this event's last parameter, the
// by-reference cancel flag, is rgvarg[0].
#define DISPID_BEFORENAVIGATE2 250
#define DISPID_NAVIGATECOMPLETE2 252
#define DISPID_DOCUMENTCOMPLETE 259
#define DISPID_NAVIGATEERROR 271
#define DISPID_NEWWINDOW3 273

// The security manager's answer that leaves the decision to the system's default.
#define INET_E_DEFAULT_ACTION ((HRESULT)0x800C0011L)

// Separate bits, combined with OR in dwFlags: both together give 0x00200004.
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_NO3DOUTERBORDER 0x00200000

typedef struct _DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
} DOCHOSTUIINFO;

// Passed along only.
typedef struct _tagBINDINFO BINDINFO;

// The methods left out leave no gaps in the vtable, so slot positions differ from the full
// interface. An object used through this pointer must be built against this declaration.
interface IWebBrowser2 : public IDispatch {
  STDMETHOD(get_Document)(IDispatch** document) PURE;
  STDMETHOD(Navigate2)
  (VARIANT* url, VARIANT* flags, VARIANT* target_frame, VARIANT* post_data, VARIANT* headers) PURE;
};

// Implemented on the container's side and called by the document. Every method is pure, so an
// implementer has to define all of them, including those it merely answers with E_NOTIMPL.
interface IDocHostUIHandler : public IUnknown {
  STDMETHOD(ShowContextMenu)
  (DWORD id, POINT* point, IUnknown* command_target, IDispatch* object) PURE;
  STDMETHOD(GetHostInfo)(DOCHOSTUIINFO* info) PURE;
  STDMETHOD(ShowUI)
  (DWORD id, IOleInPlaceActiveObject* active_object, IOleCommandTarget* command_target,
   IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) PURE;
  STDMETHOD(HideUI)() PURE;
  STDMETHOD(UpdateUI)() PURE;
  STDMETHOD(EnableModeless)(BOOL enable) PURE;
  STDMETHOD(OnDocWindowActivate)(BOOL activate) PURE;
  STDMETHOD(OnFrameWindowActivate)(BOOL activate) PURE;
  STDMETHOD(ResizeBorder)(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame_window) PURE;
  STDMETHOD(TranslateAccelerator)(LPMSG message, const GUID* group, DWORD command) PURE;
  STDMETHOD(GetOptionKeyPath)(LPOLESTR* key, DWORD reserved) PURE;
  STDMETHOD(GetDropTarget)(IDropTarget* target, IDropTarget** replacement) PURE;
  STDMETHOD(GetExternal)(IDispatch** external) PURE;
  STDMETHOD(TranslateUrl)(DWORD translate, LPWSTR url, LPWSTR* translated) PURE;
  STDMETHOD(FilterDataObject)(IDataObject* object, IDataObject** filtered) PURE;
};

// Obtained by querying the object that get_Document returns.
interface ICustomDoc : public IUnknown {
  STDMETHOD(SetUIHandler)(IDocHostUIHandler* handler) PURE;
};

// An event's properties are read by name through IDispatch.
interface IHTMLEventObj : public IDispatch {};

interface IHTMLWindow2 : public IDispatch {
  STDMETHOD(get_event)(IHTMLEventObj** event) PURE;
};

// First step towards a script error's details: the window found here supplies the event. Each
// getter returns an interface pointer that the caller has to release.
interface IHTMLDocument2 : public IDispatch {
  STDMETHOD(get_parentWindow)(IHTMLWindow2** window) PURE;
};

// BINDINFO is an incomplete type here, so an implementation can pass bind_info on but can't read
// its fields.
interface IDownloadManager : public IUnknown {
  STDMETHOD(Download)
  (IMoniker* moniker, IBindCtx* context, DWORD bind_verb, LONG bind_flags, BINDINFO* bind_info,
   LPCOLESTR headers, LPCOLESTR redirect, UINT code_page) PURE;
};

// For a question it doesn't want to decide, an implementation returns INET_E_DEFAULT_ACTION.
// ProcessUrlAction fills a buffer the caller supplies, policy_size bytes long, while
// QueryCustomPolicy hands back a buffer through a pointer to a pointer.
interface IInternetSecurityManager : public IUnknown {
  STDMETHOD(SetSecuritySite)(IInternetSecurityMgrSite* site) PURE;
  STDMETHOD(GetSecuritySite)(IInternetSecurityMgrSite** site) PURE;
  STDMETHOD(MapUrlToZone)(LPCWSTR url, DWORD* zone, DWORD flags) PURE;
  STDMETHOD(GetSecurityId)
  (LPCWSTR url, BYTE* security_id, DWORD* size, DWORD_PTR reserved) PURE;
  STDMETHOD(ProcessUrlAction)
  (LPCWSTR url, DWORD action, BYTE* policy, DWORD policy_size, BYTE* context, DWORD context_size,
   DWORD flags, DWORD reserved) PURE;
  STDMETHOD(QueryCustomPolicy)
  (LPCWSTR url, REFGUID key, BYTE** policy, DWORD* policy_size, BYTE* context, DWORD context_size,
   DWORD reserved) PURE;
  STDMETHOD(SetZoneMapping)(DWORD zone, LPCWSTR pattern, DWORD flags) PURE;
  STDMETHOD(GetZoneMappings)(DWORD zone, IEnumString** patterns, DWORD flags) PURE;
};
