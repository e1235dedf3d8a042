// A small in-process OLE control for the host tests: registered through the COM stand-in, it
// answers what it is configured to, records what the host calls, and counts its references.
// The test owns every fake; releases only count down, so a count left above 0 is a leak.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "uiframework/control/flash.h"
#include "win/ole_control.h"
#include "win/web_browser.h"

namespace uifw {

// Reference counting of a test-owned fake.
class FakeRefs {
 public:
  ULONG refs() const { return refs_; }

 protected:
  ULONG Up() { return ++refs_; }
  ULONG Down() { return --refs_; }

 private:
  std::atomic<ULONG> refs_{0};
};

// A script-error event object: records the property names it is asked for.
class FakeEventObject : public IHTMLEventObj, public FakeRefs {
 public:
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* object) override;
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
   EXCEPINFO* exception, UINT* arg_error) override;

  std::vector<std::wstring> names;
  std::vector<LCID> locales;
  int reads = 0;
};

class FakeHtmlWindow : public IHTMLWindow2, public FakeRefs {
 public:
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* object) override;
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
   EXCEPINFO* exception, UINT* arg_error) override;
  STDMETHOD(get_event)(IHTMLEventObj** event) override;

  FakeEventObject event;
};

// A browser document: takes a document host handler and leads to the window's event.
class FakeDocument : public IHTMLDocument2, public ICustomDoc, public FakeRefs {
 public:
  ~FakeDocument();
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* object) override;
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
   EXCEPINFO* exception, UINT* arg_error) override;
  STDMETHOD(get_parentWindow)(IHTMLWindow2** window) override;
  STDMETHOD(SetUIHandler)(IDocHostUIHandler* handler) override;
  // Lets the handler go, as a document does when it is unloaded.
  void DropHandler();

  IDocHostUIHandler* handler = nullptr;
  FakeHtmlWindow window;
};

// What the fake control offers and does.
struct FakeControlOptions {
  DWORD misc_status = 0;
  bool ask_windowless = true;  // asks the site for windowless activation
  bool windowless = true;      // offers IOleInPlaceObjectWindowless
  bool view_object = true;     // offers IViewObject and IViewObject2
  bool view_object_ex = true;  // offers IViewObjectEx
  bool persist = true;         // offers IPersistStreamInit
  HRESULT init_new = S_OK;
  bool events = false;   // offers IConnectionPointContainer
  bool browser = false;  // offers IWebBrowser2
  bool flash = false;    // offers IShockwaveFlash
  bool throw_in_do_verb = false;
  COLORREF paint = RGB(255, 0, 0);
  // Part of the drawn bounds (relative to their top-left) that counts as a hit.
  RECT hit = {0, 0, 10000, 10000};
  HRESULT window_message_answer = S_OK;
  LRESULT window_message_result = 7;
};

class FakeOleControl : public IOleObject,
                       public IOleControl,
                       public IViewObjectEx,
                       public IOleInPlaceObjectWindowless,
                       public IOleInPlaceActiveObject,
                       public IPersistStreamInit,
                       public IObjectWithSite,
                       public IConnectionPointContainer,
                       public IConnectionPoint,
                       public IWebBrowser2,
                       public IShockwaveFlash,
                       public FakeRefs {
 public:
  explicit FakeOleControl(FakeControlOptions options = {}) : options(options) {}
  ~FakeOleControl();

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* object) override;
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }

  // IOleObject
  STDMETHOD(SetClientSite)(IOleClientSite* site) override;
  STDMETHOD(SetHostNames)(LPCOLESTR container_app, LPCOLESTR container_object) override;
  STDMETHOD(Close)(DWORD save_option) override;
  STDMETHOD(DoVerb)
  (LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent, LPCRECT rect) override;
  STDMETHOD(SetExtent)(DWORD aspect, SIZEL* size) override;
  STDMETHOD(GetMiscStatus)(DWORD aspect, DWORD* status) override;
  // IViewObjectEx
  STDMETHOD(Draw)
  (DWORD aspect, LONG index, void* aspect_info, DVTARGETDEVICE* target_device, HDC target_dc,
   HDC draw_dc, LPCRECTL bounds, LPCRECTL window_bounds, ViewObjectContinue should_continue,
   ULONG_PTR continue_argument) override;
  STDMETHOD(QueryHitPoint)
  (DWORD aspect, LPCRECT bounds, POINT location, LONG close_hint, DWORD* hit_result) override;
  // IOleWindow, IOleInPlaceObjectWindowless, IOleInPlaceActiveObject
  STDMETHOD(GetWindow)(HWND* window) override;
  STDMETHOD(ContextSensitiveHelp)(BOOL enter_mode) override;
  STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT clip) override;
  STDMETHOD(OnWindowMessage)(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  STDMETHOD(TranslateAccelerator)(LPMSG message) override;
  // IPersistStreamInit
  STDMETHOD(InitNew)() override;
  // IObjectWithSite
  STDMETHOD(SetSite)(IUnknown* site) override;
  STDMETHOD(GetSite)(REFIID riid, void** site) override;
  // IConnectionPointContainer, IConnectionPoint
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** point) override;
  STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) override;
  STDMETHOD(Unadvise)(DWORD cookie) override;
  // IDispatch, IWebBrowser2
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)
  (REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
   EXCEPINFO* exception, UINT* arg_error) override;
  STDMETHOD(get_Document)(IDispatch** document) override;
  STDMETHOD(Navigate2)
  (VARIANT* url, VARIANT* flags, VARIANT* target_frame, VARIANT* post_data,
   VARIANT* headers) override;

  // Calls the advised sink's IDispatch::Invoke with that id; E_FAIL without a sink.
  HRESULT FireEvent(DISPID id, REFIID riid = IID_NULL);

 private:
  // In-place activation through the client site, as a control does it for DoVerb.
  HRESULT ActivateInPlace();

 public:
  FakeControlOptions options;
  // Every call by name, in order.
  std::vector<std::string> calls;
  IOleClientSite* client_site = nullptr;
  IOleInPlaceSiteWindowless* in_place_site = nullptr;
  IOleInPlaceFrame* frame = nullptr;
  IUnknown* object_site = nullptr;
  IUnknown* sink = nullptr;
  IID advised_iid = GUID_NULL;
  std::wstring host_name;
  SIZEL extent = {0, 0};
  RECT object_rect = {0, 0, 0, 0};
  RECT drawn = {0, 0, 0, 0};
  HWND verb_parent = nullptr;
  RECT verb_rect = {0, 0, 0, 0};
  OLEINPLACEFRAMEINFO frame_info = {};
  std::vector<UINT> window_messages;
  std::vector<UINT> accelerators;
  std::vector<std::wstring> navigations;
  FakeDocument document;
};

// The class factory that hands out one FakeOleControl.
class FakeClassFactory : public IClassFactory, public FakeRefs {
 public:
  explicit FakeClassFactory(FakeOleControl* control) : control_(control) {}
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* object) override;
  STDMETHOD_(ULONG, AddRef)() override { return Up(); }
  STDMETHOD_(ULONG, Release)() override { return Down(); }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) override;
  STDMETHOD(LockServer)(BOOL lock) override;

  int instances = 0;

 private:
  FakeOleControl* control_;
};

// Registers a factory for a class for the life of the object; COM is initialised meanwhile.
class ScopedClassRegistration {
 public:
  ScopedClassRegistration(REFCLSID clsid, IClassFactory* factory);
  ScopedClassRegistration(const ScopedClassRegistration&) = delete;
  ScopedClassRegistration& operator=(const ScopedClassRegistration&) = delete;
  ~ScopedClassRegistration();

 private:
  DWORD cookie_ = 0;
};

// The class text the tests use for the fake control.
extern const wchar_t kFakeClsidText[];
extern const CLSID kFakeClsid;

}  // namespace uifw
