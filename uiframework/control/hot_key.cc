// CHotKeyUI: a box that shows a keyboard shortcut as text and edits it in a native hot-key
// control laid over it while it has the focus.
#include "uiframework/control/hot_key.h"

#include <cwchar>
#include <new>

#include "uiframework/control/button.h"
#include "uiframework/control/hot_key_wnd.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Shows a shortcut as text and leaves the editing to a native window that lives only for the edit.
// OpenOnFocus, or a press on the focused box, leads to OpenNativeWindow. While the window exists,
// SetText and SetHotKey pass new values on to it, and it writes the user's edits straight back
// into the key, the modifiers and the text. m_pWindow links the two sides and is null when no edit
// is running.
CHotKeyUI::CHotKeyUI() = default;

CHotKeyUI::~CHotKeyUI() = default;

CControlUI* CHotKeyUI::CreateControl() { return new (std::nothrow) CHotKeyUI(); }

LPCTSTR CHotKeyUI::GetClass() const { return L"HotKeyUI"; }

LPVOID CHotKeyUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"HotKey") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CHotKeyUI::OpenNativeWindow() { CreateNativeWindow(this); }

void CHotKeyUI::SetText(LPCTSTR text) {
  m_sText = text;
  if (m_pWindow != nullptr) ::SetWindowTextW(m_pWindow->GetHWND(), m_sText.GetData());
  Invalidate();
}

void CHotKeyUI::SetHotKey(WORD virtual_key, WORD modifiers) {
  m_wVirtualKeyCode = virtual_key;
  m_wModifiers = modifiers;
  if (m_pWindow != nullptr) m_pWindow->SetHotKey(virtual_key, modifiers);
}

void CHotKeyUI::OpenOnFocus() {
  OpenNativeWindow();
  Invalidate();
}

bool CHotKeyUI::DoBoxEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      return ShowTextCursor();
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
      // A box can hold the focus after its window has gone, and then a press opens a new one. The
      // null test keeps a second window from being laid over an open one.
      if (BeginPress() && IsFocused() && m_pWindow == nullptr) OpenNativeWindow();
      return true;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
      // A disabled box keeps its hot bit as it was, yet the event still counts as handled.
      if (IsEnabled()) {
        if (event.Type == UIEVENT_MOUSEENTER) {
          m_uButtonState |= ButtonStateHot;
        } else {
          m_uButtonState &= ~ButtonStateHot;
        }
        Invalidate();
      }
      return true;
    default:
      return false;
  }
}

void CHotKeyUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // An absent value is treated as an empty one, so the setters, the colour parser and the label
  // below get a real string.
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return std::wcscmp(pstrName, name) == 0; };
  if (is(L"normalimage")) {
    SetNormalImage(pstrValue);
  } else if (is(L"hotimage")) {
    SetHotImage(pstrValue);
  } else if (is(L"focusedimage")) {
    SetFocusedImage(pstrValue);
  } else if (is(L"disabledimage")) {
    SetDisabledImage(pstrValue);
  } else if (is(L"nativebkcolor")) {
    SetNativeBkColor(CDrawEngine::ParseColor(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

void CHotKeyUI::PaintText(HDC hDC) {
  // Comes before the colours are read further down, since they may not have been set yet.
  TakeDefaultTextColors();
  if (m_sText.IsEmpty()) return;
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText.GetData(),
                        IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_iFont,
                        m_uTextStyle | DT_SINGLELINE);
}

}  // namespace uifw
