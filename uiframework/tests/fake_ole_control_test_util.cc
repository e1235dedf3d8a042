// A small in-process OLE control for the host tests.
#include <gtest/gtest.h>

#include <stdexcept>

#include "uiframework/tests/fake_ole_control.h"

namespace uifw {

// Implements a configurable OLE control and the objects around it, so that a host can be driven
// through creation, activation, drawing, events and closing. The registered factory hands out the
// one control it was given; the control's QueryInterface offers interfaces according to its
// options, and its methods record what the host did. DoVerb activates through the client site set
// earlier, and Close undoes that. From the control a caller reaches the document, its window and
// the window's event, which are nested members. Reference counts never delete anything, so the
// test must keep each object alive for as long as the host uses it.
const wchar_t kFakeClsidText[] = L"{0B4E9C1A-5D2F-4E61-9A3B-7C8D9E0F1A2B}";
// The same id as the text above, so the two must change together; the last two groups of the text
// form the eight-byte array.
const CLSID kFakeClsid = {
    0x0B4E9C1A, 0x5D2F, 0x4E61, {0x9A, 0x3B, 0x7C, 0x8D, 0x9E, 0x0F, 0x1A, 0x2B}};

namespace {

// Hands out `part` with a reference.
template <typename Part>
HRESULT Give(Part* part, LPVOID* object) {
  *object = part;
  // Callers name Part explicitly because each interface base of an object can have its own
  // address, and a void pointer can't be adjusted later. The added reference is the caller's to
  // release.
  part->AddRef();
  return S_OK;
}

// Takes the pointer by reference so that the holder itself becomes null; a second call then does
// nothing, which lets Close and the destructor both release the same member.
template <typename T>
void ReleaseHeld(T*& held) {
  if (held != nullptr) held->Release();
  held = nullptr;
}

}  // namespace

// ---- FakeEventObject ----

STDMETHODIMP FakeEventObject::QueryInterface(REFIID riid, LPVOID* object) {
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch) return Give<IDispatch>(this, object);
  return E_NOINTERFACE;
}

STDMETHODIMP FakeEventObject::GetTypeInfoCount(UINT* /*count*/) { return E_NOTIMPL; }
STDMETHODIMP FakeEventObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP FakeEventObject::GetIDsOfNames(REFIID, LPOLESTR* names_in, UINT count, LCID locale,
                                            DISPID* ids) {
  // Accepts one name per call. The id is the name's position in the record, starting at 1: the
  // first lookup gives 1, the second 2, and a repeated name is recorded again under a new id.
  if (count != 1) return E_INVALIDARG;
  names.push_back(names_in[0]);
  locales.push_back(locale);
  ids[0] = static_cast<DISPID>(names.size());
  return S_OK;
}

STDMETHODIMP FakeEventObject::Invoke(DISPID, REFIID riid, LCID, WORD flags, DISPPARAMS*,
                                     VARIANT* result, EXCEPINFO*, UINT*) {
  // Only a plain property read with room for a result is accepted and counted. The id is ignored,
  // so each property has the same value.
  if (riid != IID_NULL || flags != DISPATCH_PROPERTYGET || result == nullptr) return E_INVALIDARG;
  ++reads;
  // A string value, which the reader must free.
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocString(L"value");
  return S_OK;
}

// ---- FakeHtmlWindow ----

STDMETHODIMP FakeHtmlWindow::QueryInterface(REFIID riid, LPVOID* object) {
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch) return Give<IDispatch>(this, object);
  return E_NOINTERFACE;
}

STDMETHODIMP FakeHtmlWindow::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP FakeHtmlWindow::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP FakeHtmlWindow::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
STDMETHODIMP FakeHtmlWindow::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                    UINT*) {
  return E_NOTIMPL;
}

STDMETHODIMP FakeHtmlWindow::get_event(IHTMLEventObj** out) {
  *out = &event;
  // The event is a member of the window, so this reference doesn't keep it alive; it only lets
  // event.refs() show whether the caller released it.
  event.AddRef();
  return S_OK;
}

// ---- FakeDocument ----

FakeDocument::~FakeDocument() { DropHandler(); }

STDMETHODIMP FakeDocument::QueryInterface(REFIID riid, LPVOID* object) {
  *object = nullptr;
  // IUnknown goes through the same base each time, since COM compares IUnknown pointers to tell
  // whether two interfaces belong to one object.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument2) {
    return Give<IHTMLDocument2>(this, object);
  }
  if (riid == IID_ICustomDoc) return Give<ICustomDoc>(this, object);
  return E_NOINTERFACE;
}

STDMETHODIMP FakeDocument::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP FakeDocument::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP FakeDocument::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
STDMETHODIMP FakeDocument::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                  UINT*) {
  return E_NOTIMPL;
}

STDMETHODIMP FakeDocument::get_parentWindow(IHTMLWindow2** out) {
  *out = &window;
  window.AddRef();
  return S_OK;
}

STDMETHODIMP FakeDocument::SetUIHandler(IDocHostUIHandler* new_handler) {
  // The new handler is referenced before the old one is released, so setting the same handler
  // again can't drop its last reference. Null just lets the old one go.
  if (new_handler != nullptr) new_handler->AddRef();
  ReleaseHeld(handler);
  handler = new_handler;
  return S_OK;
}

void FakeDocument::DropHandler() { ReleaseHeld(handler); }

// ---- FakeOleControl ----

FakeOleControl::~FakeOleControl() {
  // Gives back whatever the host left connected; members already released by Close, Unadvise or a
  // null site are null and are skipped.
  ReleaseHeld(frame);
  ReleaseHeld(in_place_site);
  ReleaseHeld(client_site);
  ReleaseHeld(object_site);
  ReleaseHeld(sink);
}

STDMETHODIMP FakeOleControl::QueryInterface(REFIID riid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IOleObject) return Give<IOleObject>(this, object);
  if (riid == IID_IOleControl) return Give<IOleControl>(this, object);
  // IViewObjectEx extends both older view interfaces, so one pointer serves all three. The two
  // options are separate, so a test can offer the old interfaces and refuse the extended one.
  if ((riid == IID_IViewObject || riid == IID_IViewObject2) && options.view_object) {
    return Give<IViewObjectEx>(this, object);
  }
  if (riid == IID_IViewObjectEx && options.view_object_ex) return Give<IViewObjectEx>(this, object);
  // Answered whatever the windowless option says; that option only decides whether the windowless
  // interface can be asked for by its own id.
  if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow) {
    return Give<IOleInPlaceObjectWindowless>(this, object);
  }
  if (riid == IID_IOleInPlaceObjectWindowless && options.windowless) {
    return Give<IOleInPlaceObjectWindowless>(this, object);
  }
  if (riid == IID_IOleInPlaceActiveObject) return Give<IOleInPlaceActiveObject>(this, object);
  if (riid == IID_IPersistStreamInit && options.persist) {
    return Give<IPersistStreamInit>(this, object);
  }
  if (riid == IID_IObjectWithSite) return Give<IObjectWithSite>(this, object);
  if (riid == IID_IConnectionPointContainer && options.events) {
    return Give<IConnectionPointContainer>(this, object);
  }
  // IDispatch is answered only for a browser or flash control, and the browser wins if both are
  // set.
  if ((riid == IID_IWebBrowser2 || riid == IID_IDispatch) && options.browser) {
    return Give<IWebBrowser2>(this, object);
  }
  if ((riid == IID_IShockwaveFlash || riid == IID_IDispatch) && options.flash) {
    return Give<IShockwaveFlash>(this, object);
  }
  return E_NOINTERFACE;
}

STDMETHODIMP FakeOleControl::SetClientSite(IOleClientSite* site) {
  // A null site is logged under its own name, so tests can check that the host disconnected the
  // control and at what point.
  calls.push_back(site != nullptr ? "SetClientSite" : "SetClientSite(null)");
  if (site != nullptr) site->AddRef();
  ReleaseHeld(client_site);
  client_site = site;
  return S_OK;
}

STDMETHODIMP FakeOleControl::SetHostNames(LPCOLESTR container_app, LPCOLESTR container_object) {
  calls.push_back(container_object == nullptr ? "SetHostNames" : "SetHostNames(object)");
  host_name = container_app != nullptr ? container_app : L"";
  return S_OK;
}

STDMETHODIMP FakeOleControl::Close(DWORD save_option) {
  calls.push_back(save_option == OLECLOSE_NOSAVE ? "Close" : "Close(save)");
  // Undoes ActivateInPlace in reverse: the frame forgets the active object, then the site hears of
  // the deactivation, each before its pointer is released. On a control that was never activated,
  // only the call is recorded. The client site stays until SetClientSite replaces it.
  if (frame != nullptr) frame->SetActiveObject(nullptr, nullptr);
  ReleaseHeld(frame);
  if (in_place_site != nullptr) in_place_site->OnInPlaceDeactivate();
  ReleaseHeld(in_place_site);
  return S_OK;
}

// Needs a client site, so SetClientSite must come before the in-place verb. The references gained
// here, in in_place_site and frame, are held until Close or the destructor.
HRESULT FakeOleControl::ActivateInPlace() {
  if (client_site == nullptr) return E_UNEXPECTED;
  HRESULT hr = client_site->QueryInterface(IID_IOleInPlaceSiteWindowless,
                                           reinterpret_cast<LPVOID*>(&in_place_site));
  if (FAILED(hr)) return hr;
  // Compared with S_OK because a site refuses with S_FALSE, which SUCCEEDED would accept.
  if (in_place_site->CanInPlaceActivate() != S_OK) return E_FAIL;
  // Windowless only if the options ask for it and the site agrees; with ask_windowless off, the
  // site isn't even asked.
  const bool windowless = options.ask_windowless && in_place_site->CanWindowlessActivate() == S_OK;
  hr = in_place_site->OnInPlaceActivateEx(nullptr, windowless ? ACTIVATE_WINDOWLESS : 0);
  if (FAILED(hr)) return hr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position = {};
  RECT clip = {};
  // The caller fills in the structure's size before the call, as usual for such Windows
  // structures.
  frame_info.cb = sizeof(frame_info);
  hr = in_place_site->GetWindowContext(&frame, &document, &position, &clip, &frame_info);
  if (SUCCEEDED(hr) && frame != nullptr) frame->SetActiveObject(this, L"fake");
  return hr;
}

STDMETHODIMP FakeOleControl::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent,
                                    LPCRECT rect) {
  // The verb is logged as a number, so in-place activation, OLEIVERB_INPLACEACTIVATE, appears as
  // "DoVerb(-5)".
  calls.push_back("DoVerb(" + std::to_string(verb) + ")");
  verb_parent = parent;
  if (rect != nullptr) verb_rect = *rect;
  // Thrown after the call is recorded but before any activation, so the log shows the verb and no
  // site or frame has been taken.
  if (options.throw_in_do_verb) throw std::runtime_error("control failure");
  // Other verbs succeed without effect. So does a repeated in-place verb while in_place_site is
  // held; Close has to run before the control can activate again.
  if (verb != OLEIVERB_INPLACEACTIVATE || in_place_site != nullptr) return S_OK;
  return ActivateInPlace();
}

STDMETHODIMP FakeOleControl::SetExtent(DWORD aspect, SIZEL* size) {
  // Checked before recording, so a rejected call leaves no trace in calls.
  if (aspect != DVASPECT_CONTENT || size == nullptr) return E_INVALIDARG;
  calls.push_back("SetExtent");
  extent = *size;
  return S_OK;
}

STDMETHODIMP FakeOleControl::GetMiscStatus(DWORD aspect, DWORD* status) {
  if (aspect != DVASPECT_CONTENT) return E_INVALIDARG;
  calls.push_back("GetMiscStatus");
  *status = options.misc_status;
  return S_OK;
}

STDMETHODIMP FakeOleControl::Draw(DWORD aspect, LONG index, void*, DVTARGETDEVICE*, HDC,
                                  HDC draw_dc, LPCRECTL bounds, LPCRECTL, ViewObjectContinue,
                                  ULONG_PTR) {
  // -1 is the only index accepted, the value OLE prescribes for the content aspect.
  if (aspect != DVASPECT_CONTENT || index != -1 || bounds == nullptr) return E_INVALIDARG;
  // Kept so that tests can see where the host drew last; the whole rectangle is filled with the
  // configured colour.
  drawn = RECT{bounds->left, bounds->top, bounds->right, bounds->bottom};
  HBRUSH brush = CreateSolidBrush(options.paint);
  FillRect(draw_dc, &drawn, brush);
  DeleteObject(brush);
  return S_OK;
}

STDMETHODIMP FakeOleControl::QueryHitPoint(DWORD, LPCRECT bounds, POINT location, LONG,
                                           DWORD* hit_result) {
  // Works on a copy, moved from control-relative to the coordinates of bounds. With a hit area of
  // {0, 0, 10, 10} and bounds starting at (50, 20), it becomes {50, 20, 60, 30}: (59, 29) hits,
  // while (60, 29) is outside because PtInRect excludes the right and bottom edges.
  RECT hit = options.hit;
  OffsetRect(&hit, bounds->left, bounds->top);
  *hit_result = PtInRect(&hit, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

STDMETHODIMP FakeOleControl::GetWindow(HWND*) { return E_NOTIMPL; }
STDMETHODIMP FakeOleControl::ContextSensitiveHelp(BOOL) { return S_OK; }

STDMETHODIMP FakeOleControl::SetObjectRects(LPCRECT position, LPCRECT) {
  calls.push_back("SetObjectRects");
  object_rect = *position;
  return S_OK;
}

STDMETHODIMP FakeOleControl::OnWindowMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  // The message is recorded whatever the answer. Result and return code come from separate
  // options, so a test can make the control decline a message and still supply a result.
  window_messages.push_back(message);
  *result = options.window_message_result;
  return options.window_message_answer;
}

STDMETHODIMP FakeOleControl::TranslateAccelerator(LPMSG message) {
  accelerators.push_back(message->message);
  // S_OK tells the host that the key was consumed.
  return S_OK;
}

STDMETHODIMP FakeOleControl::InitNew() {
  calls.push_back("InitNew");
  return options.init_new;
}

STDMETHODIMP FakeOleControl::SetSite(IUnknown* site) {
  // This site is held separately from the client site, with its own reference and its own entries
  // in calls.
  calls.push_back(site != nullptr ? "SetSite" : "SetSite(null)");
  if (site != nullptr) site->AddRef();
  ReleaseHeld(object_site);
  object_site = site;
  return S_OK;
}

STDMETHODIMP FakeOleControl::GetSite(REFIID riid, void** site) {
  if (object_site == nullptr) return E_FAIL;
  return object_site->QueryInterface(riid, site);
}

STDMETHODIMP FakeOleControl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  // Any interface id is accepted and remembered, so a test can check which events the host asked
  // for. It is set at this lookup, even if Advise never follows. The control acts as its own
  // connection point.
  advised_iid = riid;
  return Give<IConnectionPoint>(this, reinterpret_cast<LPVOID*>(point));
}

STDMETHODIMP FakeOleControl::Advise(IUnknown* new_sink, DWORD* cookie) {
  // One sink at a time: a second Advise fails, unrecorded, until Unadvise is called with the
  // cookie 42 given out here.
  if (sink != nullptr) return E_FAIL;
  calls.push_back("Advise");
  new_sink->AddRef();
  sink = new_sink;
  *cookie = 42;
  return S_OK;
}

STDMETHODIMP FakeOleControl::Unadvise(DWORD cookie) {
  // Only a matching call is recorded, so "Unadvise" in calls means that a sink really was
  // released.
  if (cookie != 42 || sink == nullptr) return E_FAIL;
  calls.push_back("Unadvise");
  ReleaseHeld(sink);
  return S_OK;
}

STDMETHODIMP FakeOleControl::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP FakeOleControl::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP FakeOleControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
STDMETHODIMP FakeOleControl::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                    UINT*) {
  return E_NOTIMPL;
}

STDMETHODIMP FakeOleControl::get_Document(IDispatch** out) {
  // The document counts its own references, apart from the control's, so a leak shows on the
  // object that was leaked.
  return Give<IHTMLDocument2>(&document, reinterpret_cast<LPVOID*>(out));
}

STDMETHODIMP FakeOleControl::Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  if (url == nullptr || url->vt != VT_BSTR) return E_INVALIDARG;
  // The length comes from the BSTR itself, so a null character inside the URL doesn't cut it
  // short.
  navigations.emplace_back(url->bstrVal, SysStringLen(url->bstrVal));
  return S_OK;
}

// Delivers the event synchronously, without arguments, and returns the sink's own answer. The riid
// is passed on unchanged, so a test can also send one other than IID_NULL.
HRESULT FakeOleControl::FireEvent(DISPID id, REFIID riid) {
  if (sink == nullptr) return E_FAIL;
  IDispatch* dispatch = nullptr;
  // This temporary reference keeps the sink alive even if its handler calls Unadvise, and is given
  // back after the call.
  HRESULT hr = sink->QueryInterface(IID_IDispatch, reinterpret_cast<LPVOID*>(&dispatch));
  if (FAILED(hr)) return hr;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  hr = dispatch->Invoke(id, riid, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                        nullptr);
  dispatch->Release();
  return hr;
}

// ---- FakeClassFactory ----

STDMETHODIMP FakeClassFactory::QueryInterface(REFIID riid, LPVOID* object) {
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IClassFactory) return Give<IClassFactory>(this, object);
  return E_NOINTERFACE;
}

STDMETHODIMP FakeClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // Counts each request that gets past the aggregation check, even if the interface is then
  // refused. All of them reach the same control, so its recorded state carries over from one
  // creation to the next.
  ++instances;
  return control_->QueryInterface(riid, object);
}

STDMETHODIMP FakeClassFactory::LockServer(BOOL) { return S_OK; }

// ---- ScopedClassRegistration ----

ScopedClassRegistration::ScopedClassRegistration(REFCLSID clsid, IClassFactory* factory) {
  // COM must be initialised on this thread before a class can be registered.
  CoInitialize(nullptr);
  EXPECT_EQ(
      CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
      S_OK);
}

ScopedClassRegistration::~ScopedClassRegistration() {
  // Revoked while COM is still running, the reverse of the constructor's order; afterwards the
  // class can't be created through this registration.
  CoRevokeClassObject(cookie_);
  CoUninitialize();
}

}  // namespace uifw
