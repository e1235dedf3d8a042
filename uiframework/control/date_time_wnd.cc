// CDateTimeWnd: the native date and time picker laid over a date-time box while it is edited.
#include "uiframework/control/date_time_wnd.h"

#include <commctrl.h>

#include "uiframework/control/date_time.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// WM_NOTIFY as the paint manager reflects it back to the child that sent it.
constexpr UINT kReflectedNotify = 0x2000 + WM_NOTIFY;

}  // namespace

LPCTSTR CDateTimeWnd::GetWindowClassName() const { return L"DateTimeWnd"; }

LPCTSTR CDateTimeWnd::GetSuperClassName() const { return DATETIMEPICK_CLASSW; }

// Can run again on a window that already exists: creation and font are then skipped, but format,
// time and focus are set anew. The owner is stored first because CalcPos reads it while the window
// is being created.
bool CDateTimeWnd::Init(CDateTimeUI* owner) {
  m_pOwner = owner;
  // Keeps UpdateText from rewriting the owner's text until ShowTime raises the flag.
  owner->m_nDTUpdateFlag = 0;
  CPaintManagerUI* manager = owner->GetManager();
  if (manager == nullptr) return false;
  if (m_hWnd == nullptr) {
    if (CreateWithRect(manager->GetPaintWindow(), nullptr, WS_CHILD, 0, CalcPos()) == nullptr) {
      return false;
    }
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFontInfo(owner->GetFont())->hFont),
                TRUE);
  }
  // A box without text has no date to continue from, so the picker starts at the current local
  // time.
  if (owner->GetText().IsEmpty()) ::GetLocalTime(&owner->m_sysTime);
  const LPCTSTR format = owner->IsShowTime() ? L"yyyy-MM-dd HH:mm:ss" : L"yyyy-MM-dd";
  SendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format));
  // Taken at each start, so Escape returns to the time of the latest start, not of the first.
  m_oldSysTime = owner->m_sysTime;
  SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&owner->m_sysTime));
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  ::SetFocus(m_hWnd);
  m_bInit = true;
  return true;
}

RECT CDateTimeWnd::CalcPos() const { return ClippedByAncestors(*m_pOwner, m_pOwner->GetPos()); }

// The flag has to be 1 before UpdateText, which otherwise returns without formatting anything.
void CDateTimeWnd::ShowTime(const SYSTEMTIME& time) {
  m_pOwner->SetTime(time);
  m_pOwner->m_nDTUpdateFlag = 1;
  m_pOwner->UpdateText();
}

void CDateTimeWnd::WriteBack() {
  SYSTEMTIME time = {};
  // When the picker reports no valid time, the owner keeps its time and text.
  if (SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) return;
  ShowTime(time);
}

LRESULT CDateTimeWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) break;
      // Escape gives the time back as it was when the picker started.
      if (m_pOwner != nullptr) ShowTime(m_oldSysTime);
      // Posted rather than sent, because closing leads to OnFinalMessage, which deletes this
      // object; the current handler must finish first.
      PostMessage(WM_CLOSE);
      return 0;
    case kReflectedNotify: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->hwndFrom != m_hWnd || m_pOwner == nullptr) break;
      if (header->code == DTN_DATETIMECHANGE) {
        WriteBack();
      } else if (header->code == DTN_DROPDOWN) {
        // Opening the calendar can take the focus away, and this flag stops WM_KILLFOCUS from
        // closing the picker in the meantime.
        m_bDropDown = true;
      } else if (header->code == DTN_CLOSEUP) {
        WriteBack();
        PostMessage(WM_CLOSE);
        m_bDropDown = false;
      }
      break;
    }
    case WM_KILLFOCUS:
      if (!m_bDropDown) PostMessage(WM_CLOSE);
      break;
    default:
      break;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CDateTimeWnd::OnFinalMessage(HWND /*hWnd*/) {
  // Clears the owner's pointer before the object goes, so the owner makes a new picker next time.
  // The owner is null once ForgetOwner has run.
  if (m_pOwner != nullptr) m_pOwner->m_pWindow = nullptr;
  delete this;
}

}  // namespace uifw
