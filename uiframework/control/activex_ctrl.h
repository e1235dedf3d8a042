// CActiveXCtrl: the client site through which a hosted OLE control talks to its CActiveXUI.
#pragma once

#include <windows.h>

#include <memory>

#include "win/ole_control.h"

namespace uifw {

// Combines five OLE interfaces in one reference-counted object and keeps the activation state that
// its collaborators share. The hosted control changes that state through the interface methods,
// CActiveXUI writes the owner and view pointers as a friend, and CActiveXWnd reads them through
// the accessors and reports focus changes. The object starts with one reference and lives until
// the last is released, which may be later than the owner.
class CActiveXUI;
class CActiveXWnd;

// The bases do not share one IUnknown subobject, so converting to IUnknown directly is ambiguous
// and has to go through a chosen base. A single override of the three IUnknown methods serves them
// all.
class CActiveXCtrl : public IOleClientSite,
                     public IOleInPlaceSiteWindowless,
                     public IOleControlSite,
                     public IObjectWithSite,
                     public IOleContainer {
 public:
  CActiveXCtrl();
  // A copy would release the same COM pointers and accelerator table a second time, so copying is
  // ruled out.
  CActiveXCtrl(const CActiveXCtrl&) = delete;
  CActiveXCtrl& operator=(const CActiveXCtrl&) = delete;

  // IUnknown, shared by every part.
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObject) override;

  // IObjectWithSite
  STDMETHOD(SetSite)(IUnknown* pUnkSite) override;
  STDMETHOD(GetSite)(REFIID riid, LPVOID* ppvSite) override;

  // IOleClientSite
  STDMETHOD(SaveObject)() override;
  STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
  STDMETHOD(GetContainer)(IOleContainer** ppContainer) override;
  STDMETHOD(ShowObject)() override;
  STDMETHOD(OnShowWindow)(BOOL fShow) override;
  STDMETHOD(RequestNewObjectLayout)() override;

  // IOleInPlaceSiteWindowless
  STDMETHOD(CanWindowlessActivate)() override;
  STDMETHOD(GetCapture)() override;
  STDMETHOD(SetCapture)(BOOL fCapture) override;
  STDMETHOD(GetFocus)() override;
  STDMETHOD(SetFocus)(BOOL fFocus) override;
  STDMETHOD(GetDC)(LPCRECT pRect, DWORD grfFlags, HDC* phDC) override;
  STDMETHOD(ReleaseDC)(HDC hDC) override;
  STDMETHOD(InvalidateRect)(LPCRECT pRect, BOOL fErase) override;
  STDMETHOD(InvalidateRgn)(HRGN hRGN, BOOL fErase) override;
  STDMETHOD(ScrollRect)(INT dx, INT dy, LPCRECT pRectScroll, LPCRECT pRectClip) override;
  STDMETHOD(AdjustRect)(LPRECT prc) override;
  STDMETHOD(OnDefWindowMessage)(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) override;

  // IOleInPlaceSiteEx
  STDMETHOD(OnInPlaceActivateEx)(BOOL* pfNoRedraw, DWORD dwFlags) override;
  // Also the target of OnInPlaceDeactivate, so both forms of deactivation clean up in the same
  // way.
  STDMETHOD(OnInPlaceDeactivateEx)(BOOL fNoRedraw) override;
  STDMETHOD(RequestUIActivate)() override;

  // IOleInPlaceSite
  STDMETHOD(CanInPlaceActivate)() override;
  STDMETHOD(OnInPlaceActivate)() override;
  STDMETHOD(OnUIActivate)() override;
  STDMETHOD(GetWindowContext)
  (IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect, LPRECT lprcClipRect,
   LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
  STDMETHOD(Scroll)(SIZE scrollExtant) override;
  STDMETHOD(OnUIDeactivate)(BOOL fUndoable) override;
  STDMETHOD(OnInPlaceDeactivate)() override;
  STDMETHOD(DiscardUndoState)() override;
  STDMETHOD(DeactivateAndUndo)() override;
  STDMETHOD(OnPosRectChange)(LPCRECT lprcPosRect) override;

  // IOleWindow
  STDMETHOD(GetWindow)(HWND* phwnd) override;
  STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;

  // IOleControlSite
  STDMETHOD(OnControlInfoChanged)() override;
  STDMETHOD(LockInPlaceActive)(BOOL fLock) override;
  STDMETHOD(GetExtendedControl)(IDispatch** ppDisp) override;
  STDMETHOD(TransformCoords)(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override;
  STDMETHOD(TranslateAccelerator)(MSG* pMsg, DWORD grfModifiers) override;
  STDMETHOD(OnFocus)(BOOL fGotFocus) override;
  STDMETHOD(ShowPropertyFrame)() override;

  // IOleContainer
  STDMETHOD(EnumObjects)(DWORD grfFlags, IEnumUnknown** ppenum) override;
  STDMETHOD(LockContainer)(BOOL fLock) override;

  // IParseDisplayName
  STDMETHOD(ParseDisplayName)
  (IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten, IMoniker** ppmkOut) override;

  // The host window of a windowed control, when it exists.
  HWND HostWindow() const;
  // Returns S_OK without doing anything when the window object already exists.
  HRESULT CreateHostWindow();

  // Null before CActiveXUI sets it and after it clears it, so callers have to test it on each use.
  CActiveXUI* owner() const { return m_pOwner; }
  // Borrowed: no reference is added, so a caller that keeps the pointer must take its own.
  IViewObject* view_object() const { return m_pViewObject; }
  bool is_windowless() const { return m_bWindowless; }
  bool is_in_place_active() const { return m_bInPlaceActive; }
  bool is_ui_active() const { return m_bUIActivated; }
  bool is_focused() const { return m_bFocused; }
  bool is_locked() const { return m_bLocked; }
  ULONG ref_count() const { return m_dwRef; }
  // Used by CActiveXWnd when its window gains or loses focus. The control itself reports focus
  // through SetFocus and OnFocus.
  void set_focused(bool focused) { m_bFocused = focused; }

 protected:
  // Destroyed by its last Release.
  virtual ~CActiveXCtrl();

 private:
  // The host control sets and clears the owner and fills the view object.
  friend class CActiveXUI;

  // Destroys the host window, if any, and its object.
  void DestroyHostWindow();

  // Begins at one for the creator, who must call Release rather than delete.
  ULONG m_dwRef = 1;
  // Not counted as a reference; it is valid only until CActiveXUI clears it.
  CActiveXUI* m_pOwner = nullptr;
  // Set only for a windowed control. Its type is incomplete here, which is why the constructor and
  // destructor are defined in the source file.
  std::unique_ptr<CActiveXWnd> m_pWindow;
  // Holds a reference, taken in SetSite.
  IUnknown* m_pUnkSite = nullptr;
  // The destructor releases it, so whoever fills it must hand over a reference along with it.
  IViewObject* m_pViewObject = nullptr;
  // Obtained during in-place activation and released on deactivation, or by the destructor if that
  // never happened.
  IOleInPlaceObject* m_pInPlaceObject = nullptr;
  bool m_bLocked = false;
  bool m_bFocused = false;
  bool m_bCaptured = false;
  bool m_bUIActivated = false;
  bool m_bInPlaceActive = false;
  // Stays true until an activation takes the windowed path, so GetDC returns S_FALSE before then.
  bool m_bWindowless = true;
  // The accelerator table handed out with the last window context.
  HACCEL m_hAccel = nullptr;
};

}  // namespace uifw
