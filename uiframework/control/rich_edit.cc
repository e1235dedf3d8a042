// CRichEditUI: the multi-line text box. Its editing and drawing belong to the platform's
// windowless text services; this platform has none, so the control paints as a container with
// its state images, border and tip text, and keeps its text as the control's own.
#include "uiframework/control/rich_edit.h"

#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/button.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/layout/size_limits.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Rich-edit notification codes that reach the window as WM_NOTIFY.
constexpr UINT kForwardedNotifications[] = {
    0x0700,  // EN_MSGFILTER
    0x0702,  // EN_SELCHANGE
    0x0703,  // EN_DROPFILES
    0x0704,  // EN_PROTECTED
    0x0706,  // EN_STOPNOUNDO
    0x0708,  // EN_SAVECLIPBOARD
    0x0709,  // EN_OLEOPFAILED
    0x070A,  // EN_OBJECTPOSITIONS
    0x070B,  // EN_LINK
    0x070C,  // EN_DRAGDROPDONE
};

// Keeps the scroll bars of the text services' style word shown when there is nothing to scroll.
constexpr LONG kDisableNoScroll = 0x2000;

WPARAM ThumbPosition(int position) { return MAKEWPARAM(SB_THUMBPOSITION, position); }

bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

bool Contains(LPCTSTR value, LPCTSTR word) { return std::wcsstr(value, word) != nullptr; }

}  // namespace

CRichEditUI::CRichEditUI() = default;

CRichEditUI::~CRichEditUI() = default;

CControlUI* CRichEditUI::CreateControl() { return new (std::nothrow) CRichEditUI(); }

LPCTSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
  return CContainerUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const {
  return IsEnabled() ? ControlFlagTabStop | ControlFlagSetCursor : 0;
}

void CRichEditUI::SetText(LPCTSTR text) {
  m_sText = text;
  Invalidate();
}

void CRichEditUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}

void CRichEditUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  Invalidate();
}

void CRichEditUI::SetStyleBits(LONG bits, bool set) {
  if (set) {
    m_lTwhStyle |= bits;
  } else {
    m_lTwhStyle &= ~bits;
  }
}

void CRichEditUI::SetMultiLine(bool multiline) { SetStyleBits(ES_MULTILINE, multiline); }

RECT CRichEditUI::GetTextPadding() const { return ScaledRect(m_rcTextPadding); }

void CRichEditUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CRichEditUI::SetNormalImage(LPCTSTR image) {
  m_sNormalImage = image;
  Invalidate();
}

void CRichEditUI::SetHotImage(LPCTSTR image) {
  m_sHotImage = image;
  Invalidate();
}

void CRichEditUI::SetFocusedImage(LPCTSTR image) {
  m_sFocusedImage = image;
  Invalidate();
}

void CRichEditUI::SetDisabledImage(LPCTSTR image) {
  m_sDisabledImage = image;
  Invalidate();
}

CUIString CRichEditUI::GetTipValue() const {
  if (!IsResourceText()) return m_sTipValue;
  return CResourceCatalog::GetInstance()->GetText(m_sTipValue.GetData());
}

void CRichEditUI::SetTipValue(LPCTSTR text) {
  m_sTipValue = text;
  Invalidate();
}

void CRichEditUI::SetTipValueColor(LPCTSTR color) {
  m_dwTipValueColor = CDrawEngine::ParseColor(color);
  Invalidate();
}

HRESULT CRichEditUI::TxSendMessage(UINT /*msg*/, WPARAM /*wparam*/, LPARAM /*lparam*/,
                                   LRESULT* /*plresult*/) const {
  return S_FALSE;
}

bool CRichEditUI::OnTxViewChanged() { return true; }

void CRichEditUI::OnTxNotify(DWORD iNotify, void* pv) {
  if (m_pManager == nullptr) return;
  if (iNotify == EN_CHANGE) {
    m_pManager->SendNotify(this, L"textchanged");
    return;
  }
  for (UINT code : kForwardedNotifications) {
    if (code != iNotify || pv == nullptr) continue;
    // Every record of these notifications starts with the header.
    auto* header = static_cast<NMHDR*>(pv);
    const HWND window = m_pManager->GetPaintWindow();
    header->hwndFrom = window;
    header->idFrom = static_cast<UINT_PTR>(::GetWindowLongPtrW(window, GWLP_ID));
    header->code = iNotify;
    ::SendMessageW(window, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(pv));
    return;
  }
}

LRESULT CRichEditUI::MessageHandler(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    bool& /*bHandled*/) {
  return 0;
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT inset = GetInset();
  const RECT area = {m_rcItem.left + inset.left, m_rcItem.top + inset.top,
                     m_rcItem.right - inset.right, m_rcItem.bottom - inset.bottom};
  RECT view = area;
  const bool vertical = IsShown(m_pVerticalScrollBar);
  const bool horizontal = IsShown(m_pHorizontalScrollBar);
  const int bar_width = vertical ? m_pVerticalScrollBar->GetFixedWidth() : 0;
  const int bar_height = horizontal ? m_pHorizontalScrollBar->GetFixedHeight() : 0;
  if (vertical) {
    view.top -= m_pVerticalScrollBar->GetScrollPos();
    view.bottom += m_pVerticalScrollBar->GetScrollRange();
    view.right -= bar_width;
  }
  if (horizontal) {
    view.left -= m_pHorizontalScrollBar->GetScrollPos();
    view.right += m_pHorizontalScrollBar->GetScrollRange();
    view.bottom -= bar_height;
  }
  // The bars stay along the edges, whatever the scroll positions.
  if (vertical) {
    m_pVerticalScrollBar->SetPos(
        RECT{area.right - bar_width, area.top, area.right, area.bottom - bar_height}, false);
  }
  if (horizontal) {
    m_pHorizontalScrollBar->SetPos(
        RECT{area.left, area.bottom - bar_height, area.right - bar_width, area.bottom}, false);
  }
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    const int cx = ClampWidth(*control, view.right - view.left);
    const int cy = ClampHeight(*control, view.bottom - view.top);
    control->SetPos(RECT{view.left, view.top, view.left + cx, view.top + cy}, false);
  }
}

void CRichEditUI::DoEvent(ControlEvent& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent != nullptr) {
      m_pParent->DoEvent(event);
    } else {
      CControlUI::DoEvent(event);
    }
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      return;
    case UIEVENT_TIMER:
      // The caret blink and the other timers belong to the text services.
      TxSendMessage(WM_TIMER, event.wParam, event.lParam, nullptr);
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_BUTTONUP:
    case UIEVENT_KEYDOWN:
    case UIEVENT_KEYUP:
    case UIEVENT_CHAR:
    case UIEVENT_SYSKEY:
      return;
    case UIEVENT_SCROLLWHEEL:
      if ((event.wKeyState & MK_CONTROL) != 0) return;
      break;
    default:
      break;
  }
  CContainerUI::DoEvent(event);
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto exact = [pstrName](LPCTSTR name) { return std::wcscmp(pstrName, name) == 0; };
  auto ci = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  const bool is_true = std::wcscmp(pstrValue, L"true") == 0;
  if (exact(L"vscrollbar")) {
    if (is_true) SetStyleBits(kDisableNoScroll | WS_VSCROLL, true);
    CContainerUI::SetAttribute(pstrName, pstrValue);
  } else if (exact(L"autovscroll")) {
    if (is_true) SetStyleBits(ES_AUTOVSCROLL, true);
    CContainerUI::SetAttribute(pstrName, pstrValue);
  } else if (exact(L"hscrollbar")) {
    if (is_true) SetStyleBits(kDisableNoScroll | WS_HSCROLL, true);
    CContainerUI::SetAttribute(pstrName, pstrValue);
  } else if (exact(L"autohscroll")) {
    if (is_true) SetStyleBits(ES_AUTOHSCROLL, true);
  } else if (ci(L"multiline")) {
    SetMultiLine(is_true);
  } else if (exact(L"wanttab")) {
    SetWantTab(is_true);
  } else if (exact(L"wantreturn")) {
    SetWantReturn(is_true);
  } else if (exact(L"wantctrlreturn")) {
    SetWantCtrlReturn(is_true);
  } else if (exact(L"transparent")) {
    SetTransparent(is_true);
  } else if (exact(L"rich")) {
    SetRich(is_true);
  } else if (exact(L"readonly")) {
    if (is_true) {
      SetStyleBits(ES_READONLY, true);
      m_bReadOnly = true;
    }
  } else if (exact(L"password")) {
    if (is_true) SetStyleBits(ES_PASSWORD, true);
  } else if (exact(L"align")) {
    if (Contains(pstrValue, L"left")) SetStyleBits(ES_CENTER | ES_RIGHT, false);
    if (Contains(pstrValue, L"center")) {
      SetStyleBits(ES_RIGHT, false);
      SetStyleBits(ES_CENTER, true);
    }
    if (Contains(pstrValue, L"right")) {
      SetStyleBits(ES_CENTER, false);
      SetStyleBits(ES_RIGHT, true);
    }
  } else if (exact(L"font")) {
    SetFont(ParseIntValue(pstrValue));
  } else if (exact(L"textcolor")) {
    SetTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (ci(L"maxchar")) {
    SetLimitText(ParseIntValue(pstrValue));
  } else if (ci(L"normalimage")) {
    SetNormalImage(pstrValue);
  } else if (ci(L"hotimage")) {
    SetHotImage(pstrValue);
  } else if (ci(L"focusedimage")) {
    SetFocusedImage(pstrValue);
  } else if (ci(L"disabledimage")) {
    SetDisabledImage(pstrValue);
  } else if (ci(L"textpadding")) {
    SetTextPadding(ParseRectValue(pstrValue));
  } else if (ci(L"tipvalue")) {
    SetTipValue(pstrValue);
  } else if (ci(L"tipvaluecolor")) {
    SetTipValueColor(pstrValue);
  } else if (ci(L"tipvaluealign")) {
    if (Contains(pstrValue, L"left")) m_uTipValueAlign = DT_SINGLELINE;
    if (Contains(pstrValue, L"center")) m_uTipValueAlign = DT_SINGLELINE | DT_CENTER;
    if (Contains(pstrValue, L"right")) m_uTipValueAlign = DT_SINGLELINE | DT_RIGHT;
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

bool CRichEditUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  if (!CContainerUI::DoPaint(hDC, rcPaint, pStopControl)) return false;
  PaintTipText(hDC, rcPaint);
  return true;
}

void CRichEditUI::PaintTipText(HDC hDC, const RECT& rcPaint) {
  if (IsFocused() || !GetText().IsEmpty()) return;
  RECT clip_rect;
  if (!::IntersectRect(&clip_rect, &rcPaint, &m_rcItem)) return;
  const CUIString tip = GetTipValue();
  if (tip.IsEmpty()) return;
  CClipRegion clip;
  CClipRegion::GenerateClip(hDC, clip_rect, clip);
  const RECT padding = GetTextPadding();
  RECT rc = {m_rcItem.left + padding.left, m_rcItem.top + padding.top,
             m_rcItem.right - padding.right, m_rcItem.bottom - padding.bottom};
  UINT style = m_uTipValueAlign | DT_VCENTER;
  if (IsMultiLine()) style = (style & ~DT_SINGLELINE) | DT_EDITCONTROL | DT_WORDBREAK;
  CDrawEngine::DrawText(hDC, m_pManager, rc, tip.GetData(), m_dwTipValueColor, m_iFont, style);
}

void CRichEditUI::PaintStatusImage(HDC hDC) {
  PaintTextBoxStateImage(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sFocusedImage,
                         m_sDisabledImage);
}

void CRichEditUI::SendScroll(UINT message, WPARAM code) {
  TxSendMessage(message, code, 0, nullptr);
}

void CRichEditUI::ScrollBarTo(CScrollBarUI* bar, int pos, UINT message) {
  if (!IsShown(bar)) return;
  const int before = bar->GetScrollPos();
  bar->SetScrollPos(pos);
  const int after = bar->GetScrollPos();
  if (after != before) SendScroll(message, ThumbPosition(after));
}

void CRichEditUI::SetScrollPos(SIZE szPos, bool /*bMsg*/) {
  ScrollBarTo(m_pVerticalScrollBar, szPos.cy, WM_VSCROLL);
  ScrollBarTo(m_pHorizontalScrollBar, szPos.cx, WM_HSCROLL);
}

void CRichEditUI::LineUp() { SendScroll(WM_VSCROLL, SB_LINEUP); }

void CRichEditUI::LineDown() { SendScroll(WM_VSCROLL, SB_LINEDOWN); }

void CRichEditUI::PageUp() { SendScroll(WM_VSCROLL, SB_PAGEUP); }

void CRichEditUI::PageDown() { SendScroll(WM_VSCROLL, SB_PAGEDOWN); }

void CRichEditUI::HomeUp() { SendScroll(WM_VSCROLL, SB_TOP); }

void CRichEditUI::EndDown() { SendScroll(WM_VSCROLL, SB_BOTTOM); }

void CRichEditUI::LineLeft() { SendScroll(WM_HSCROLL, SB_LINELEFT); }

void CRichEditUI::LineRight() { SendScroll(WM_HSCROLL, SB_LINERIGHT); }

void CRichEditUI::PageLeft() { SendScroll(WM_HSCROLL, SB_PAGELEFT); }

void CRichEditUI::PageRight() { SendScroll(WM_HSCROLL, SB_PAGERIGHT); }

void CRichEditUI::HomeLeft() { SendScroll(WM_HSCROLL, SB_LEFT); }

void CRichEditUI::EndRight() { SendScroll(WM_HSCROLL, SB_RIGHT); }

}  // namespace uifw
