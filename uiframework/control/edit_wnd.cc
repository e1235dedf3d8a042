// CEditWnd: the native EDIT window laid over an edit control while it is being edited.
#include "uiframework/control/edit_wnd.h"

#include <vector>

#include "uiframework/control/edit.h"
#include "uiframework/control/native_child_wnd.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/color_ref.h"

namespace uifw {

namespace {

// Messages the paint manager reflects back to the native child that sent them.
constexpr UINT kReflectedCommand = 0x2000 + WM_COMMAND;
constexpr UINT kReflectedColorEdit = 0x2000 + WM_CTLCOLOREDIT;
// A read-only or disabled edit asks for its colours through WM_CTLCOLORSTATIC rather than
// WM_CTLCOLOREDIT, so HandleMessage has to answer both codes.
constexpr UINT kReflectedColorStatic = 0x2000 + WM_CTLCOLORSTATIC;

}  // namespace

CEditWnd::~CEditWnd() {
  // The window paints with this brush as long as it lives, so the brush is freed only here, after
  // OnFinalMessage has let the object go.
  if (m_hBkBrush != nullptr) DeleteObject(m_hBkBrush);
}

LPCTSTR CEditWnd::GetWindowClassName() const { return L"EditWnd"; }

LPCTSTR CEditWnd::GetSuperClassName() const { return L"Edit"; }

bool CEditWnd::Init(CEditUI* owner) {
  // Owner and manager are set before the window exists because CalPos reads both to work out the
  // rectangle.
  m_pOwner = owner;
  m_pManager = owner->GetManager();
  if (m_pManager == nullptr) return false;
  RECT rc = CalPos();
  const bool layered = m_pManager->IsLayered();
  DWORD style = WS_CHILD | ES_AUTOHSCROLL;
  if (layered) {
    // Over a layered window the edit is a popup, which is placed in screen coordinates, whereas a
    // child uses its parent's client coordinates. Hence the shift by the paint window's origin:
    // with that window at (300, 200), a text area at (10, 20) puts the popup at (310, 219).
    style = WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL;
    RECT window = {0, 0, 0, 0};
    ::GetWindowRect(m_pManager->GetPaintWindow(), &window);
    rc.left += window.left;
    rc.right += window.left;
    rc.top += window.top - 1;
    rc.bottom += window.top - 1;
  }
  const UINT text_style = owner->GetTextStyle();
  if ((text_style & DT_CENTER) != 0) {
    style |= ES_CENTER;
  } else if ((text_style & DT_RIGHT) != 0) {
    style |= ES_RIGHT;
  }
  if (owner->IsPasswordMode()) style |= ES_PASSWORD;
  if (CreateWithRect(m_pManager->GetPaintWindow(), nullptr, style, 0, rc) == nullptr) return false;

  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(owner->GetFont())), TRUE);
  // The limit holds for typing only: a longer text set by the SetWindowTextW call below is not
  // cut. For a single-line edit, zero means the largest size the system allows.
  SendMessage(EM_LIMITTEXT, owner->GetMaxChar());
  if (owner->IsPasswordMode()) SendMessage(EM_SETPASSWORDCHAR, owner->GetPasswordChar());
  const CUIString text = owner->GetText();
  ::SetWindowTextW(m_hWnd, text.GetData());
  SendMessage(EM_SETMODIFY, FALSE);
  // CalPos has already taken the owner's text padding off the rectangle, so margins here would
  // indent the text twice.
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  ::EnableWindow(m_hWnd, owner->IsEnabled() ? TRUE : FALSE);
  SendMessage(EM_SETREADONLY, owner->IsReadOnly() ? TRUE : FALSE);
  const LONG window_style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, window_style | static_cast<LONG>(owner->GetWindowStyles()));
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  ::SetFocus(m_hWnd);
  const int length = text.GetLength();
  if (owner->IsAutoSelAll()) {
    // Selects the whole text, while the other branch only puts the caret behind it: five
    // characters give (0, 5) here and (5, 5) there.
    SendMessage(EM_SETSEL, 0, length > 0 ? length : 1);
  } else {
    SendMessage(EM_SETSEL, length, length);
  }
  // Set last, so that the EN_CHANGE caused by filling the window above is ignored by OnEditChanged
  // and opening the edit raises no "textchanged".
  m_bInit = true;
  return true;
}

// Clipping comes last, so the line is centred in the full text area and not in whatever part of it
// the ancestors leave visible.
RECT CEditWnd::CalPos() const {
  RECT rc = DeflatedRect(m_pOwner->GetPos(), m_pOwner->GetTextPadding());
  if (m_pManager != nullptr) {
    rc = CNativeChildWnd::CenteredOnTextHeight(
        rc, m_pManager->GetFontInfo(m_pOwner->GetFont())->tm.tmHeight);
  }
  return CNativeChildWnd::ClippedByAncestors(*m_pOwner, rc);
}

LRESULT CEditWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_KILLFOCUS:
      return OnKillFocus(uMsg, wParam, lParam);
    case kReflectedCommand:
      if (HIWORD(wParam) == EN_CHANGE) {
        OnEditChanged();
      } else if (HIWORD(wParam) == EN_UPDATE) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (m_pOwner != nullptr && m_pManager != nullptr) {
          m_pManager->SendNotify(m_pOwner, L"return");
        }
        return 0;
      }
      // Tab never reaches the native edit. Over a layered window the focus moves on from here;
      // otherwise the key is just swallowed.
      if (wParam == VK_TAB) {
        if (m_pManager != nullptr && m_pManager->IsLayered()) m_pManager->SetNextTabControl();
        return 0;
      }
      break;
    case kReflectedColorEdit:
    case kReflectedColorStatic:
      return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam)));
    default:
      break;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CEditWnd::OnEditChanged() {
  if (!m_bInit || m_pOwner == nullptr) return;
  const int length = ::GetWindowTextLengthW(m_hWnd);
  // One element more than the length leaves room for the terminating null: "abc" needs four.
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  // Stored directly: setting it through the control would set the window text again.
  m_pOwner->m_sText = text.data();
  m_pManager->SendNotify(m_pOwner, L"textchanged");
  if (m_pManager->IsLayered()) m_pOwner->Invalidate();
}

HBRUSH CEditWnd::OnCtlColor(HDC hDC) {
  if (m_pOwner == nullptr) return nullptr;
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, ToColorRef(m_pOwner->GetTextColor()));
  // This platform has no pattern brushes, so a translucent background cannot show the window
  // under it: every background colour gets one solid brush for the window's life.
  if (m_hBkBrush == nullptr) {
    m_hBkBrush = ::CreateSolidBrush(ToColorRef(m_pOwner->GetNativeEditBkColor()));
  }
  return m_hBkBrush;
}

// Runs when the window is gone. The owner may have been dropped earlier through ForgetOwner, so
// each use of it is checked, while the manager is still needed to strike the handle off its list.
// Clearing the owner's m_pWindow keeps it from using a deleted object, and the delete must stay
// last because the steps before it read members.
void CEditWnd::OnFinalMessage(HWND hWnd) {
  if (m_pOwner != nullptr) m_pOwner->Invalidate();
  if (m_pManager != nullptr && m_pManager->IsLayered()) m_pManager->RemoveNativeWindow(hWnd);
  if (m_pOwner != nullptr) m_pOwner->m_pWindow = nullptr;
  delete this;
}

}  // namespace uifw
