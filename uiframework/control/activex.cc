// CActiveXUI: a control that hosts an OLE control in place, windowless or in a host window.
#include "uiframework/control/activex.h"

#include <cwchar>
#include <new>

#include "uiframework/control/activex_ctrl.h"

namespace uifw {

namespace {

// The last mouse message a windowless control is offered.
constexpr UINT kLastMouseMessage = 0x020D;

// The class text as the system reads it: at most 99 characters.
CLSID ClsidFromText(LPCTSTR text) {
  // The buffer starts zeroed and at most 99 of its 100 characters are written, so the text is
  // always terminated.
  OLECHAR buffer[100] = {};
  std::wcsncpy(buffer, text, 99);
  // GUID_NULL stands for "no class", the value that CreateActiveX refuses.
  CLSID clsid = GUID_NULL;
  if (buffer[0] == L'{') {
    ::CLSIDFromString(buffer, &clsid);
  } else {
    ::CLSIDFromProgID(buffer, &clsid);
  }
  return clsid;
}

// Pixels of the screen to HIMETRIC (hundredths of a millimetre).
SIZEL ConvertPixelsToHiMetric(SIZE pixels) {
  HDC screen = ::GetDC(nullptr);
  const int dpi_x = ::GetDeviceCaps(screen, LOGPIXELSX);
  const int dpi_y = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // An inch is 2540 HIMETRIC units: at 96 dpi, 192 pixels become 5080.
  return SIZEL{::MulDiv(pixels.cx, 2540, dpi_x), ::MulDiv(pixels.cy, 2540, dpi_y)};
}

RECTL ToRectl(const RECT& rc) { return RECTL{rc.left, rc.top, rc.right, rc.bottom}; }

typedef HRESULT(STDMETHODCALLTYPE* DllGetClassObjectProc)(REFCLSID clsid, REFIID iid,
                                                          LPVOID* object);

}  // namespace

CActiveXUI::CActiveXUI() = default;

// The call is qualified because a derived class's part is already gone here, so its override
// cannot run.
CActiveXUI::~CActiveXUI() { CActiveXUI::ReleaseControl(); }

// Returns null, rather than throwing, when memory runs out.
CControlUI* CActiveXUI::CreateControl() { return new (std::nothrow) CActiveXUI(); }

LPCTSTR CActiveXUI::GetClass() const { return L"ActiveXUI"; }

LPVOID CActiveXUI::GetInterface(LPCTSTR name) {
  // The pointer travels as a void pointer, so the caller must cast it back to CActiveXUI; a cast
  // straight to one of its base classes could miss that base's address.
  if (name != nullptr && std::wcscmp(name, L"ActiveX") == 0) return this;
  return CControlUI::GetInterface(name);
}

void CActiveXUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  if (std::wcscmp(pstrName, L"clsid") == 0) {
    // With delayed creation off, this creates the object at once, so "modulename" and
    // "delaycreate" take effect for it only when they are set before "clsid". With the default
    // delay the order does not matter until SetPos.
    CreateActiveXByName(pstrValue);
  } else if (std::wcscmp(pstrName, L"modulename") == 0) {
    SetModuleName(pstrValue);
  } else if (std::wcscmp(pstrName, L"delaycreate") == 0) {
    SetDelayCreate(std::wcscmp(pstrValue, L"true") == 0);
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

bool CActiveXUI::CreateActiveXByName(LPCTSTR pstrCLSID) {
  return CreateActiveX(ClsidFromText(pstrCLSID != nullptr ? pstrCLSID : L""));
}

bool CActiveXUI::CreateActiveX(const CLSID& clsid) {
  // False means only that no class was given. A creation that fails below still returns true;
  // IsCreated does not tell either, as it records the attempt.
  if (clsid == GUID_NULL) return false;
  // Clearing the flag lets the next SetPos create the new class. An object hosted before stays
  // until DoCreateControl releases it.
  m_bCreated = false;
  m_clsid = clsid;
  if (!m_bDelayCreate) DoCreateControl();
  return true;
}

void CActiveXUI::SetModuleName(LPCTSTR pstrText) { m_sModuleName = pstrText; }

bool CActiveXUI::IsDelayCreate() const { return m_bDelayCreate; }

void CActiveXUI::SetDelayCreate(bool bDelayCreate) {
  if (m_bDelayCreate == bDelayCreate) return;
  // Switching the delay off makes up for a creation still outstanding, provided that a class has
  // been set.
  if (!bDelayCreate && !m_bCreated && m_clsid != GUID_NULL) DoCreateControl();
  m_bDelayCreate = bDelayCreate;
}

bool CActiveXUI::IsKeepOpen() const { return m_bKeepOpen; }

void CActiveXUI::SetKeepOpen(bool bKeepOpen) { m_bKeepOpen = bKeepOpen; }

HRESULT CActiveXUI::QueryControl(REFIID iid, LPVOID* ppRet) {
  if (ppRet == nullptr) return E_POINTER;
  // E_PENDING tells the caller that no object exists yet, which is normal before the first SetPos
  // of a delayed control.
  if (m_pUnk == nullptr) return E_PENDING;
  return m_pUnk->QueryInterface(iid, ppRet);
}

// Takes the object down in the reverse sense of DoCreateControl and may be called repeatedly,
// since each pointer is tested and then cleared. m_bCreated stays as it is, so a later SetPos does
// not bring the control back; CreateActiveX with a class does.
void CActiveXUI::ReleaseControl() {
  if (m_pManager != nullptr) m_pManager->RemoveMessageFilter(this);
  if (m_pUnk != nullptr) {
    IObjectWithSite* with_site = nullptr;
    if (SUCCEEDED(
            m_pUnk->QueryInterface(IID_IObjectWithSite, reinterpret_cast<LPVOID*>(&with_site))) &&
        with_site != nullptr) {
      // The object may hold references to its site, so both site links are cut before the last
      // reference held here is dropped.
      with_site->SetSite(nullptr);
      with_site->Release();
    }
    if (!IsKeepOpen()) m_pUnk->Close(OLECLOSE_NOSAVE);
    m_pUnk->SetClientSite(nullptr);
    m_pUnk->Release();
    m_pUnk = nullptr;
  }
  if (m_pControl != nullptr) {
    // The site is reference-counted and may outlive this host, so its pointer back is cleared
    // before the release.
    m_pControl->m_pOwner = nullptr;
    m_pControl->Release();
    m_pControl = nullptr;
  }
  m_hwndHost = nullptr;
}

IUnknown* CActiveXUI::CreateFromModule() {
  if (m_sModuleName.IsEmpty()) return nullptr;
  // Only modules of this process are found; a name from markup never loads code.
  HMODULE module = ::LoadLibraryW(m_sModuleName.GetData());
  if (module == nullptr) return nullptr;
  // Through a generic function pointer type, which converts to any other without a warning.
  auto get_class_object = reinterpret_cast<DllGetClassObjectProc>(
      reinterpret_cast<void (*)()>(::GetProcAddress(module, "DllGetClassObject")));
  // The factory is asked for IOleObject, though the result is kept as IUnknown; DoCreateControl
  // queries for the interface again.
  IUnknown* created = nullptr;
  IClassFactory* factory = nullptr;
  if (get_class_object != nullptr &&
      SUCCEEDED(
          get_class_object(m_clsid, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory))) &&
      factory != nullptr) {
    if (FAILED(factory->CreateInstance(nullptr, IID_IOleObject,
                                       reinterpret_cast<LPVOID*>(&created)))) {
      created = nullptr;
    }
    factory->Release();
  }
  // The module stays loaded while an object of it lives.
  if (created == nullptr) ::FreeLibrary(module);
  return created;
}

bool CActiveXUI::DoCreateControl() {
  ReleaseControl();
  // A derived host's release keeps the object; a new creation must not leak it.
  CActiveXUI::ReleaseControl();
  // Set before anything can fail, so that SetPos does not repeat a failed creation at every
  // layout.
  m_bCreated = true;

  IUnknown* created = CreateFromModule();
  // The system's class registration is the second choice, used when no module is named or the
  // module did not make the object.
  if (created == nullptr && FAILED(::CoCreateInstance(m_clsid, nullptr, CLSCTX_ALL, IID_IOleControl,
                                                      reinterpret_cast<LPVOID*>(&created)))) {
    return false;
  }
  if (created == nullptr) return false;
  IOleObject* object = nullptr;
  if (FAILED(created->QueryInterface(IID_IOleObject, reinterpret_cast<LPVOID*>(&object)))) {
    object = nullptr;
  }
  // QueryInterface has added a reference of its own, so the creation reference goes whether or not
  // the query succeeded.
  created->Release();
  if (object == nullptr) return false;
  // From here on the member owns the reference, and early returns leave the clean-up to
  // ReleaseControl.
  m_pUnk = object;

  m_pControl = new (std::nothrow) CActiveXCtrl();
  if (m_pControl == nullptr) return false;
  m_pControl->m_pOwner = this;

  DWORD status = 0;
  // Without status bits the control is treated as visible and gets its client site after InitNew.
  if (FAILED(m_pUnk->GetMiscStatus(DVASPECT_CONTENT, &status))) status = 0;
  IOleClientSite* client_site = nullptr;
  m_pControl->QueryInterface(IID_IOleClientSite, reinterpret_cast<LPVOID*>(&client_site));
  HRESULT hr = S_OK;
  // Some controls need their site, for ambient properties for instance, while they initialise and
  // say so with this bit. The others get it after InitNew, so each object receives it once.
  if ((status & OLEMISC_SETCLIENTSITEFIRST) != 0) m_pUnk->SetClientSite(client_site);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(
          m_pUnk->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<LPVOID*>(&persist))) &&
      persist != nullptr) {
    hr = persist->InitNew();
    persist->Release();
    if (FAILED(hr)) {
      if (client_site != nullptr) client_site->Release();
      return false;
    }
  }
  if ((status & OLEMISC_SETCLIENTSITEFIRST) == 0) m_pUnk->SetClientSite(client_site);

  LPVOID* view = reinterpret_cast<LPVOID*>(&m_pControl->m_pViewObject);
  // Tries the richest interface first. IViewObjectEx extends IViewObject2, which extends
  // IViewObject, so one pointer can hold any of them; DoPaint needs just Draw, while hit testing
  // asks for IViewObjectEx again.
  hr = m_pUnk->QueryInterface(IID_IViewObjectEx, view);
  if (FAILED(hr)) hr = m_pUnk->QueryInterface(IID_IViewObject2, view);
  if (FAILED(hr)) hr = m_pUnk->QueryInterface(IID_IViewObject, view);
  if (FAILED(hr)) m_pControl->m_pViewObject = nullptr;

  m_pUnk->SetHostNames(L"UIActiveX", nullptr);
  // Sent before activation, when m_pUnk is already set and QueryControl can reach the object.
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"showactivex", 0, 0, false);
  // Activation needs the manager's paint window. Controls marked invisible at run time are hosted
  // without being activated.
  if ((status & OLEMISC_INVISIBLEATRUNTIME) == 0 && m_pManager != nullptr) {
    try {
      hr = m_pUnk->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, client_site, 0,
                          m_pManager->GetPaintWindow(), &m_rcItem);
    } catch (...) {
      // A control that throws stays loaded but inactive.
    }
  }
  IObjectWithSite* with_site = nullptr;
  if (SUCCEEDED(
          m_pUnk->QueryInterface(IID_IObjectWithSite, reinterpret_cast<LPVOID*>(&with_site))) &&
      with_site != nullptr) {
    with_site->SetSite(static_cast<IOleClientSite*>(m_pControl));
    with_site->Release();
  }
  // Balances the QueryInterface above; m_pControl keeps its own reference to the site.
  if (client_site != nullptr) client_site->Release();
  // Reports the activation's result or, when no activation completed, that of the last view query.
  return SUCCEEDED(hr);
}

void CActiveXUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Must come first: it stores the rectangle in m_rcItem, which the activation and all the placing
  // below read.
  CControlUI::SetPos(rc, bNeedInvalidate);
  // This is where a delayed control comes into being, with its rectangle already known.
  if (!m_bCreated) DoCreateControl();
  if (m_pUnk == nullptr || m_pControl == nullptr) return;

  // SetExtent takes HIMETRIC units, whereas SetObjectRects below takes pixels.
  SIZEL extent =
      ConvertPixelsToHiMetric(SIZE{m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top});
  m_pUnk->SetExtent(DVASPECT_CONTENT, &extent);
  if (m_pControl->m_pInPlaceObject != nullptr) {
    CUIRect rect(m_rcItem);
    // A windowless control is placed in the paint window's coordinates. A windowed one lives in a
    // host window that is itself moved to m_rcItem, so its rectangle must not carry that offset a
    // second time.
    if (!m_pControl->m_bWindowless) rect.ResetOffset();
    m_pControl->m_pInPlaceObject->SetObjectRects(&rect, &rect);
  }
  if (!m_pControl->m_bWindowless && m_pControl->HostWindow() != nullptr) {
    ::MoveWindow(m_pControl->HostWindow(), m_rcItem.left, m_rcItem.top,
                 m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top, TRUE);
  }
}

void CActiveXUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  CControlUI::Move(szOffset, bNeedInvalidate);
  // A move keeps the size, so the extent is not sent again; the host window is a real window and
  // has to follow the control explicitly.
  if (m_pControl != nullptr && !m_pControl->m_bWindowless && m_pControl->HostWindow() != nullptr) {
    ::MoveWindow(m_pControl->HostWindow(), m_rcItem.left, m_rcItem.top,
                 m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top, TRUE);
  }
}

void CActiveXUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  // Runs after the base class has stored the new state, because ShowHostWindow reads it through
  // IsVisible. SetInternVisible keeps the same order.
  ShowHostWindow();
}

void CActiveXUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  ShowHostWindow();
}

LRESULT CActiveXUI::TranslateInHostWindow(IUnknown* object, MSG* pMsg) const {
  // Focus usually sits in a child window of the hosted control, so the search climbs the parents
  // from the focus window until it meets the host. With no focus or no host on the way, the key is
  // not for this control.
  for (HWND window = ::GetFocus(); window != nullptr; window = ::GetParent(window)) {
    if (window != m_hwndHost) continue;
    IOleInPlaceActiveObject* active = nullptr;
    if (FAILED(object->QueryInterface(IID_IOleInPlaceActiveObject,
                                      reinterpret_cast<LPVOID*>(&active))) ||
        active == nullptr) {
      return S_FALSE;
    }
    // The object's own answer is passed on: S_OK means that it used the key, S_FALSE that the key
    // is still free.
    const HRESULT hr = active->TranslateAccelerator(pMsg);
    active->Release();
    return hr;
  }
  return S_FALSE;
}

void CActiveXUI::ShowHostWindow() {
  if (m_hwndHost == nullptr || (m_pControl != nullptr && m_pControl->m_bWindowless)) return;
  ::ShowWindow(m_hwndHost, IsVisible() ? SW_SHOW : SW_HIDE);
}

bool CActiveXUI::DoPaint(HDC hDC, const RECT& /*rcPaint*/, CControlUI* /*pStopControl*/) {
  // Only a windowless control is drawn here, as a windowed one paints its own window.
  if (m_pControl != nullptr && m_pControl->m_bWindowless && m_pControl->m_pViewObject != nullptr) {
    const RECTL bounds = ToRectl(m_rcItem);
    m_pControl->m_pViewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hDC, &bounds,
                                    &bounds, nullptr, 0);
  }
  // Returned whether or not anything was drawn; a failing Draw is not reported.
  return true;
}

LRESULT CActiveXUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  // Windowed controls get their messages from the system directly, so just an active windowless
  // one needs forwarding. The early returns leave bHandled untouched.
  if (m_pControl == nullptr || !m_pControl->m_bInPlaceActive ||
      m_pControl->m_pInPlaceObject == nullptr || !m_pControl->m_bWindowless) {
    return 0;
  }
  const bool mouse = uMsg >= WM_MOUSEFIRST && uMsg <= kLastMouseMessage;
  if (!IsMouseEnabled() && mouse) return 0;
  bool handled_if_answered = false;
  if (mouse || uMsg == WM_SETCURSOR) {
    DWORD hit = HITRESULT_OUTSIDE;
    // While the control holds the capture it gets mouse messages wherever the pointer is, as a
    // drag that leaves its area requires.
    if (m_pControl->m_bCaptured) {
      hit = HITRESULT_HIT;
    } else if (m_pControl->m_pViewObject != nullptr) {
      // Without IViewObjectEx the hit stays "outside", so such a control gets mouse messages only
      // during capture.
      IViewObjectEx* view = nullptr;
      if (SUCCEEDED(m_pControl->m_pViewObject->QueryInterface(IID_IViewObjectEx,
                                                              reinterpret_cast<LPVOID*>(&view))) &&
          view != nullptr) {
        // The cast to SHORT keeps negative coordinates: a low word of 0xFFF6 becomes -10, not
        // 65526.
        const POINT point = {static_cast<SHORT>(LOWORD(lParam)),
                             static_cast<SHORT>(HIWORD(lParam))};
        view->QueryHitPoint(DVASPECT_CONTENT, &m_rcItem, point, 0, &hit);
        view->Release();
      }
    }
    if (hit != HITRESULT_HIT) return 0;
    // WM_SETCURSOR is offered to the control but never marked as handled, even when the control
    // answers it.
    handled_if_answered = uMsg != WM_SETCURSOR;
  } else if (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST) {
    // Keys go to the control only while it has the framework's focus.
    if (!IsFocused()) return 0;
    handled_if_answered = true;
  } else if (uMsg != WM_HELP && uMsg != WM_CONTEXTMENU) {
    return 0;
  }
  LRESULT result = 0;
  // The downcast is valid only for a windowless object, which the m_bWindowless test at the top
  // ensures.
  auto* windowless = static_cast<IOleInPlaceObjectWindowless*>(m_pControl->m_pInPlaceObject);
  if (windowless->OnWindowMessage(uMsg, wParam, lParam, &result) == S_OK) {
    // Help and context-menu messages arrive here with the flag still false, so they are forwarded
    // without being claimed.
    bHandled = handled_if_answered;
  }
  return result;
}

HRESULT CActiveXUI::ConnectEventSink(IUnknown* source, REFIID events, IDispatch* sink, bool connect,
                                     DWORD* cookie) {
  IConnectionPointContainer* container = nullptr;
  HRESULT hr =
      source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<LPVOID*>(&container));
  // A success code with a null pointer is turned into E_NOINTERFACE, so the caller never sees
  // success without a connection.
  if (FAILED(hr) || container == nullptr) return FAILED(hr) ? hr : E_NOINTERFACE;
  IConnectionPoint* point = nullptr;
  hr = container->FindConnectionPoint(events, &point);
  container->Release();
  if (FAILED(hr) || point == nullptr) return FAILED(hr) ? hr : E_NOINTERFACE;
  // Advise writes the cookie and Unadvise needs that same value, so the caller must keep it for as
  // long as the connection lasts.
  hr = connect ? point->Advise(sink, cookie) : point->Unadvise(*cookie);
  point->Release();
  return hr;
}

}  // namespace uifw
