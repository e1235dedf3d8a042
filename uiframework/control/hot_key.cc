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

CHotKeyUI::CHotKeyUI() {
  SetTextPadding(RECT{4, 3, 4, 3});
  SetBkColor(0xFFFFFFFF);
}

CHotKeyUI::~CHotKeyUI() = default;

CControlUI* CHotKeyUI::CreateControl() { return new (std::nothrow) CHotKeyUI(); }

LPCTSTR CHotKeyUI::GetClass() const { return L"HotKeyUI"; }

LPVOID CHotKeyUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"HotKey") == 0) return this;
  return CLabelUI::GetInterface(name);
}

UINT CHotKeyUI::GetControlFlags() const {
  return IsEnabled() ? ControlFlagTabStop | ControlFlagSetCursor : 0;
}

void CHotKeyUI::OpenNativeWindow() { CreateNativeWindow(this); }

void CHotKeyUI::SetText(LPCTSTR text) {
  m_sText = text;
  if (m_pWindow != nullptr) ::SetWindowTextW(m_pWindow->GetHWND(), m_sText.GetData());
  Invalidate();
}

void CHotKeyUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  if (!IsVisible() && m_pWindow != nullptr && m_pManager != nullptr) m_pManager->SetFocus(nullptr);
}

void CHotKeyUI::SetInternVisible(bool /*visible*/) {
  // The container's visibility is not recorded, so the box keeps its native control while the
  // container is hidden.
  if (!IsVisible() && m_pWindow != nullptr && m_pManager != nullptr) m_pManager->SetFocus(nullptr);
}

void CHotKeyUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CHotKeyUI::SetHotKey(WORD virtual_key, WORD modifiers) {
  m_wVirtualKeyCode = virtual_key;
  m_wModifiers = modifiers;
  if (m_pWindow != nullptr) m_pWindow->SetHotKey(virtual_key, modifiers);
}

void CHotKeyUI::SetNormalImage(LPCTSTR image) {
  m_sNormalImage = image;
  Invalidate();
}

void CHotKeyUI::SetHotImage(LPCTSTR image) {
  m_sHotImage = image;
  Invalidate();
}

void CHotKeyUI::SetFocusedImage(LPCTSTR image) {
  m_sFocusedImage = image;
  Invalidate();
}

void CHotKeyUI::SetDisabledImage(LPCTSTR image) {
  m_sDisabledImage = image;
  Invalidate();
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
      if (BeginPress() && IsFocused() && m_pWindow == nullptr) OpenNativeWindow();
      return true;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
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

SIZE CHotKeyUI::EstimateSize(SIZE szAvailable) {
  if (m_cxyFixed.cy != 0 || m_pManager == nullptr) return CControlUI::EstimateSize(szAvailable);
  return SIZE{m_cxyFixed.cx, m_pManager->GetFontInfo(m_iFont)->tm.tmHeight + 6};
}

void CHotKeyUI::PaintStatusImage(HDC hDC) {
  PaintTextBoxStateImage(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sFocusedImage,
                         m_sDisabledImage);
}

void CHotKeyUI::PaintText(HDC hDC) {
  TakeDefaultTextColors();
  if (m_sText.IsEmpty()) return;
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText.GetData(),
                        IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_iFont,
                        m_uTextStyle | DT_SINGLELINE);
}

}  // namespace uifw
