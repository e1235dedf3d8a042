// CRichEditUI: the multi-line text box over the platform's windowless text services.
#include "uiframework/control/rich_edit.h"

#include <cstdint>
#include <cwchar>
#include <new>
#include <string>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/button.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/layout/size_limits.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Rich-edit notification codes that reach the window as WM_NOTIFY.
constexpr UINT kForwardedNotifications[] = {
    EN_MSGFILTER,     EN_SELCHANGE,   EN_DROPFILES,       EN_PROTECTED, EN_STOPNOUNDO,
    EN_SAVECLIPBOARD, EN_OLEOPFAILED, EN_OBJECTPOSITIONS, EN_LINK,      EN_DRAGDROPDONE,
};

// Wide text, as the services count and copy it.
constexpr UINT kCodePageWide = 1200;

// Packs the scroll code into the low word and the position into the high word, as WM_VSCROLL and
// WM_HSCROLL expect; the position gets 16 bits. Position 300 (0x012C) with SB_THUMBPOSITION (4)
// gives 0x012C0004.
WPARAM ThumbPosition(int position) { return MAKEWPARAM(SB_THUMBPOSITION, position); }

// A bar that was never created counts as hidden, so callers may use the pointer once this returns
// true.
bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

bool Contains(LPCTSTR value, LPCTSTR word) { return std::wcsstr(value, word) != nullptr; }

}  // namespace

CRichEditUI::CRichEditUI() = default;

CRichEditUI::~CRichEditUI() = default;

// Gives null instead of throwing when memory runs out, so the caller has to check the result.
CControlUI* CRichEditUI::CreateControl() { return new (std::nothrow) CRichEditUI(); }

LPCTSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }

// The result is an untyped pointer, so a caller that asked for "RichEdit" must cast it back to
// CRichEditUI* and to no other type.
LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
  return CContainerUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const {
  return IsEnabled() ? ControlFlagTabStop | ControlFlagSetCursor : 0;
}

// Creates the text host from the style and text gathered so far; until then the setters only
// record their values. The flag is set before the attempt, so a failed creation is not tried again
// and the box goes on without a host.
void CRichEditUI::DoInit() {
  if (m_bInited) return;
  m_bInited = true;
  m_pTwh.reset(CTxtWinHost::Create(this, m_lTwhStyle, m_sText.GetData()));
  if (!m_pTwh) return;
  if (m_bTransparent) m_pTwh->SetTransparent(true);
  // Clears the language options, among them the automatic switching of font and keyboard.
  SendToServices(EM_SETLANGOPTIONS, 0, 0);
  // The services report only what this mask names. Without ENM_CHANGE no EN_CHANGE would arrive,
  // and OnTxNotify could not send "textchanged".
  SendToServices(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_DROPFILES | ENM_LINK);
  m_pTwh->ActivateInPlace();
  if (!IsEnabled()) UpdateHostColor();
}

// Once the host exists the services own the text. m_sText then holds only what SetText last
// stored, not what was typed since, so the text is read back from them.
CUIString CRichEditUI::GetText() const {
  if (!m_pTwh) return m_sText;
  const long length = GetTextLength();
  // The buffer's byte count must fit the request's 32 bits.
  if (length <= 0 || static_cast<uint64_t>(length) >= UINT32_MAX / sizeof(WCHAR)) {
    // The limit is 4294967295 / 2 = 2147483647 characters. One fewer still passes: with its
    // terminator it takes 2147483647 * 2 = 4294967294 bytes.
    return CUIString();
  }
  // The extra character is room for the terminator, which the byte count in the request includes.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GETTEXTEX request = {static_cast<DWORD>(text.size() * sizeof(WCHAR)), GT_DEFAULT, kCodePageWide,
                       nullptr, nullptr};
  SendToServices(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                 reinterpret_cast<LPARAM>(text.data()));
  return CUIString(text.c_str());
}

// With a host, the new text replaces a selection of everything and cannot be undone. Without one
// it waits in m_sText for DoInit.
void CRichEditUI::SetText(LPCTSTR text) {
  m_sText = text;
  if (!m_pTwh) {
    Invalidate();
    return;
  }
  SetSel(0, -1);
  ReplaceSel(text, false);
}

void CRichEditUI::SetFont(int index) {
  m_iFont = index;
  // The index can be turned into a font only through the manager; without one only the index is
  // recorded.
  if (m_pTwh && m_pManager != nullptr) m_pTwh->SetFont(m_pManager->GetFont(index));
  Invalidate();
}

void CRichEditUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  if (m_pTwh) m_pTwh->SetColor(color);
  Invalidate();
}

void CRichEditUI::SetLimitText(int limit) {
  m_iLimitText = limit;
  if (m_pTwh) m_pTwh->LimitText(limit);
}

void CRichEditUI::SetTransparent(bool transparent) {
  m_bTransparent = transparent;
  if (m_pTwh) m_pTwh->SetTransparent(transparent);
}

void CRichEditUI::SetRich(bool rich) {
  m_bRich = rich;
  if (m_pTwh) m_pTwh->SetRichTextFlag(rich);
}

void CRichEditUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  UpdateHostColor();
}

// The disabled colour comes from the manager, so a disabled box without one keeps its own text
// colour.
void CRichEditUI::UpdateHostColor() {
  if (!m_pTwh) return;
  if (IsEnabled() || m_pManager == nullptr) {
    m_pTwh->SetColor(m_dwTextColor);
  } else {
    m_pTwh->SetColor(m_pManager->GetDefaultDisabledColor());
  }
}

// Without a host TxSendMessage leaves the result alone, so the 0 set here is the answer: CanUndo
// says false and GetTextLength says 0.
LRESULT CRichEditUI::SendToServices(UINT msg, WPARAM wparam, LPARAM lparam) const {
  LRESULT result = 0;
  TxSendMessage(msg, wparam, lparam, &result);
  return result;
}

void CRichEditUI::Undo() { SendToServices(EM_UNDO); }

void CRichEditUI::Redo() { SendToServices(EM_REDO); }

void CRichEditUI::Cut() { SendToServices(WM_CUT); }

void CRichEditUI::Copy() { SendToServices(WM_COPY); }

void CRichEditUI::Paste() { SendToServices(WM_PASTE); }

void CRichEditUI::Clear() { SendToServices(WM_CLEAR); }

void CRichEditUI::SetSelAll() { SetSel(0, -1); }

bool CRichEditUI::CanUndo() const { return SendToServices(EM_CANUNDO) != 0; }

bool CRichEditUI::CanRedo() const { return SendToServices(EM_CANREDO) != 0; }

WORD CRichEditUI::GetSelectionType() const {
  return static_cast<WORD>(SendToServices(EM_SELECTIONTYPE));
}

// The code page asks for a count in wide characters, which lets GetText size its buffer directly
// from the answer.
long CRichEditUI::GetTextLength(DWORD dwFlags) const {
  GETTEXTLENGTHEX request = {dwFlags, kCodePageWide};
  return static_cast<long>(SendToServices(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request)));
}

// A start of 0 with an end of -1 selects the whole text; SetText and SetSelAll rely on that.
void CRichEditUI::SetSel(long nStartChar, long nEndChar) {
  CHARRANGE range = {static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
  SendToServices(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditUI::ReplaceSel(LPCTSTR lpszNewText, bool bCanUndo) {
  SendToServices(EM_REPLACESEL, bCanUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(lpszNewText));
}

// Changes only the stored style, which DoInit hands to the host on creation. A host that already
// exists is not told from here, so style attributes belong before DoInit.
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

// For resource text the stored tip is a key, looked up in the catalog at each call, so the text is
// never cached here.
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

// The gate to the services for messages sent by this class, where the Return key can be held back.
// Without a host it returns S_FALSE and does not touch `plresult`, so a caller must set its result
// beforehand.
HRESULT CRichEditUI::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam,
                                   LRESULT* plresult) const {
  if (!m_pTwh) return S_FALSE;
  if (msg == WM_KEYDOWN && wparam == VK_RETURN) {
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // Without m_bWantReturn each Return becomes a "return" notification instead of a line break.
    // With it, plain Return reaches the text, while Ctrl+Return does so only if m_bWantCtrlReturn
    // is set too.
    if (!m_bWantReturn || (ctrl && !m_bWantCtrlReturn)) {
      if (m_pManager != nullptr) {
        m_pManager->SendNotify(const_cast<CRichEditUI*>(this), L"return");
      }
      if (plresult != nullptr) *plresult = 0;
      return S_OK;
    }
  }
  return m_pTwh->GetTextServices()->TxSendMessage(msg, wparam, lparam, plresult);
}

bool CRichEditUI::OnTxViewChanged() { return true; }

void CRichEditUI::OnTxNotify(DWORD iNotify, void* pv) {
  if (m_pManager == nullptr) return;
  // Handled ahead of the loop because it needs no record: `pv` may be null here, while the
  // forwarded codes are dropped without one.
  if (iNotify == EN_CHANGE) {
    m_pManager->SendNotify(this, L"textchanged");
    return;
  }
  for (UINT code : kForwardedNotifications) {
    if (code != iNotify || pv == nullptr) continue;
    // Every record of these notifications starts with the header.
    auto* header = static_cast<NMHDR*>(pv);
    const HWND window = m_pManager->GetPaintWindow();
    // Fills in the header as if a native control had sent it. The box has no window of its own, so
    // the paint window stands as the sender and is also the receiver.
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

RECT CRichEditUI::InsetArea() const { return DeflatedRect(m_rcItem, GetInset()); }

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Has to come first: it stores the new rectangle in m_rcItem, from which InsetArea is worked
  // out.
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT area = InsetArea();
  const bool vertical = IsShown(m_pVerticalScrollBar);
  const bool horizontal = IsShown(m_pHorizontalScrollBar);
  // A hidden bar counts as 0 pixels, so the sums below need no separate cases for one bar, both or
  // none.
  const int bar_width = vertical ? m_pVerticalScrollBar->GetFixedWidth() : 0;
  const int bar_height = horizontal ? m_pHorizontalScrollBar->GetFixedHeight() : 0;
  // Sums in 64 bits: sizes and scroll ranges come from markup.
  long long left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  if (vertical) {
    top -= m_pVerticalScrollBar->GetScrollPos();
    bottom += m_pVerticalScrollBar->GetScrollRange();
    right -= bar_width;
  }
  if (horizontal) {
    left -= m_pHorizontalScrollBar->GetScrollPos();
    right += m_pHorizontalScrollBar->GetScrollRange();
    bottom -= bar_height;
  }
  const RECT view = SaturatedRect(left, top, right, bottom);
  // Only the text is moved in by the padding; the child controls below are placed in the unpadded
  // view.
  if (m_pTwh) m_pTwh->SetClientRect(DeflatedRect(view, GetTextPadding()));
  // The bars stay along the edges, whatever the scroll positions.
  if (vertical) {
    // Each bar stops short of the other, leaving the corner free. In an area of 200 by 100 with
    // two 16-pixel bars, the vertical one covers (184,0)-(200,84) and the horizontal one
    // (0,84)-(184,100).
    m_pVerticalScrollBar->SetPos(
        SaturatedRect(static_cast<long long>(area.right) - bar_width, area.top, area.right,
                      static_cast<long long>(area.bottom) - bar_height),
        false);
  }
  if (horizontal) {
    m_pHorizontalScrollBar->SetPos(
        SaturatedRect(area.left, static_cast<long long>(area.bottom) - bar_height,
                      static_cast<long long>(area.right) - bar_width, area.bottom),
        false);
  }
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    // Children that do not float all start at the view's top left corner and lie over one another;
    // each is offered the full view, and the clamps settle its final size.
    const int cx =
        ClampWidth(*control, SaturatedInt(static_cast<long long>(view.right) - view.left));
    const int cy =
        ClampHeight(*control, SaturatedInt(static_cast<long long>(view.bottom) - view.top));
    control->SetPos(SaturatedRect(view.left, view.top, static_cast<long long>(view.left) + cx,
                                  static_cast<long long>(view.top) + cy),
                    false);
  }
}

void CRichEditUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  CContainerUI::Move(szOffset, bNeedInvalidate);
  if (!m_pTwh) return;
  RECT client = InsetArea();
  if (IsShown(m_pVerticalScrollBar)) {
    client.right =
        SaturatedInt(static_cast<long long>(client.right) - m_pVerticalScrollBar->GetFixedWidth());
  }
  if (IsShown(m_pHorizontalScrollBar)) {
    client.bottom = SaturatedInt(static_cast<long long>(client.bottom) -
                                 m_pHorizontalScrollBar->GetFixedHeight());
  }
  m_pTwh->SetClientRect(client);
}

// In the switch, a return means the event is finished, while a break passes it on to the
// container.
void CRichEditUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CControlUI>(*this, m_pParent, event)) return;
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      // The services choose the cursor only over the text's own rectangle; over the padding and
      // the scroll bars the container decides.
      if (IsEnabled() && m_pTwh && ::PtInRect(&m_pTwh->GetClientRect(), event.ptMouse)) {
        m_pTwh->DoSetCursor(event.ptMouse);
        return;
      }
      break;
    case UIEVENT_WINDOWSIZE:
      if (m_pTwh) m_pTwh->NeedFreshCaret();
      break;
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS: {
      const bool focused = event.Type == UIEVENT_SETFOCUS;
      if (m_pTwh) {
        // Activation comes before the focus message, so that the services are active in place when
        // it reaches them.
        m_pTwh->ActivateInPlace();
        TxSendMessage(focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, nullptr);
      }
      // The container does not see focus events, so the flag that PaintTipText relies on has to be
      // set here.
      m_bFocused = focused;
      Invalidate();
      return;
    }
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
      // Ends these events before the container's own mouse and key handling can act on them.
      return;
    case UIEVENT_SCROLLWHEEL:
      // The wheel with Ctrl held stops here, so the container does not scroll.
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
  // Some names must match exactly and others ignore ASCII case: "MaxChar" is accepted, whereas
  // "Font" falls through to the container.
  auto exact = [pstrName](LPCTSTR name) { return std::wcscmp(pstrName, name) == 0; };
  auto ci = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  // Only the exact word "true" counts; "TRUE" and "1" are read as false.
  const bool is_true = std::wcscmp(pstrValue, L"true") == 0;
  if (exact(L"vscrollbar")) {
    // The scroll attributes can only add style bits; any other value leaves the style as it was.
    // This one also goes to the container, which has its own handling of the name.
    if (is_true) SetStyleBits(ES_DISABLENOSCROLL | WS_VSCROLL, true);
    CContainerUI::SetAttribute(pstrName, pstrValue);
  } else if (exact(L"autovscroll")) {
    if (is_true) SetStyleBits(ES_AUTOVSCROLL, true);
    CContainerUI::SetAttribute(pstrName, pstrValue);
  } else if (exact(L"hscrollbar")) {
    if (is_true) SetStyleBits(ES_DISABLENOSCROLL | WS_HSCROLL, true);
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
    // Works in one direction only: a value other than "true" does not lift the read-only state.
    if (is_true) {
      SetStyleBits(ES_READONLY, true);
      m_bReadOnly = true;
    }
  } else if (exact(L"password")) {
    if (is_true) SetStyleBits(ES_PASSWORD, true);
  } else if (exact(L"align")) {
    // The tests run in turn on parts of the value, so the last match wins: "left,right" ends as
    // right. Centre and right each clear the other's bit, so the two are never set together by
    // this attribute. A value with none of the words changes nothing.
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
    // Each match replaces the whole style, so here too the last one wins.
    if (Contains(pstrValue, L"left")) m_uTipValueAlign = DT_SINGLELINE;
    if (Contains(pstrValue, L"center")) m_uTipValueAlign = DT_SINGLELINE | DT_CENTER;
    if (Contains(pstrValue, L"right")) m_uTipValueAlign = DT_SINGLELINE | DT_RIGHT;
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

bool CRichEditUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  // The tip is painted after the container, so it lies on top of the background and images. A
  // false result ends the painting, and the tip is left out.
  if (!CContainerUI::DoPaint(hDC, rcPaint, pStopControl)) return false;
  PaintTipText(hDC, rcPaint);
  return true;
}

void CRichEditUI::PaintText(HDC hDC) {
  if (!m_pTwh) return;
  // The rectangles are copied because TxDraw takes pointers it could write through. The client
  // rectangle places the text, while the update rectangle limits what is redrawn.
  RECTL client = m_pTwh->GetClientRect();
  RECT update = m_rcPaint;
  m_pTwh->GetTextServices()->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, hDC, nullptr, &client,
                                    nullptr, &update, nullptr, 0, TXTVIEW_ACTIVE);
}

// The tip shows only while the box is empty and not focused. Before the host exists, m_sText
// decides whether it is empty.
void CRichEditUI::PaintTipText(HDC hDC, const RECT& rcPaint) {
  // Asks for the length only: copying the text out on every paint would cost its length.
  if (IsFocused() || (m_pTwh ? GetTextLength() > 0 : !m_sText.IsEmpty())) return;
  RECT clip_rect;
  // Nothing is drawn when the paint area misses the box; otherwise drawing is clipped to the part
  // they share.
  if (!::IntersectRect(&clip_rect, &rcPaint, &m_rcItem)) return;
  const CUIString tip = GetTipValue();
  if (tip.IsEmpty()) return;
  CClipRegion clip;
  CClipRegion::GenerateClip(hDC, clip_rect, clip);
  RECT rc = DeflatedRect(m_rcItem, GetTextPadding());
  UINT style = m_uTipValueAlign | DT_VCENTER;
  // DT_VCENTER works only together with DT_SINGLELINE. Taking the latter away for a multi-line box
  // therefore makes the tip start at the top and wrap at words.
  if (IsMultiLine()) style = (style & ~DT_SINGLELINE) | DT_EDITCONTROL | DT_WORDBREAK;
  CDrawEngine::DrawText(hDC, m_pManager, rc, tip.GetData(), m_dwTipValueColor, m_iFont, style);
}

void CRichEditUI::PaintStatusImage(HDC hDC) {
  PaintTextBoxStateImage(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sFocusedImage,
                         m_sDisabledImage);
}

// Without a host this does nothing, so the scroll commands below may be called at any time.
void CRichEditUI::SendScroll(UINT message, WPARAM code) {
  TxSendMessage(message, code, 0, nullptr);
}

void CRichEditUI::ScrollBarTo(CScrollBarUI* bar, int pos, UINT message) {
  if (!IsShown(bar)) return;
  const int before = bar->GetScrollPos();
  bar->SetScrollPos(pos);
  // The position is read back because the bar may not accept the one asked for. If it stays at 100
  // when asked for 150, nothing has moved and the services get no message.
  const int after = bar->GetScrollPos();
  if (after != before) SendScroll(message, ThumbPosition(after));
}

void CRichEditUI::SetScrollPos(SIZE szPos, bool /*bMsg*/) {
  // The height part of the size is the vertical position and the width part the horizontal one. A
  // bar that is not shown is skipped, along with its message.
  ScrollBarTo(m_pVerticalScrollBar, szPos.cy, WM_VSCROLL);
  ScrollBarTo(m_pHorizontalScrollBar, szPos.cx, WM_HSCROLL);
}

// This and the commands below only ask the services to scroll; they do not set the bars
// themselves, unlike SetScrollPos.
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
