// CEditUI: the single-line text box; it paints itself and edits through a native EDIT window
// only while it has the focus.
#include "uiframework/control/edit.h"

#include <cwchar>
#include <new>
#include <string>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/button.h"
#include "uiframework/control/edit_wnd.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

CEditUI::CEditUI() = default;

CEditUI::~CEditUI() = default;

// The nothrow form yields a null pointer instead of an exception when there is no memory for the
// object, so the result needs a check.
CControlUI* CEditUI::CreateControl() { return new (std::nothrow) CEditUI(); }

LPCTSTR CEditUI::GetClass() const { return L"EditUI"; }

LPVOID CEditUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Edit") == 0) return this;
  return CLabelUI::GetInterface(name);
}

// Without a native window this does nothing and returns 0, so setters can call it at any time;
// they store the value in a field first, and that field remains the lasting state.
LRESULT CEditUI::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_pWindow != nullptr ? m_pWindow->SendMessage(message, wParam, lParam) : 0;
}

void CEditUI::OpenNativeWindow() { CreateNativeWindow(this); }

// The window is given the stored member rather than the argument, so box and window hold the same
// text.
void CEditUI::SetText(LPCTSTR text) {
  m_sText = text;
  if (m_pWindow != nullptr) ::SetWindowTextW(m_pWindow->GetHWND(), m_sText.GetData());
  Invalidate();
}

// The native window is a separate window that does not follow the control by itself, so each
// change of position has to be passed on.
void CEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  if (m_pWindow == nullptr) return;
  const RECT pos = m_pWindow->CalPos();
  ::SetWindowPos(m_pWindow->GetHWND(), nullptr, pos.left, pos.top, pos.right - pos.left,
                 pos.bottom - pos.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A move keeps the size, so SWP_NOSIZE makes the call ignore the two zeros given as width and
// height.
void CEditUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  CControlUI::Move(szOffset, bNeedInvalidate);
  if (m_pWindow == nullptr) return;
  const RECT pos = m_pWindow->CalPos();
  ::SetWindowPos(m_pWindow->GetHWND(), nullptr, pos.left, pos.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void CEditUI::SetReadOnly(bool read_only) {
  if (m_bReadOnly == read_only) return;
  m_bReadOnly = read_only;
  SendToWindow(EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE, 0);
  Invalidate();
}

// Only the stored style bits change here; unlike SetReadOnly, this sends nothing to a window that
// is already open.
void CEditUI::SetNumberOnly(bool number_only) {
  if (number_only) {
    m_iWindowStyls |= ES_NUMBER;
  } else {
    m_iWindowStyls &= ~static_cast<UINT>(ES_NUMBER);
  }
}

void CEditUI::SetPasswordMode(bool password) {
  if (m_bPasswordMode == password) return;
  m_bPasswordMode = password;
  Invalidate();
  if (m_pWindow == nullptr) return;
  const HWND hwnd = m_pWindow->GetHWND();
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  ::SetWindowLongW(hwnd, GWL_STYLE, password ? style | ES_PASSWORD : style & ~ES_PASSWORD);
}

void CEditUI::SetPasswordChar(TCHAR ch) {
  if (m_cPasswordChar == ch) return;
  m_cPasswordChar = ch;
  SendToWindow(EM_SETPASSWORDCHAR, m_cPasswordChar, 0);
  Invalidate();
}

// The native limit applies to what the user types. Text set from code is not shortened, either
// here or in SetText.
void CEditUI::SetMaxChar(UINT max) {
  m_uMaxChar = max;
  SendToWindow(EM_LIMITTEXT, m_uMaxChar, 0);
}

// For resource text the stored tip is a key, looked up again on each call, so the result follows
// the catalog's current text.
CUIString CEditUI::GetTipValue() const {
  if (!IsResourceText()) return m_sTipValue;
  return CResourceCatalog::GetInstance()->GetText(m_sTipValue.GetData());
}

void CEditUI::SetTipValueColor(LPCTSTR color) {
  m_dwTipValueColor = CDrawEngine::ParseColor(color);
}

void CEditUI::SetNativeEditTextColor(LPCTSTR color) {
  m_dwEditTextColor = CDrawEngine::ParseColor(color);
}

void CEditUI::OpenOnFocus() {
  OpenNativeWindow();
  Invalidate();
}

// A press takes one of three paths: a box without focus and without a window does nothing more
// here and leaves opening to OpenOnFocus; a focused box without a window opens one; an open window
// gets the click passed on unless automatic selection is on.
bool CEditUI::DoBoxEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      return ShowTextCursor();
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
      if (!BeginPress()) return true;
      if (IsFocused() && m_pWindow == nullptr) {
        OpenNativeWindow();
        // Tested again because opening can fail and leave no window.
        if (m_pWindow != nullptr && ::PtInRect(&m_rcItem, event.ptMouse)) {
          const int length = GetText().GetLength();
          // Selects the whole text: 5 characters give the range 0 to 5. An empty text uses 0 to 1,
          // so the range itself is never empty.
          SendToWindow(EM_SETSEL, 0, length > 0 ? length : 1);
        }
      } else if (m_pWindow != nullptr && !m_bAutoSelAll) {
        // Drops the old selection first; the forwarded click then lets the native window place the
        // caret.
        SendToWindow(EM_SETSEL, 0, 0);
        const RECT text = DeflatedRect(m_rcItem, m_rcTextPadding);
        // Converts the click to coordinates relative to the text area: with the area starting at
        // 104, a click at 150 becomes 46. The 64-bit subtraction avoids overflow with extreme
        // positions.
        const int x = SaturatedInt(static_cast<long long>(event.ptMouse.x) - text.left);
        const int y = SaturatedInt(static_cast<long long>(event.ptMouse.y) - text.top);
        SendToWindow(WM_LBUTTONDOWN, event.wParam, MAKELPARAM(x, y));
      }
      return true;
    case UIEVENT_MOUSEENTER:
      // The hot bit is checked too, so repeated enter events over a box that is already hot cause
      // no further repaint.
      if (::PtInRect(&m_rcItem, event.ptMouse) && IsEnabled() &&
          (m_uButtonState & ButtonStateHot) == 0) {
        m_uButtonState |= ButtonStateHot;
        Invalidate();
      }
      return false;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~ButtonStateHot;
        Invalidate();
      }
      return true;
    default:
      return false;
  }
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // Needed because the branches below read the value directly, "passwordchar" even its first
  // character.
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"readonly")) {
    SetReadOnly(ParseBoolValue(pstrValue));
  } else if (is(L"numberonly")) {
    SetNumberOnly(ParseBoolValue(pstrValue));
  } else if (std::wcscmp(pstrName, L"autoselall") == 0) {
    // Unlike the other names, this one and its value are compared exactly: "True" switches the
    // selection off, and "AutoSelAll" goes on to the label.
    SetAutoSelAll(std::wcscmp(pstrValue, L"true") == 0);
  } else if (is(L"password")) {
    SetPasswordMode(ParseBoolValue(pstrValue));
  } else if (is(L"passwordchar")) {
    SetPasswordChar(pstrValue[0]);
  } else if (is(L"maxchar")) {
    SetMaxChar(static_cast<UINT>(ParseIntValue(pstrValue)));
  } else if (is(L"normalimage")) {
    SetNormalImage(pstrValue);
  } else if (is(L"hotimage")) {
    SetHotImage(pstrValue);
  } else if (is(L"focusedimage")) {
    SetFocusedImage(pstrValue);
  } else if (is(L"disabledimage")) {
    SetDisabledImage(pstrValue);
  } else if (is(L"tipvalue")) {
    SetTipValue(pstrValue);
  } else if (is(L"tipvaluecolor")) {
    SetTipValueColor(pstrValue);
  } else if (is(L"nativetextcolor")) {
    SetNativeEditTextColor(pstrValue);
  } else if (is(L"nativebkcolor")) {
    SetNativeEditBkColor(CDrawEngine::ParseColor(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

// Chooses text and colour separately: tip, mask or plain text first, then the disabled colour over
// whichever was chosen. The default colours are taken before any colour field is read.
void CEditUI::PaintText(HDC hDC) {
  TakeDefaultTextColors();
  const CUIString tip = GetTipValue();
  const CUIString text = GetText();
  CUIString shown;
  DWORD color = m_dwTextColor;
  // Text equal to the tip counts as no text. The test comes before the password branch, so the tip
  // stays readable in a password box.
  if (text.IsEmpty() || text == tip) {
    shown = tip;
    color = m_dwTipValueColor;
  } else if (m_bPasswordMode) {
    // One mask character per character of the text (none without a mask character).
    if (m_cPasswordChar != L'\0') {
      // A text of 6 characters with the mask character * is drawn as ******, so the length shows
      // but not the content.
      const std::wstring mask(text.GetLength(), m_cPasswordChar);
      shown.Assign(mask.c_str(), static_cast<int>(mask.size()));
    }
  } else {
    shown = text;
  }
  if (!IsEnabled()) color = m_dwDisabledTextColor;
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  // The single-line flag is added on each draw, whatever the text style holds, because this box
  // never wraps its text.
  CDrawEngine::DrawText(hDC, m_pManager, rc, shown.GetData(), color, m_iFont,
                        m_uTextStyle | DT_SINGLELINE);
}

}  // namespace uifw
