// CPaintManagerUI: window messages as control events, focus and tabbing, timers, notifications.
#include <commctrl.h>

#include <cwchar>

#include "uiframework/control/control.h"
#include "uiframework/core/option_group.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// PostAsyncNotify posts this message and MessageHandler answers it with ProcessAsyncNotify. WM_APP
// and up is the range Windows leaves to applications, so no system message can be taken for it.
constexpr UINT kAsyncNotifyMessage = WM_APP + 1;
// Messages reflected back to the native child window that sent them.
constexpr UINT kReflectBase = 0x2000;
// Timer ids of a manager cycle through this many values.
constexpr UINT kTimerIdCount = 0xF0;
// Lies above the bits that MapKeyState takes from the MK_ constants (MK_LBUTTON 1, MK_RBUTTON 2,
// MK_SHIFT 4, MK_CONTROL 8), so Alt combines with them without clashing.
constexpr UINT kKeyStateAlt = 0x20;
// Every tab walk uses this one set, so that the forward, backward and wrapping searches visit the
// same controls in the same order.
constexpr UINT kTabWalkFlags = FindFlagVisible | FindFlagEnabled | FindFlagSelfFirst;

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, which LOWORD would lose: 0xFFFF comes out as -1,
// not 65535. Screen points left of or above the primary monitor need this, and so does the (-1,
// -1) that WM_MOUSELEAVE sends on.
POINT PointFromLParam(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// An event stamped with the time, as every event the manager sends is.
ControlEvent MakeEvent(int type, CControlUI* sender) {
  ControlEvent event;
  event.Type = type;
  event.pSender = sender;
  event.dwTimestamp = GetTickCount();
  return event;
}

// A mouse event at a point, with the key state of the message.
ControlEvent MakeMouseEvent(int type, CControlUI* sender, POINT pt, WPARAM wParam, LPARAM lParam) {
  ControlEvent event = MakeEvent(type, sender);
  event.ptMouse = pt;
  event.wKeyState = static_cast<WORD>(wParam);
  event.wParam = wParam;
  event.lParam = lParam;
  return event;
}

}  // namespace

// Filters see a message first, then the layered-window answers, then the main switch turns it into
// events for controls. True means the message is claimed and needs no further handling. False
// means it is not, even where a control has already had its event, so most cases end in break and
// leave the message open to default handling.
bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  if (m_hWndPaint == nullptr) return false;

  for (int i = 0; i < m_aMessageFilters.GetSize(); ++i) {
    bool handled = false;
    // Kept apart from lRes until the filter says it handled the message; the result of a filter
    // that declined is dropped.
    LRESULT result = static_cast<IMessageFilterUI*>(m_aMessageFilters[i])
                         ->MessageHandler(uMsg, wParam, lParam, handled);
    if (!handled) continue;
    // This range takes in the move and the left button's down, up and double click. The position
    // is recorded even though the filter swallowed the message, because notifications, timer
    // events and key events report m_ptLastMousePos.
    if (uMsg >= WM_MOUSEMOVE && uMsg <= WM_LBUTTONDBLCLK) {
      m_ptLastMousePos = PointFromLParam(lParam);
    } else if (uMsg == WM_CONTEXTMENU || uMsg == WM_MOUSEWHEEL) {
      // These two messages carry screen coordinates, whereas the stored position is in client
      // coordinates.
      POINT pt = PointFromLParam(lParam);
      ScreenToClient(m_hWndPaint, &pt);
      m_ptLastMousePos = pt;
    }
    lRes = result;
    return true;
  }

  if (m_bLayered) {
    switch (uMsg) {
      case WM_NCACTIVATE:
        if (!IsIconic(m_hWndPaint)) {
          // On deactivation (wParam 0) Windows wants TRUE before it goes on; on activation it
          // ignores the result. Answering here keeps the default handler from drawing a standard
          // caption over the layered window.
          lRes = wParam == 0 ? TRUE : FALSE;
          return true;
        }
        break;
      case WM_NCCALCSIZE:
      case WM_NCPAINT:
        // For WM_NCCALCSIZE a zero result makes the client area as large as the whole window, and
        // for WM_NCPAINT it means that no frame is drawn.
        lRes = 0;
        return true;
      default:
        break;
    }
  }

  switch (uMsg) {
    case kAsyncNotifyMessage:
      ProcessAsyncNotify();
      break;
    case WM_CLOSE: {
      // One event serves both controls: the hovered one is told the mouse left and the pressed one
      // that the button came up, so neither stays in that state while the window closes. The case
      // ends in break, so the close itself still goes ahead.
      ControlEvent event = MakeEvent(0, nullptr);
      event.ptMouse = m_ptLastMousePos;
      event.wKeyState = static_cast<WORD>(MapKeyState());
      if (m_pEventHover != nullptr) {
        event.Type = UIEVENT_MOUSELEAVE;
        event.pSender = m_pEventHover;
        m_pEventHover->Event(event);
      }
      if (m_pEventClick != nullptr) {
        event.Type = UIEVENT_BUTTONUP;
        event.pSender = m_pEventClick;
        m_pEventClick->Event(event);
      }
      SetFocus(nullptr);
      if (GetActiveWindow() == m_hWndPaint) {
        // Focus goes to the owner while this window still exists. Otherwise Windows chooses the
        // next active window once this one is gone, and that may belong to another program.
        HWND owner = GetWindow(m_hWndPaint, GW_OWNER);
        if (owner != nullptr) ::SetFocus(owner);
      }
      if (m_hwndTooltip != nullptr) {
        DestroyWindow(m_hwndTooltip);
        // Cleared so that HideToolTip and OnMouseHover do not use a destroyed window.
        m_hwndTooltip = nullptr;
      }
      break;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased. WM_PAINT draws the whole picture, and a separate erase
      // before it would flicker.
      lRes = 1;
      return true;
    case WM_PAINT:
      PaintWindow();
      lRes = 0;
      return true;
    case WM_PRINTCLIENT:
      PrintClient(reinterpret_cast<HDC>(wParam), lParam);
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<LPMINMAXINFO>(lParam);
      // A zero extent means no limit, and the value the system filled in stays. With a minimum of
      // (300, 0), the width stops at 300 and the height keeps the system's minimum.
      if (m_szMinWindow.cx > 0) info->ptMinTrackSize.x = m_szMinWindow.cx;
      if (m_szMinWindow.cy > 0) info->ptMinTrackSize.y = m_szMinWindow.cy;
      if (m_szMaxWindow.cx > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_szMaxWindow.cx;
      if (m_szMaxWindow.cy > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_szMaxWindow.cy;
      break;
    }
    case WM_SIZE:
      if (m_pFocus != nullptr) {
        ControlEvent event = MakeEvent(UIEVENT_WINDOWSIZE, m_pFocus);
        m_pFocus->Event(event);
      }
      // Only marks the tree as needing layout; nothing is arranged inside the size message itself.
      if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
      lRes = 0;
      return true;
    case WM_TIMER:
      for (int i = 0; i < m_aTimers.GetSize(); ++i) {
        const auto* timer = static_cast<const TimerInfo*>(m_aTimers[i]);
        // wParam is the window-wide id that SetTimer chose, not the control's own. The bKilled
        // test matters because ::KillTimer does not take back a WM_TIMER that is already in the
        // queue; without it a control could get a tick after stopping its timer.
        if (timer->hWnd != m_hWndPaint || timer->uWinTimer != wParam || timer->bKilled) continue;
        ControlEvent event = MakeEvent(UIEVENT_TIMER, timer->pSender);
        event.ptMouse = m_ptLastMousePos;
        event.wKeyState = static_cast<WORD>(MapKeyState());
        // The control gets back the id it passed to SetTimer.
        event.wParam = timer->nLocalID;
        event.lParam = lParam;
        timer->pSender->Event(event);
        // The handler may have added or removed timers, so neither the entry nor the index is used
        // again. No second entry could match anyway, since SetTimer gives an id to one entry of
        // the window at a time.
        break;
      }
      break;
    case WM_MOUSEHOVER:
      if (OnMouseHover(wParam, lParam)) {
        lRes = 0;
        return true;
      }
      break;
    case WM_MOUSELEAVE:
      HideToolTip();
      if (m_bMouseTracking) {
        POINT pt = {};
        RECT rcWnd = {};
        GetCursorPos(&pt);
        GetWindowRect(m_hWndPaint, &rcWnd);
        // Stands for the point (-1, -1), outside the client area. The move sent below then finds
        // no control there and OnMouseMove takes the hover away from the old one.
        LPARAM position = -1;
        // The message can also come while the cursor is still over the client area of the active
        // window. In that case the true position is sent, so hover stays where it belongs.
        // WM_NCHITTEST takes screen coordinates, so the conversion to client ones comes after it.
        if (!IsIconic(m_hWndPaint) && GetActiveWindow() == m_hWndPaint && PtInRect(&rcWnd, pt) &&
            SendMessageW(m_hWndPaint, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTCLIENT) {
          ScreenToClient(m_hWndPaint, &pt);
          position = MAKELPARAM(pt.x, pt.y);
        }
        SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, position);
      }
      // Cleared only after the move was sent: while the flag is set, OnMouseMove does not ask for
      // tracking again for a cursor that has just left. The next real move does.
      m_bMouseTracking = false;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      break;
    case WM_LBUTTONDOWN: {
      if (!m_bNoActivate) ::SetFocus(m_hWndPaint);
      if (m_pRoot == nullptr) break;
      POINT pt = PointFromLParam(lParam);
      m_ptLastMousePos = pt;
      CControlUI* control = FindControl(pt);
      // A control that belongs to another manager gets no events from this one.
      if (control == nullptr || control->GetManager() != this) break;
      // With capture, the button's release reaches this window even when the cursor has left it by
      // then. Without it the pressed control could wait for a UIEVENT_BUTTONUP that does not come.
      SetCapture();
      m_pEventClick = control;
      control->SetFocus();
      ControlEvent event = MakeMouseEvent(UIEVENT_BUTTONDOWN, control, pt, wParam, lParam);
      control->Event(event);
      break;
    }
    case WM_LBUTTONDBLCLK: {
      if (!m_bNoActivate) ::SetFocus(m_hWndPaint);
      POINT pt = PointFromLParam(lParam);
      m_ptLastMousePos = pt;
      CControlUI* control = FindControl(pt);
      if (control == nullptr || control->GetManager() != this) break;
      // Windows sends down, up, double click, up. The second press arrives as this message instead
      // of WM_LBUTTONDOWN, so capture and m_pEventClick are set again here for the last release to
      // find its control.
      SetCapture();
      ControlEvent event = MakeMouseEvent(UIEVENT_DBLCLICK, control, pt, wParam, lParam);
      control->Event(event);
      m_pEventClick = control;
      break;
    }
    case WM_LBUTTONUP: {
      POINT pt = PointFromLParam(lParam);
      m_ptLastMousePos = pt;
      if (m_pEventClick == nullptr) break;
      ReleaseCapture();
      ControlEvent event = MakeMouseEvent(UIEVENT_BUTTONUP, m_pEventClick, pt, wParam, lParam);
      // The release goes to the control that was pressed, wherever the cursor is now. A control
      // that wants a click only when released inside must compare ptMouse with its own rectangle.
      m_pEventClick->Event(event);
      m_pEventClick = nullptr;
      break;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      if (!m_bNoActivate) ::SetFocus(m_hWndPaint);
      POINT pt = PointFromLParam(lParam);
      m_ptLastMousePos = pt;
      CControlUI* control = FindControl(pt);
      if (control == nullptr || control->GetManager() != this) break;
      control->SetFocus();
      SetCapture();
      int type = uMsg == WM_RBUTTONDOWN ? UIEVENT_RBUTTONDOWN : UIEVENT_MBUTTONDOWN;
      ControlEvent event = MakeMouseEvent(type, control, pt, wParam, lParam);
      control->Event(event);
      // Makes the pressed control the target of mouse moves until a release picks a new one.
      m_pEventClick = control;
      break;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (m_bMouseCapture) ReleaseCapture();
      POINT pt = PointFromLParam(lParam);
      m_ptLastMousePos = pt;
      // Unlike the left button, the release goes to the control under the cursor, not the one that
      // was pressed. It stays in m_pEventClick because the default handling of WM_RBUTTONUP sends
      // WM_CONTEXTMENU, which looks there for its target.
      m_pEventClick = FindControl(pt);
      if (m_pEventClick == nullptr) break;
      int type = uMsg == WM_RBUTTONUP ? UIEVENT_RBUTTONUP : UIEVENT_MBUTTONUP;
      ControlEvent event = MakeMouseEvent(type, m_pEventClick, pt, wParam, lParam);
      m_pEventClick->Event(event);
      break;
    }
    case WM_CONTEXTMENU: {
      if (m_pRoot == nullptr) break;
      POINT pt = PointFromLParam(lParam);
      ScreenToClient(m_hWndPaint, &pt);
      m_ptLastMousePos = pt;
      // Without a control left by an earlier button message there is nobody to ask for a menu.
      if (m_pEventClick == nullptr) break;
      ReleaseCapture();
      // Here lParam carries the control itself instead of the message's coordinates; the point is
      // in ptMouse, already in client coordinates.
      ControlEvent event = MakeMouseEvent(UIEVENT_CONTEXTMENU, m_pEventClick, pt, wParam,
                                          reinterpret_cast<LPARAM>(m_pEventClick));
      m_pEventClick->Event(event);
      m_pEventClick = nullptr;
      break;
    }
    case WM_MOUSEWHEEL: {
      if (m_pRoot == nullptr) break;
      POINT pt = PointFromLParam(lParam);
      ScreenToClient(m_hWndPaint, &pt);
      m_ptLastMousePos = pt;
      CControlUI* control = FindControl(pt);
      if (control == nullptr || control->GetManager() != this) break;
      // The high word is a signed distance, so it must pass through short: 0xFF88 is -120, a turn
      // towards the user, and not 65416.
      int delta = static_cast<short>(HIWORD(wParam));
      ControlEvent event = MakeEvent(UIEVENT_SCROLLWHEEL, control);
      event.ptMouse = pt;
      // The low word holds the scroll command and the high word the distance cut to 16 bits. A
      // delta of 120 gives SB_LINEUP with 120, and -120 gives SB_LINEDOWN with 0xFF88, which the
      // receiver must again read as signed.
      event.wParam = MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, delta);
      event.lParam = lParam;
      event.wKeyState = static_cast<WORD>(MapKeyState());
      control->Event(event);
      // The control under the cursor may have scrolled away: let hover follow.
      SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0,
                   MAKELPARAM(m_ptLastMousePos.x, m_ptLastMousePos.y));
      break;
    }
    case WM_CHAR:
    case WM_KEYDOWN: {
      if (m_pRoot == nullptr || m_pFocus == nullptr) break;
      ControlEvent event = MakeEvent(uMsg == WM_CHAR ? UIEVENT_CHAR : UIEVENT_KEYDOWN, m_pFocus);
      event.chKey = static_cast<WORD>(wParam);
      event.ptMouse = m_ptLastMousePos;
      event.wKeyState = static_cast<WORD>(MapKeyState());
      event.wParam = wParam;
      event.lParam = lParam;
      m_pFocus->Event(event);
      // m_pFocus is read again after the event, because the handler may have moved the focus. The
      // key's release then goes to the control that has the focus now, or to none if it was
      // dropped.
      if (uMsg == WM_KEYDOWN) m_pEventKey = m_pFocus;
      break;
    }
    case WM_KEYUP: {
      // A release whose press did not pass through here, such as a key pressed in another window,
      // is ignored.
      if (m_pRoot == nullptr || m_pEventKey == nullptr) break;
      ControlEvent event = MakeEvent(UIEVENT_KEYUP, m_pEventKey);
      event.chKey = static_cast<WORD>(wParam);
      event.ptMouse = m_ptLastMousePos;
      event.wKeyState = static_cast<WORD>(MapKeyState());
      event.wParam = wParam;
      event.lParam = lParam;
      m_pEventKey->Event(event);
      // One press pairs with one release. A second key released while both were held finds no
      // target.
      m_pEventKey = nullptr;
      break;
    }
    case WM_SETCURSOR: {
      if (m_pRoot == nullptr || LOWORD(lParam) != HTCLIENT) break;
      // During a drag the cursor stays as the captured control left it; claiming the message keeps
      // the default handler from putting the class cursor back.
      if (m_bMouseCapture) return true;
      POINT pt = {};
      GetCursorPos(&pt);
      ScreenToClient(m_hWndPaint, &pt);
      CControlUI* control = FindControl(pt);
      // Controls without this flag leave the choice to default handling, which shows the window
      // class's cursor.
      if (control == nullptr || (control->GetControlFlags() & ControlFlagSetCursor) == 0) break;
      ControlEvent event = MakeEvent(UIEVENT_SETCURSOR, control);
      event.ptMouse = pt;
      event.wKeyState = static_cast<WORD>(MapKeyState());
      event.wParam = wParam;
      event.lParam = lParam;
      control->Event(event);
      return true;
    }
    case WM_SETFOCUS:
      // m_pFocus survives while the window itself is without keyboard focus, so on return the same
      // control is told again and can resume.
      if (m_pFocus != nullptr) {
        ControlEvent event = MakeEvent(UIEVENT_SETFOCUS, m_pFocus);
        event.wParam = wParam;
        event.lParam = lParam;
        m_pFocus->Event(event);
      }
      break;
    case WM_KILLFOCUS:
      // A window that loses the focus in the middle of a drag may not see the button come up, so
      // capture is not held on to.
      if (m_bMouseCapture) ReleaseCapture();
      break;
    case WM_NOTIFY: {
      if (lParam == 0) break;
      auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The child that sent the message receives it back with the base added, so WM_NOTIFY (0x4E)
      // arrives as 0x204E. Its answer is passed on whatever it is, zero included.
      lRes = SendMessageW(header->hwndFrom, kReflectBase + uMsg, wParam, lParam);
      return true;
    }
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // For WM_COMMAND a zero lParam means a menu or an accelerator, so there is no child window
      // to send it back to.
      if (lParam == 0) break;
      LRESULT reflected =
          SendMessageW(reinterpret_cast<HWND>(lParam), kReflectBase + uMsg, wParam, lParam);
      // A child that does not know the reflected message normally answers 0, and default handling
      // then goes on. For the two colour messages a non-zero answer is the background brush.
      if (reflected == 0) break;
      lRes = reflected;
      return true;
    }
    default:
      break;
  }
  return false;
}

// Sends up to three events in a fixed order: leave to the old hovered control, enter to the new
// one, then the move itself. MessageHandler also calls it through WM_MOUSEMOVE messages the
// manager sends to itself, after a wheel turn or when the mouse leaves.
void CPaintManagerUI::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // A tracking request is used up by the message it asks for, so the flag records whether one is
  // outstanding. The hover and leave handlers clear it, and the next move asks again.
  if (!m_bMouseTracking) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWndPaint;
    // An existing tooltip window supplies its own initial delay; before there is one, m_iHoverTime
    // is used.
    tme.dwHoverTime =
        m_hwndTooltip != nullptr
            ? static_cast<DWORD>(SendMessageW(m_hwndTooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0))
            : static_cast<DWORD>(m_iHoverTime);
    TrackMouseEvent(&tme);
    m_bMouseTracking = true;
  }
  POINT pt = PointFromLParam(lParam);
  m_ptLastMousePos = pt;
  CControlUI* control = FindControl(pt);
  if (control != nullptr && control->GetManager() != this) return;

  ControlEvent event = MakeMouseEvent(UIEVENT_MOUSEMOVE, nullptr, pt, wParam, lParam);
  // Replaces the state taken from wParam, which is 0 in the moves the manager sends to itself and
  // would report that no button or key is down.
  event.wKeyState = static_cast<WORD>(MapKeyState());
  // While a button is held the hovered control does not change, so dragging across other controls
  // does not light them up one after another.
  if (!m_bMouseCapture) {
    if (m_pEventHover != nullptr && m_pEventHover != control) {
      event.Type = UIEVENT_MOUSELEAVE;
      event.pSender = m_pEventHover;
      m_pEventHover->Event(event);
      // The old control is let go before the enter test, and its tooltip is hidden, so moving onto
      // empty space leaves no hovered control at all.
      m_pEventHover = nullptr;
      HideToolTip();
    }
    if (control != nullptr && control != m_pEventHover) {
      event.Type = UIEVENT_MOUSEENTER;
      event.pSender = control;
      control->Event(event);
      m_pEventHover = control;
    }
  }
  // A pressed control keeps receiving moves even when the cursor is outside it, which is what lets
  // it follow a drag. Otherwise the control under the cursor gets them.
  CControlUI* target = m_pEventClick != nullptr ? m_pEventClick : control;
  if (target == nullptr) return;
  event.Type = UIEVENT_MOUSEMOVE;
  event.pSender = target;
  target->Event(event);
}

// Tells the hovered control that the mouse is resting, then shows the tooltip of the control under
// the point. Returns false when no control is there, which leaves the message to default handling.
bool CPaintManagerUI::OnMouseHover(WPARAM wParam, LPARAM lParam) {
  m_bMouseTracking = false;
  POINT pt = PointFromLParam(lParam);
  CControlUI* control = FindControl(pt);
  if (control == nullptr) return false;
  if (m_pEventHover != nullptr) {
    ControlEvent event = MakeMouseEvent(UIEVENT_MOUSEHOVER, m_pEventHover, pt, wParam, lParam);
    event.wKeyState = static_cast<WORD>(MapKeyState());
    m_pEventHover->Event(event);
  }
  CUIString tooltip = control->GetToolTip();
  if (tooltip.IsEmpty()) return true;

  m_ToolTip = {};
  m_ToolTip.cbSize = sizeof(TTTOOLINFOW);
  // With this flag uId is a window handle, so the whole window counts as a single tool. Each
  // control's text is put into that one tool just before it is shown, instead of registering a
  // tool per control.
  m_ToolTip.uFlags = TTF_IDISHWND;
  m_ToolTip.hwnd = m_hWndPaint;
  m_ToolTip.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
  m_ToolTip.hinst = GetInstance();
  m_ToolTip.lpszText = const_cast<LPWSTR>(tooltip.GetData());
  m_ToolTip.rect = control->GetPos();
  LPARAM tool = reinterpret_cast<LPARAM>(&m_ToolTip);
  // The tooltip window is created for the first text that needs it and then kept; later calls
  // change its text and show it again.
  if (m_hwndTooltip == nullptr) {
    m_hwndTooltip = CreateWindowExW(
        0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint, nullptr, GetInstance(), nullptr);
    SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, tool);
    SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, control->GetToolTipWidth());
  }
  // A tooltip on screen is left as it is. HideToolTip runs when the hovered control changes, and
  // only then can another text appear.
  if (m_hwndTooltip != nullptr && !IsWindowVisible(m_hwndTooltip)) {
    FontEntry* font = GetDefaultFontInfo();
    if (font != nullptr && font->hFont != nullptr) {
      SendMessageW(m_hwndTooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font->hFont), FALSE);
    }
    // The text must be in place before activation, or the tooltip would come up with the text of
    // the control shown before.
    SendMessageW(m_hwndTooltip, TTM_SETTOOLINFOW, 0, tool);
    SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, tool);
  }
  // The text lives no longer than this call; the tooltip keeps its own copy.
  m_ToolTip.lpszText = nullptr;
  return true;
}

void CPaintManagerUI::HideToolTip() {
  if (m_hwndTooltip != nullptr) {
    // Hides the tooltip but keeps its window. The message needs only the hwnd and uId in m_ToolTip
    // to name the tool, so it does not matter that lpszText has been cleared.
    SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_ToolTip));
  }
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  // The list keeps the bare pointer and does not own it, so a notifier must be removed before it
  // is destroyed or DeliverNotify would call a dead object.
  return notifier != nullptr && m_aNotifiers.Add(notifier);
}

namespace {

// Takes the first entry equal to `item` out of the list.
bool RemoveFirst(CUIPtrArray& list, LPVOID item) {
  // Find gives a negative index for an item that is not in the list, and the caller then gets
  // false.
  int index = list.Find(item);
  return index >= 0 && list.Remove(index);
}

}  // namespace

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  return RemoveFirst(m_aNotifiers, notifier);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
  return filter != nullptr && m_aPreMessageFilters.Add(filter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
  return RemoveFirst(m_aPreMessageFilters, filter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  // MessageHandler asks these filters in list order and stops at the first one that handles a
  // message, so an earlier filter can hide messages from a later one.
  return filter != nullptr && m_aMessageFilters.Add(filter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
  return RemoveFirst(m_aMessageFilters, filter);
}

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* translate_accelerator) {
  return translate_accelerator != nullptr && m_aTranslateAccelerator.Add(translate_accelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* translate_accelerator) {
  return RemoveFirst(m_aTranslateAccelerator, translate_accelerator);
}

// The sender's own OnNotify runs first, then every notifier in list order. None of them can stop
// the rest, and since all get the same object, a change made by one is seen by those after it.
void CPaintManagerUI::DeliverNotify(NotifyMessage& msg) {
  if (msg.pSender != nullptr && msg.pSender->OnNotify) msg.pSender->OnNotify(&msg);
  for (int i = 0; i < m_aNotifiers.GetSize(); ++i) {
    static_cast<INotifyUI*>(m_aNotifiers[i])->Notify(msg);
  }
}

void CPaintManagerUI::SendNotify(NotifyMessage& msg, bool async) {
  // Position and time are taken when the notification is raised, so one that waits in the queue
  // still describes that moment and not its delivery.
  msg.ptMouse = m_ptLastMousePos;
  msg.dwTimestamp = GetTickCount();
  if (m_bUsedVirtualWnd && msg.pSender != nullptr) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
  if (!async) {
    DeliverNotify(msg);
    return;
  }
  // The queue owns a copy, because the caller's message is often a local that is gone by then.
  // ProcessAsyncNotify deletes the copy after delivery.
  m_aAsyncNotify.Add(new NotifyMessage(msg));
  PostAsyncNotify();
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam, LPARAM lParam,
                                 bool async) {
  NotifyMessage msg;
  msg.sType = message;
  msg.pSender = control;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

void CPaintManagerUI::PostAsyncNotify() {
  // One posted message serves the whole queue, so ten notifications raised in a row cause one
  // post. Without a window they simply wait in the list.
  if (m_bAsyncNotifyPosted || m_hWndPaint == nullptr) return;
  // The flag is set only if the post worked; after a failure, such as a full message queue, the
  // next asynchronous notification tries again.
  m_bAsyncNotifyPosted = PostMessageW(m_hWndPaint, kAsyncNotifyMessage, 0, 0) != FALSE;
}

// Runs from the message loop, when the code that raised the notifications or gave up the controls
// has usually returned. It first deletes the controls waiting in m_aDelayedCleanup, then delivers
// the queued notifications in the order they were raised.
void CPaintManagerUI::ProcessAsyncNotify() {
  // The loop works on a copy of the list, so a destructor that queues another control does not
  // disturb it; that control waits for the next run.
  CUIPtrArray cleanup = m_aDelayedCleanup;
  m_aDelayedCleanup.Empty();
  for (int i = 0; i < cleanup.GetSize(); ++i) delete static_cast<CControlUI*>(cleanup[i]);
  // Reset before delivery, so that a notification queued by a handler can post a message of its
  // own. The loop below may deliver it first, and the later message then finds an empty queue.
  m_bAsyncNotifyPosted = false;
  while (!m_aAsyncNotify.IsEmpty()) {
    auto* msg = static_cast<NotifyMessage*>(m_aAsyncNotify[0]);
    // Taken out before delivery: a handler that opens a modal dialog runs a message loop, which
    // can enter this method again, and the same notification must not be found twice.
    m_aAsyncNotify.Remove(0);
    DeliverNotify(*msg);
    delete msg;
  }
}

// Moves the focus within the window: the old control hears UIEVENT_KILLFOCUS and its "killfocus"
// goes out, then the new one gets the matching pair. Passing null just drops the focus.
void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (::GetFocus() != m_hWndPaint && control != m_pFocus) ::SetFocus(m_hWndPaint);
  if (control == m_pFocus) return;
  if (m_pFocus != nullptr) {
    // The sender is the control about to take the focus, null when there is none, so the old
    // control can see where the focus is going.
    ControlEvent event = MakeEvent(UIEVENT_KILLFOCUS, control);
    m_pFocus->Event(event);
    SendNotify(m_pFocus, L"killfocus");
    m_pFocus = nullptr;
  }
  // A control that is hidden, disabled or of another manager cannot take the focus. By now the old
  // one has already lost it, so the window is left without a focused control.
  if (control == nullptr || control->GetManager() != this || !control->IsVisible() ||
      !control->IsEnabled()) {
    return;
  }
  m_pFocus = control;
  ControlEvent event = MakeEvent(UIEVENT_SETFOCUS, control);
  m_pFocus->Event(event);
  SendNotify(m_pFocus, L"setfocus");
}

// Prepares the focus for a control that may not be laid out yet. Instead of focusing it, this sets
// m_pFocus to the tab stop just before it and raises m_bFocusNeeded; a later
// SetNextTabControl(true) then steps forward onto the control.
void CPaintManagerUI::SetFocusNeeded(CControlUI* control) {
  ::SetFocus(m_hWndPaint);
  if (control == nullptr) return;
  if (m_pFocus != nullptr) {
    ControlEvent event = MakeEvent(UIEVENT_KILLFOCUS, control);
    m_pFocus->Event(event);
    SendNotify(m_pFocus, L"killfocus");
    m_pFocus = nullptr;
  }
  if (m_pRoot == nullptr) return;
  FindTabInfo info;
  info.pFocus = control;
  info.bForward = false;
  // With tab stops A, B, C and control B the backward walk gives A. For A, which has nothing
  // before it, it gives null, and a forward step from null takes the first tab stop, again A.
  m_pFocus = m_pRoot->FindControl(FindControlFromTab, &info, kTabWalkFlags);
  m_bFocusNeeded = true;
  m_pRoot->NeedUpdate();
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
  // While a layout is outstanding the visibility and order of controls may still change, so the
  // forward step is put off: the request is recorded and a repaint asked for.
  if (m_bUpdateNeeded && forward) {
    m_bFocusNeeded = true;
    Invalidate();
    return true;
  }
  if (m_pRoot == nullptr) return false;
  FindTabInfo info;
  info.pFocus = m_pFocus;
  info.bForward = forward;
  CControlUI* control = m_pRoot->FindControl(FindControlFromTab, &info, kTabWalkFlags);
  if (control == nullptr) {
    if (forward) {
      // Nothing follows the focused control, so the search starts again without a focus and takes
      // the first tab stop. With A, B, C and the focus on C this gives A.
      FindTabInfo first;
      first.bForward = true;
      control = m_pRoot->FindControl(FindControlFromTab, &first, kTabWalkFlags);
    } else {
      // The backward walk found nothing before the focused control and so ran on to the end,
      // leaving the last tab stop in pLast. From A, among A, B, C, this gives C.
      control = info.pLast;
    }
  }
  if (control != nullptr) SetFocus(control);
  m_bFocusNeeded = false;
  return true;
}

void CPaintManagerUI::SetCapture() {
  ::SetCapture(m_hWndPaint);
  m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
  ::ReleaseCapture();
  m_bMouseCapture = false;
  // A drag that has not started yet depends on the held button, so it ends together with the
  // capture.
  m_bDragPending = false;
}

UINT CPaintManagerUI::MapKeyState() {
  UINT state = 0;
  // GetKeyState sets the high bit while a key is down, which makes the SHORT negative. It gives
  // the state as of the message being handled, not of this instant, so it fits the event it is
  // stored in.
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  if (GetKeyState(VK_RBUTTON) < 0) state |= MK_RBUTTON;
  if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  if (GetKeyState(VK_MENU) < 0) state |= kKeyStateAlt;
  return state;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT timer_id, UINT elapse) {
  // Without a window the system would pick the id itself, and no tick could find the control.
  if (m_hWndPaint == nullptr) return false;
  for (int i = 0; i < m_aTimers.GetSize(); ++i) {
    auto* timer = static_cast<TimerInfo*>(m_aTimers[i]);
    if (timer->pSender != control || timer->hWnd != m_hWndPaint || timer->nLocalID != timer_id) {
      continue;
    }
    // A running timer with this id is left as it is, old interval included. To change the
    // interval, kill the timer and set it again.
    if (!timer->bKilled) return false;
    if (::SetTimer(m_hWndPaint, timer->uWinTimer, elapse, nullptr) == 0) return false;
    timer->bKilled = false;
    return true;
  }

  // The next id in the cycle that no timer entry of this window holds, killed ones included:
  // they keep their id for re-arming.
  UINT id = m_uTimerID;
  // Ids run from 0 to 239, starting after the last one used: after 239 comes (239 + 1) % 240 = 0.
  // With all 240 held by entries of this window the search gives up and no timer is set.
  bool found = false;
  for (UINT tries = 0; tries < kTimerIdCount && !found; ++tries) {
    id = (id + 1) % kTimerIdCount;
    found = true;
    for (int i = 0; i < m_aTimers.GetSize() && found; ++i) {
      const auto* timer = static_cast<const TimerInfo*>(m_aTimers[i]);
      found = timer->hWnd != m_hWndPaint || timer->uWinTimer != id;
    }
  }
  if (!found) return false;
  // Stored before the system call, so after a failure the next attempt moves on to another id.
  m_uTimerID = id;
  if (::SetTimer(m_hWndPaint, id, elapse, nullptr) == 0) return false;
  auto* timer = new TimerInfo;
  timer->pSender = control;
  timer->nLocalID = timer_id;
  timer->hWnd = m_hWndPaint;
  timer->uWinTimer = id;
  m_aTimers.Add(timer);
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT timer_id) {
  for (int i = 0; i < m_aTimers.GetSize(); ++i) {
    auto* timer = static_cast<TimerInfo*>(m_aTimers[i]);
    if (timer->pSender != control || timer->hWnd != m_hWndPaint || timer->nLocalID != timer_id ||
        timer->bKilled) {
      continue;
    }
    if (IsWindow(m_hWndPaint)) ::KillTimer(timer->hWnd, timer->uWinTimer);
    // The entry is kept and only marked. A tick already in the queue is then recognised and
    // dropped, and SetTimer can start the same entry again under its old window id.
    timer->bKilled = true;
    return true;
  }
  return false;
}

// Forgets all the control's timers in this window and frees their ids, killed entries included.
// DropControlReferences relies on this, since an entry left behind would send a tick to a
// destroyed control.
void CPaintManagerUI::KillTimer(CControlUI* control) {
  // Goes from the end to the front, so that removing an entry does not shift those still to be
  // visited.
  for (int i = m_aTimers.GetSize() - 1; i >= 0; --i) {
    auto* timer = static_cast<TimerInfo*>(m_aTimers[i]);
    if (timer->pSender != control || timer->hWnd != m_hWndPaint) continue;
    if (!timer->bKilled && IsWindow(m_hWndPaint)) ::KillTimer(timer->hWnd, timer->uWinTimer);
    delete timer;
    m_aTimers.Remove(i);
  }
}

void CPaintManagerUI::RemoveAllTimers() { ReleaseTimers(); }

// A group comes into being with its first member and RemoveOptionGroup deletes it with its last.
// The map holds plain pointers, so those two methods must keep its entries and the group objects
// in step.
bool CPaintManagerUI::AddOptionGroup(LPCTSTR group_name, CControlUI* control) {
  if (auto* group = static_cast<OptionGroup*>(m_mOptionGroup.Find(group_name))) {
    return group->Add(control);
  }
  auto group = std::make_unique<OptionGroup>();
  group->Add(control);
  if (!m_mOptionGroup.Insert(group_name, group.get())) return false;
  // The map owns the group only after a successful insert; until then the unique_ptr would free
  // it.
  group.release();
  return true;
}

CUIPtrArray* CPaintManagerUI::GetOptionGroup(LPCTSTR group_name) {
  auto* group = static_cast<OptionGroup*>(m_mOptionGroup.Find(group_name));
  // Points into the group itself, so it must not be used after the group's last member has been
  // removed.
  return group != nullptr ? group->Members() : nullptr;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR group_name, CControlUI* control) {
  auto* group = static_cast<OptionGroup*>(m_mOptionGroup.Find(group_name));
  if (group == nullptr) return;
  group->Remove(control);
  if (!group->IsEmpty()) return;
  delete group;
  m_mOptionGroup.Remove(group_name);
}

void CPaintManagerUI::MarkOptionSelected(LPCTSTR group_name, CControlUI* control) {
  if (auto* group = static_cast<OptionGroup*>(m_mOptionGroup.Find(group_name))) {
    group->MarkSelected(control);
  }
}

std::vector<CControlUI*> CPaintManagerUI::TakeSelectedOptions(LPCTSTR group_name,
                                                              const CControlUI* keep) {
  auto* group = static_cast<OptionGroup*>(m_mOptionGroup.Find(group_name));
  // An unknown group gives an empty vector, so callers can loop over the result without a test.
  return group != nullptr ? group->TakeSelected(keep) : std::vector<CControlUI*>();
}

void CPaintManagerUI::RemoveAllOptionGroups() { ReleaseOptionGroups(); }

CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const {
  if (name == nullptr) return nullptr;
  // Finds only names that FindControlFromNameHash has entered; the control tree is not searched
  // here.
  return static_cast<CControlUI*>(m_mNameHash.Find(name));
}

// The control drawn on top wins where several overlap, and those that do not take part in hit
// testing are passed over. Null means the point lies on no such control.
CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  if (m_pRoot == nullptr) return nullptr;
  return m_pRoot->FindControl(FindControlFromPoint, &pt,
                              FindFlagVisible | FindFlagHitTest | FindFlagTopFirst);
}

// The result is a member list that the next call empties and fills again, so a caller who needs it
// longer must copy it. It is never null, only empty when nothing matches or no class name is
// given.
CUIPtrArray* CPaintManagerUI::FindSubControlsByClass(CControlUI* parent, LPCTSTR class_name) {
  m_aFoundControls.Empty();
  CControlUI* start = parent != nullptr ? parent : m_pRoot;
  if (start != nullptr && class_name != nullptr) {
    start->FindControl(FindControlsFromClass, const_cast<LPTSTR>(class_name), 0);
  }
  return &m_aFoundControls;
}

// Clears the manager's pointers to a control that is going away: key, hover, click and focus
// targets, timers, post-paint entries, name and queued notifications. No event is sent to the
// control.
void CPaintManagerUI::DropControlReferences(CControlUI* control) {
  if (control == nullptr) return;
  if (m_pEventKey == control) m_pEventKey = nullptr;
  if (m_pEventHover == control) m_pEventHover = nullptr;
  if (m_pEventClick == control) m_pEventClick = nullptr;
  if (m_pFocus == control) m_pFocus = nullptr;
  KillTimer(control);
  RemovePostPaint(control);
  CUIString name = control->GetName();
  // Names can repeat and the table keeps the control entered last. The entry is removed only if it
  // still means this control, so that a namesake can still be found.
  if (!name.IsEmpty() && m_mNameHash.Find(name.GetData()) == control) {
    m_mNameHash.Remove(name.GetData());
  }
  for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
    auto* msg = static_cast<NotifyMessage*>(m_aAsyncNotify[i]);
    // The queued message stays and still reaches the notifiers; with a null sender DeliverNotify
    // just skips the OnNotify call.
    if (msg->pSender == control) msg->pSender = nullptr;
  }
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromNameHash(CControlUI* control, LPVOID data) {
  auto* manager = static_cast<CPaintManagerUI*>(data);
  CUIString name = control->GetName();
  // Set replaces an earlier entry, so of two controls with the same name the one visited later is
  // found. Returning null afterwards keeps the walk going through the whole tree.
  if (!name.IsEmpty()) manager->m_mNameHash.Set(name.GetData(), control);
  return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromPoint(CControlUI* control, LPVOID data) {
  const RECT& rc = control->GetPos();
  // PtInRect leaves out the right and bottom edges: with left 0 and right 100, x = 99 is inside
  // and x = 100 is not. Neighbours that share an edge therefore do not both claim a point.
  return PtInRect(&rc, *static_cast<const POINT*>(data)) ? control : nullptr;
}

// Called for each control in tab order. Going forward, it passes the focused control and takes the
// next tab stop. Going backward, it remembers each tab stop in pLast and hands back the remembered
// one on reaching the focused control. With no focus the first tab stop is taken in either
// direction.
CControlUI* CALLBACK CPaintManagerUI::FindControlFromTab(CControlUI* control, LPVOID data) {
  auto* info = static_cast<FindTabInfo*>(data);
  if (info->pFocus == control) {
    if (info->bForward) info->bNextIsIt = true;
    // When the focused control comes first, pLast is still null; the walk then does not stop and
    // pLast ends up as the last tab stop, which SetNextTabControl uses to wrap around.
    return info->bForward ? nullptr : info->pLast;
  }
  if ((control->GetControlFlags() & ControlFlagTabStop) == 0) return nullptr;
  info->pLast = control;
  if (info->bNextIsIt || info->pFocus == nullptr) return control;
  return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlsFromClass(CControlUI* control, LPVOID data) {
  auto class_name = static_cast<LPCTSTR>(data);
  LPCTSTR own_class = control->GetClass();
  // An asterisk as the class name matches every control, even one whose GetClass gives null.
  bool match = std::wcscmp(class_name, L"*") == 0 ||
               (own_class != nullptr && std::wcscmp(own_class, class_name) == 0);
  if (match && control->GetManager() != nullptr) {
    // Matches go into the list of the control's own manager, which for a control under another
    // manager is not the list FindSubControlsByClass returns.
    control->GetManager()->m_aFoundControls.Add(control);
  }
  return nullptr;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlsFromUpdate(CControlUI* control, LPVOID /*data*/) {
  if (!control->IsUpdateNeeded()) return nullptr;
  // Uses the same list as FindSubControlsByClass, so the results of one search do not survive the
  // other.
  if (control->GetManager() != nullptr) control->GetManager()->m_aFoundControls.Add(control);
  return control;
}

}  // namespace uifw
