// CActiveXCtrl: the client site through which a hosted OLE control talks to its CActiveXUI.
#include "uiframework/control/activex_ctrl.h"

#include <new>

#include "uiframework/control/activex.h"
#include "uiframework/control/activex_enum.h"
#include "uiframework/control/activex_frame_wnd.h"
#include "uiframework/control/activex_wnd.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/ui_rect.h"

namespace uifw {

namespace {

// Answers the calls a hosted OLE control makes while it is activated, drawn, focused and shut
// down. OnInPlaceActivateEx picks one of two modes: windowless, where the control shares the paint
// manager's window, or windowed, where CreateHostWindow opens a CActiveXWnd for it. Either way the
// handle goes into the owner's m_hwndHost, which the drawing, capture and invalidation methods
// then use. OnInPlaceDeactivateEx drops the in-place object and the host window. Methods that
// cannot work without the owner return E_UNEXPECTED while m_pOwner is null, so a control may keep
// its site after the owner has been cleared.
RECTL ToRectl(const RECT& rc) { return RECTL{rc.left, rc.top, rc.right, rc.bottom}; }

}  // namespace

// Defined here rather than in the header because m_pWindow's unique_ptr needs the complete
// CActiveXWnd type, which the header only declares.
CActiveXCtrl::CActiveXCtrl() = default;

CActiveXCtrl::~CActiveXCtrl() {
  // Goes first: messages sent while the window is being destroyed, such as WM_KILLFOCUS, still
  // read and write fields of this object.
  DestroyHostWindow();
  if (m_pUnkSite != nullptr) m_pUnkSite->Release();
  if (m_pViewObject != nullptr) m_pViewObject->Release();
  if (m_pInPlaceObject != nullptr) m_pInPlaceObject->Release();
  if (m_hAccel != nullptr) ::DestroyAcceleratorTable(m_hAccel);
}

// DestroyWindow sends its messages synchronously to the CActiveXWnd, so the C++ object is freed
// only after that call has returned. Does nothing when no host window exists, as in windowless
// mode.
void CActiveXCtrl::DestroyHostWindow() {
  if (m_pWindow == nullptr) return;
  ::DestroyWindow(*m_pWindow);
  m_pWindow.reset();
}

HWND CActiveXCtrl::HostWindow() const {
  return m_pWindow != nullptr ? m_pWindow->GetHWND() : nullptr;
}

STDMETHODIMP CActiveXCtrl::QueryInterface(REFIID riid, LPVOID* ppvObject) {
  // A null out pointer is the one failure that writes nothing. For an unknown interface the caller
  // gets E_NOINTERFACE and a null pointer.
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // IUnknown must yield the same pointer on every query, since COM compares those pointers to
  // decide object identity. Several bases carry an IUnknown, so the IOleInPlaceSiteWindowless one
  // is fixed as the answer. That interface derives from the other in-place site interfaces and
  // IOleWindow, so one pointer serves all five ids.
  if (riid == IID_IUnknown || riid == IID_IOleInPlaceSiteWindowless ||
      riid == IID_IOleInPlaceSiteEx || riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) {
    *ppvObject = static_cast<IOleInPlaceSiteWindowless*>(this);
  } else if (riid == IID_IOleClientSite) {
    *ppvObject = static_cast<IOleClientSite*>(this);
  } else if (riid == IID_IOleControlSite) {
    *ppvObject = static_cast<IOleControlSite*>(this);
  } else if (riid == IID_IOleContainer) {
    *ppvObject = static_cast<IOleContainer*>(this);
  } else if (riid == IID_IObjectWithSite) {
    *ppvObject = static_cast<IObjectWithSite*>(this);
  } else {
    return E_NOINTERFACE;
  }
  // The returned pointer carries its own reference, which the caller must release.
  AddRef();
  return S_OK;
}

// A plain increment, not an interlocked one, so references must be taken and dropped on a single
// thread.
STDMETHODIMP_(ULONG) CActiveXCtrl::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) CActiveXCtrl::Release() {
  // The count is copied because m_dwRef no longer exists once the object has deleted itself.
  const ULONG count = --m_dwRef;
  if (count == 0) delete this;
  return count;
}

// ---- IObjectWithSite ----

STDMETHODIMP CActiveXCtrl::SetSite(IUnknown* pUnkSite) {
  // The old site's reference is given up before the new one is stored. Passing null therefore just
  // detaches the current site.
  if (m_pUnkSite != nullptr) {
    m_pUnkSite->Release();
    m_pUnkSite = nullptr;
  }
  if (pUnkSite != nullptr) {
    m_pUnkSite = pUnkSite;
    m_pUnkSite->AddRef();
  }
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetSite(REFIID riid, LPVOID* ppvSite) {
  if (ppvSite == nullptr) return E_POINTER;
  *ppvSite = nullptr;
  // Without a site there is nothing to query, and the caller's pointer has already been set to
  // null.
  if (m_pUnkSite == nullptr) return E_FAIL;
  return m_pUnkSite->QueryInterface(riid, ppvSite);
}

// ---- IOleClientSite ----

STDMETHODIMP CActiveXCtrl::SaveObject() { return E_NOTIMPL; }

STDMETHODIMP CActiveXCtrl::GetMoniker(DWORD /*dwAssign*/, DWORD /*dwWhichMoniker*/,
                                      IMoniker** ppmk) {
  // The out pointer is cleared even though the call fails, so a caller that releases it regardless
  // does not touch a stray value.
  if (ppmk != nullptr) *ppmk = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::GetContainer(IOleContainer** ppContainer) {
  if (ppContainer == nullptr) return E_POINTER;
  *ppContainer = nullptr;
  HRESULT hr = E_NOTIMPL;
  // An outer site, when one was set, is asked first, so its container takes precedence over this
  // object. E_NOTIMPL is only a starting value that leads to the fallback when there is no outer
  // site.
  if (m_pUnkSite != nullptr) {
    hr = m_pUnkSite->QueryInterface(IID_IOleContainer, reinterpret_cast<LPVOID*>(ppContainer));
  }
  // The fallback returns this object as its own container, with a reference added by
  // QueryInterface.
  if (FAILED(hr)) hr = QueryInterface(IID_IOleContainer, reinterpret_cast<LPVOID*>(ppContainer));
  return hr;
}

// Draws the control once, directly into the host's device context, without waiting for a paint
// message. With no view object it still succeeds and draws nothing.
STDMETHODIMP CActiveXCtrl::ShowObject() {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  HDC hDC = ::GetDC(m_pOwner->m_hwndHost);
  if (hDC == nullptr) return E_FAIL;
  if (m_pViewObject != nullptr) {
    const RECTL bounds = ToRectl(m_pOwner->GetPos());
    // The index -1 asks for the whole object. The owner's position serves both as the drawing
    // bounds and as the window bounds that a metafile context would need.
    m_pViewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hDC, &bounds, &bounds,
                        nullptr, 0);
  }
  ::ReleaseDC(m_pOwner->m_hwndHost, hDC);
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnShowWindow(BOOL /*fShow*/) { return E_NOTIMPL; }

STDMETHODIMP CActiveXCtrl::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- IOleInPlaceSiteWindowless ----

STDMETHODIMP CActiveXCtrl::CanWindowlessActivate() { return S_OK; }

STDMETHODIMP CActiveXCtrl::GetCapture() {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  // S_FALSE is also a success code, so a caller has to compare with S_OK; SUCCEEDED would be true
  // for both answers.
  return m_bCaptured ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetCapture(BOOL fCapture) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  m_bCaptured = fCapture == TRUE;
  if (fCapture != FALSE) {
    ::SetCapture(m_pOwner->m_hwndHost);
  } else {
    ::ReleaseCapture();
  }
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetFocus() {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  return m_bFocused ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetFocus(BOOL fFocus) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  // Only a request for focus reaches the owner. Giving focus up just changes the flag and leaves
  // the owner's focus alone.
  if (fFocus != FALSE) m_pOwner->SetFocus();
  m_bFocused = fFocus == TRUE;
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetDC(LPCRECT /*pRect*/, DWORD grfFlags, HDC* phDC) {
  if (phDC == nullptr) return E_POINTER;
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  if (m_bWindowless) return S_FALSE;
  *phDC = ::GetDC(m_pOwner->m_hwndHost);
  // The background is filled only when the control asks for it with OLEDC_PAINTBKGND.
  if ((grfFlags & OLEDC_PAINTBKGND) != 0) {
    CUIRect rect(m_pOwner->GetPos());
    // The device context has its origin at the host window's client corner, while GetPos includes
    // the owner's offset, so the offset is removed before filling.
    rect.ResetOffset();
    ::FillRect(*phDC, &rect, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::ReleaseDC(HDC hDC) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  ::ReleaseDC(m_pOwner->m_hwndHost, hDC);
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::InvalidateRect(LPCRECT pRect, BOOL fErase) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  // Win32 treats a null window handle in InvalidateRect as a request to repaint all windows, so it
  // is refused here.
  if (m_pOwner->m_hwndHost == nullptr) return E_FAIL;
  return ::InvalidateRect(m_pOwner->m_hwndHost, pRect, fErase) ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::InvalidateRgn(HRGN hRGN, BOOL fErase) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  return ::InvalidateRgn(m_pOwner->m_hwndHost, hRGN, fErase) ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::ScrollRect(INT /*dx*/, INT /*dy*/, LPCRECT /*pRectScroll*/,
                                      LPCRECT /*pRectClip*/) {
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::AdjustRect(LPRECT /*prc*/) { return S_OK; }

STDMETHODIMP CActiveXCtrl::OnDefWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                              LRESULT* plResult) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  // In windowless mode m_hwndHost is the paint manager's window, so default processing then runs
  // on that shared window.
  const LRESULT result = ::DefWindowProcW(m_pOwner->m_hwndHost, msg, wParam, lParam);
  if (plResult != nullptr) *plResult = result;
  return S_OK;
}

// ---- IOleInPlaceSiteEx ----

STDMETHODIMP CActiveXCtrl::OnInPlaceActivateEx(BOOL* /*pfNoRedraw*/, DWORD dwFlags) {
  if (m_pOwner == nullptr || m_pOwner->m_pUnk == nullptr) return E_UNEXPECTED;
  ::OleLockRunning(m_pOwner->m_pUnk, TRUE, FALSE);
  CPaintManagerUI* manager = m_pOwner->GetManager();
  HWND frame = manager != nullptr ? manager->GetPaintWindow() : nullptr;
  // Starting from a failure sends a call without ACTIVATE_WINDOWLESS straight into the windowed
  // branch below.
  HRESULT hr = E_FAIL;
  if ((dwFlags & ACTIVATE_WINDOWLESS) != 0) {
    hr = m_pOwner->m_pUnk->QueryInterface(IID_IOleInPlaceObjectWindowless,
                                          reinterpret_cast<LPVOID*>(&m_pInPlaceObject));
    if (SUCCEEDED(hr) && m_pInPlaceObject != nullptr) {
      m_bWindowless = true;
      m_pOwner->m_hwndHost = frame;
      // A windowless control has no window to receive input, so the owner is registered to see the
      // messages of the shared one.
      if (manager != nullptr) manager->AddMessageFilter(m_pOwner);
    } else {
      m_pInPlaceObject = nullptr;
    }
  }
  if (FAILED(hr)) {
    m_bWindowless = false;
    // The window has to exist before the control's rectangles are set, because in this mode they
    // are relative to it.
    hr = CreateHostWindow();
    if (FAILED(hr)) return hr;
    hr = m_pOwner->m_pUnk->QueryInterface(IID_IOleInPlaceObject,
                                          reinterpret_cast<LPVOID*>(&m_pInPlaceObject));
    if (FAILED(hr)) m_pInPlaceObject = nullptr;
  }
  if (m_pInPlaceObject != nullptr && !m_pOwner->IsKeepOpen()) {
    CUIRect rect(m_pOwner->GetPos());
    // A windowless control is placed in the coordinates of the shared window and keeps the owner's
    // offset. A windowed one fills its own host window, whose client area starts at 0,0.
    if (!m_bWindowless) rect.ResetOffset();
    m_pInPlaceObject->SetObjectRects(&rect, &rect);
  }
  // A host window may exist while this is false: if the query for IOleInPlaceObject fails, the
  // window stays until deactivation or destruction.
  m_bInPlaceActive = SUCCEEDED(hr);
  return hr;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivateEx(BOOL /*fNoRedraw*/) {
  m_bInPlaceActive = false;
  if (m_pInPlaceObject != nullptr) {
    m_pInPlaceObject->Release();
    // Cleared so that the destructor does not release the same reference a second time.
    m_pInPlaceObject = nullptr;
  }
  DestroyHostWindow();
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::RequestUIActivate() { return S_OK; }

// ---- IOleInPlaceSite ----

STDMETHODIMP CActiveXCtrl::CanInPlaceActivate() { return S_OK; }

// Passing no flags means this older entry point takes the windowed path, even for a control that
// could run windowless.
STDMETHODIMP CActiveXCtrl::OnInPlaceActivate() { return OnInPlaceActivateEx(nullptr, 0); }

STDMETHODIMP CActiveXCtrl::OnUIActivate() {
  m_bUIActivated = true;
  return S_OK;
}

// Hands the control a frame object and an accelerator table. The new frame starts with one
// reference, which passes to the caller; it holds a reference to this site, but the site keeps
// none to the frame, so no cycle forms.
STDMETHODIMP CActiveXCtrl::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                            LPRECT lprcPosRect, LPRECT lprcClipRect,
                                            LPOLEINPLACEFRAMEINFO lpFrameInfo) {
  if (ppDoc == nullptr || ppFrame == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr) {
    return E_POINTER;
  }
  if (m_pWindow != nullptr) {
    ::GetClientRect(*m_pWindow, lprcPosRect);
    ::GetClientRect(*m_pWindow, lprcClipRect);
  }
  *ppFrame = new (std::nothrow) CActiveXFrameWnd(this);
  *ppDoc = nullptr;
  // One zeroed entry is enough to obtain a valid table, since CreateAcceleratorTable does not
  // accept an empty one. cAccelEntries below has to match this count.
  ACCEL accel = {};
  // Each call replaces the table, so the handle given out with an earlier context becomes invalid
  // here.
  if (m_hAccel != nullptr) ::DestroyAcceleratorTable(m_hAccel);
  m_hAccel = ::CreateAcceleratorTableW(&accel, 1);
  if (lpFrameInfo != nullptr) {
    CPaintManagerUI* manager = m_pOwner != nullptr ? m_pOwner->GetManager() : nullptr;
    lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = manager != nullptr ? manager->GetPaintWindow() : nullptr;
    lpFrameInfo->haccel = m_hAccel;
    lpFrameInfo->cAccelEntries = 1;
  }
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::Scroll(SIZE /*scrollExtant*/) { return E_NOTIMPL; }

STDMETHODIMP CActiveXCtrl::OnUIDeactivate(BOOL /*fUndoable*/) {
  m_bUIActivated = false;
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivate() { return OnInPlaceDeactivateEx(TRUE); }

STDMETHODIMP CActiveXCtrl::DiscardUndoState() { return E_NOTIMPL; }

STDMETHODIMP CActiveXCtrl::DeactivateAndUndo() { return E_NOTIMPL; }

STDMETHODIMP CActiveXCtrl::OnPosRectChange(LPCRECT /*lprcPosRect*/) { return E_NOTIMPL; }

// ---- IOleWindow ----

STDMETHODIMP CActiveXCtrl::GetWindow(HWND* phwnd) {
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  // The host window is created on demand when a control asks for it before activation. Its result
  // is judged by m_hwndHost on the next line. During creation that handle is still null, so a
  // nested call gets E_FAIL rather than a second window.
  if (m_pOwner->m_hwndHost == nullptr) CreateHostWindow();
  if (m_pOwner->m_hwndHost == nullptr) return E_FAIL;
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_pOwner->m_hwndHost;
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::ContextSensitiveHelp(BOOL /*fEnterMode*/) { return S_OK; }

// ---- IOleControlSite ----

STDMETHODIMP CActiveXCtrl::OnControlInfoChanged() { return S_OK; }

STDMETHODIMP CActiveXCtrl::LockInPlaceActive(BOOL /*fLock*/) { return S_OK; }

STDMETHODIMP CActiveXCtrl::GetExtendedControl(IDispatch** ppDisp) {
  if (ppDisp == nullptr) return E_POINTER;
  if (m_pOwner == nullptr || m_pOwner->m_pUnk == nullptr) return E_UNEXPECTED;
  // The control's own IDispatch is returned, since no wrapper object with extra container
  // properties exists here.
  return m_pOwner->m_pUnk->QueryInterface(IID_IDispatch, reinterpret_cast<LPVOID*>(ppDisp));
}

STDMETHODIMP CActiveXCtrl::TransformCoords(POINTL* /*pPtlHimetric*/, POINTF* /*pPtfContainer*/,
                                           DWORD /*dwFlags*/) {
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::TranslateAccelerator(MSG* /*pMsg*/, DWORD /*grfModifiers*/) {
  // Tells the control that the keystroke was not handled here, so it may process the key itself.
  return S_FALSE;
}

STDMETHODIMP CActiveXCtrl::OnFocus(BOOL fGotFocus) {
  m_bFocused = fGotFocus == TRUE;
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::ShowPropertyFrame() { return E_NOTIMPL; }

// ---- IOleContainer ----

STDMETHODIMP CActiveXCtrl::EnumObjects(DWORD /*grfFlags*/, IEnumUnknown** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  *ppenum = new (std::nothrow) CActiveXEnum(m_pOwner->m_pUnk);
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::LockContainer(BOOL fLock) {
  // Records the latest call and does not count: TRUE, TRUE, FALSE leaves the container unlocked.
  m_bLocked = fLock != FALSE;
  return S_OK;
}

STDMETHODIMP CActiveXCtrl::ParseDisplayName(IBindCtx* /*pbc*/, LPOLESTR /*pszDisplayName*/,
                                            ULONG* /*pchEaten*/, IMoniker** /*ppmkOut*/) {
  return E_NOTIMPL;
}

// May be called repeatedly: an existing window object gives S_OK at once. This also covers calls
// that arrive while Open is still running, because m_pWindow is already set by then.
HRESULT CActiveXCtrl::CreateHostWindow() {
  if (m_pWindow != nullptr) return S_OK;
  if (m_pOwner == nullptr) return E_UNEXPECTED;
  auto window = std::unique_ptr<CActiveXWnd>(new (std::nothrow) CActiveXWnd());
  if (window == nullptr) return E_OUTOFMEMORY;
  CPaintManagerUI* manager = m_pOwner->GetManager();
  // Without a manager the parent is null. Windows does not create a WS_CHILD window without a
  // parent, so the call then ends in E_FAIL.
  HWND parent = manager != nullptr ? manager->GetPaintWindow() : nullptr;
  // The window object is kept before the window exists: its creation messages reach the site.
  m_pWindow = std::move(window);
  m_pOwner->m_hwndHost = m_pWindow->Open(this, parent);
  if (m_pOwner->m_hwndHost != nullptr) return S_OK;
  // Dropping the object lets a later call try again; otherwise the first check would report
  // success without a window.
  m_pWindow.reset();
  return E_FAIL;
}

}  // namespace uifw
