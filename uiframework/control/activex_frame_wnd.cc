// CActiveXFrameWnd: the in-place frame that a hosted OLE control is handed.
#include "uiframework/control/activex_frame_wnd.h"

#include "uiframework/control/activex.h"
#include "uiframework/control/activex_ctrl.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

// Gives a control the minimum of an in-place frame: the window to treat as its frame and a place
// to register its active object. Requests for menus, status text and modeless state are accepted
// without effect, while border space is refused. The frame keeps its site alive with a reference
// and reaches the owner through it.
CActiveXFrameWnd::CActiveXFrameWnd(CActiveXCtrl* pSite) : m_pSite(pSite) { m_pSite->AddRef(); }

CActiveXFrameWnd::~CActiveXFrameWnd() {
  if (m_pActiveObject != nullptr) m_pActiveObject->Release();
  // This may be the site's last reference, in which case the site is destroyed here.
  m_pSite->Release();
}

STDMETHODIMP CActiveXFrameWnd::QueryInterface(REFIID riid, LPVOID* ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  *ppvObject = nullptr;
  // All four interfaces lie on one inheritance chain, so the IOleInPlaceFrame pointer answers each
  // of them.
  if (riid != IID_IUnknown && riid != IID_IOleWindow && riid != IID_IOleInPlaceFrame &&
      riid != IID_IOleInPlaceUIWindow) {
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXFrameWnd::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) CActiveXFrameWnd::Release() {
  const ULONG count = --m_dwRef;
  if (count == 0) delete this;
  return count;
}

STDMETHODIMP CActiveXFrameWnd::GetWindow(HWND* phwnd) {
  // Read anew on each call, because the site's owner can be cleared while the control still holds
  // this frame.
  CActiveXUI* owner = m_pSite->owner();
  if (owner == nullptr) return E_UNEXPECTED;
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = owner->GetManager() != nullptr ? owner->GetManager()->GetPaintWindow() : nullptr;
  return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::ContextSensitiveHelp(BOOL /*fEnterMode*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::GetBorder(LPRECT /*lprectBorder*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::RequestBorderSpace(LPCRECT /*pborderwidths*/) {
  // Tells the control that no room for toolbars can be had around the frame's edge, so it has to
  // do without them.
  return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CActiveXFrameWnd::SetBorderSpace(LPCRECT /*pborderwidths*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::SetActiveObject(IOleInPlaceActiveObject* pActiveObject,
                                               LPCOLESTR /*pszObjName*/) {
  // The new object is referenced before the old one is released. If both are the same and this was
  // its last reference, the other order would destroy it first. Null simply clears the
  // registration.
  if (pActiveObject != nullptr) pActiveObject->AddRef();
  if (m_pActiveObject != nullptr) m_pActiveObject->Release();
  m_pActiveObject = pActiveObject;
  return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::InsertMenus(HMENU /*hmenuShared*/,
                                           LPOLEMENUGROUPWIDTHS /*lpMenuWidths*/) {
  return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetMenu(HMENU /*hmenuShared*/, HOLEMENU /*holemenu*/,
                                       HWND /*hwndActiveObject*/) {
  return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::RemoveMenus(HMENU /*hmenuShared*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::SetStatusText(LPCOLESTR /*pszStatusText*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::EnableModeless(BOOL /*fEnable*/) { return S_OK; }

STDMETHODIMP CActiveXFrameWnd::TranslateAccelerator(LPMSG /*lpMsg*/, WORD /*wID*/) {
  // Reports the key as not translated, leaving it to the caller.
  return S_FALSE;
}

}  // namespace uifw
