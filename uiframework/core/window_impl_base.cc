// WindowImplBase: message dispatch, the borderless frame and the frame buttons.
#include "uiframework/core/window_impl_base.h"

#include <cwchar>

#include "uiframework/control/control.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/layout_builder.h"

namespace uifw {

namespace {

// Runs a borderless top-level window whose content is built from a skin resource. HandleMessage
// offers each message to the matching On handler, then to HandleCustomMessage, then to the paint
// manager m_pm, and last to CWindowWnd; the first one to claim it ends the trip. OnCreate must run
// before the rest is useful, since it binds m_pm to the window, builds the control tree and
// registers this object as filter and notifier, which OnFinalMessage undoes. With no system frame,
// OnNcHitTest supplies the resize borders and the draggable caption from values kept in m_pm.
// Clicks on the frame buttons arrive as notifications and go back out as system commands, so
// buttons and system menu share OnSysCommand.
const NotifyMapEntry kWindowImplBaseEntries[] = {
    NotifyRecordEntry<WindowImplBase>(L"click", L"", &WindowImplBase::OnClick),
    NotifyEndEntry(),
};

// Classes whose controls only show, so a press on them may drag the window by its caption.
constexpr LPCTSTR kStaticClasses[] = {
    L"controlui",
    L"textui",
    L"labelui",
    L"containerui",
    L"horizontallayoutui",
    L"verticallayoutui",
    L"tablayoutui",
    L"childlayoutui",
    L"dialoglayoutui",
    L"progresscontainerui",
};

// Matches the whole class name against the list, ignoring case. A null name counts as not static,
// so such a control never becomes part of the drag area.
bool IsStaticClass(LPCTSTR class_name) {
  if (class_name == nullptr) return false;
  for (LPCTSTR candidate : kStaticClasses) {
    if (CUIString(class_name).CompareNoCase(candidate) == 0) return true;
  }
  return false;
}

}  // namespace

// Chains to the CNotifyPump map, so the entries here add to that map and do not replace it.
const NotifyMessageMap WindowImplBase::messageMap = {&CNotifyPump::messageMap,
                                                     kWindowImplBaseEntries};

WindowImplBase::~WindowImplBase() {
  // The paint manager and the tree go after this body: no message may reach them meanwhile.
  Detach();
}

// Without CS_DBLCLKS Windows sends two plain presses and no double-click message.
UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }

const NotifyMessageMap* WindowImplBase::GetMessageMap() const { return &messageMap; }

void WindowImplBase::Notify(NotifyMessage& msg) { NotifyPump(msg); }

// Reached as the pre-message filter that OnCreate registers. The handled flag is left untouched,
// so an override that wants to end the processing has to set it.
LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/,
                                       bool& /*bHandled*/) {
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    return ResponseDefaultKeyEvent(wParam);
  }
  return 0;
}

CControlUI* WindowImplBase::CreateControl(LPCTSTR /*pstrClass*/) { return nullptr; }

LPCTSTR WindowImplBase::QueryControlText(LPCTSTR /*lpstrId*/, LPCTSTR /*lpstrType*/) {
  return nullptr;
}

void WindowImplBase::InitWindow() {}

CUIString WindowImplBase::GetSkinFolder() { return CUIString(); }

LPCTSTR WindowImplBase::GetManagerName() { return nullptr; }

// Escape yields TRUE and Return yields FALSE; an override can change what either key answers.
LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM wParam) {
  return wParam == VK_ESCAPE ? TRUE : FALSE;
}

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so this mask removes the thin border
// along with the title bar.
LONG WindowImplBase::GetStyle() {
  return GetWindowLongW(m_hWnd, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION);
}

// The buttons are recognised by control name alone, so markup must use exactly these names to get
// the behaviour. The three size commands are sent to the window itself and come back through
// OnSysCommand, which also swaps the maximize and restore buttons.
void WindowImplBase::OnClick(NotifyMessage& msg) {
  if (msg.pSender == nullptr) return;
  CUIString name = msg.pSender->GetName();
  if (name == L"closebtn") {
    Close(1);
  } else if (name == L"minbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

// Walks from the control up to the root and needs a listed class at every step. A labelui inside a
// horizontallayoutui passes, but the same label under a parent of an unlisted class fails, so
// pressing it is not taken for a caption drag.
bool WindowImplBase::IsInStaticControl(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  for (CControlUI* control = pControl; control != nullptr; control = control->GetParent()) {
    if (!IsStaticClass(control->GetClass())) return false;
  }
  return true;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Starts as TRUE, so a handler that leaves the flag alone claims the message and its result is
  // returned at once. A handler that wants later stages to run must set it to FALSE.
  BOOL bHandled = TRUE;
  LRESULT lRes = 0;
  switch (uMsg) {
    case WM_CREATE:
      lRes = OnCreate(uMsg, wParam, lParam, bHandled);
      break;
    case WM_DESTROY:
      lRes = OnDestroy(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SIZE:
      lRes = OnSize(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SETFOCUS:
      lRes = OnSetFocus(uMsg, wParam, lParam, bHandled);
      break;
    case WM_KILLFOCUS:
      lRes = OnKillFocus(uMsg, wParam, lParam, bHandled);
      break;
    case WM_CLOSE:
      lRes = OnClose(uMsg, wParam, lParam, bHandled);
      break;
    case WM_GETMINMAXINFO:
      lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled);
      break;
    case WM_NCCALCSIZE:
      lRes = OnNcCalcSize(uMsg, wParam, lParam, bHandled);
      break;
    case WM_NCHITTEST:
      lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled);
      break;
    case WM_NCPAINT:
      lRes = OnNcPaint(uMsg, wParam, lParam, bHandled);
      break;
    case WM_NCACTIVATE:
      lRes = OnNcActivate(uMsg, wParam, lParam, bHandled);
      break;
    case WM_KEYDOWN:
      lRes = OnKeyDown(uMsg, wParam, lParam, bHandled);
      break;
    case WM_CHAR:
      lRes = OnChar(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SYSCOMMAND:
      lRes = OnSysCommand(uMsg, wParam, lParam, bHandled);
      break;
    case WM_MOUSEMOVE:
      lRes = OnMouseMove(uMsg, wParam, lParam, bHandled);
      break;
    case WM_LBUTTONDOWN:
      lRes = OnLButtonDown(uMsg, wParam, lParam, bHandled);
      break;
    case WM_LBUTTONUP:
      lRes = OnLButtonUp(uMsg, wParam, lParam, bHandled);
      break;
    case WM_MOUSEWHEEL:
      lRes = OnMouseWheel(uMsg, wParam, lParam, bHandled);
      break;
    case WM_MOUSEHOVER:
      lRes = OnMouseHover(uMsg, wParam, lParam, bHandled);
      break;
    default:
      bHandled = FALSE;
      break;
  }
  if (bHandled) return lRes;

  // The flag is FALSE on entry here, the reverse of the handlers above, and any result of a
  // handler that declined is overwritten.
  lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  if (bHandled) return lRes;

  if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

// Undoes the two registrations made in OnCreate, so that m_pm no longer calls this object as
// filter or notifier.
void WindowImplBase::OnFinalMessage(HWND /*hWnd*/) {
  m_pm.RemovePreMessageFilter(this);
  m_pm.RemoveNotifier(this);
  m_pm.DropControlReferences(m_pm.GetRoot());
}

// Hook for messages the switch does not claim. An override must leave bHandled FALSE for what it
// does not consume, or the paint manager and the default processing never see it.
LRESULT WindowImplBase::HandleCustomMessage(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                            BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

// Declines the message so that it travels on to the paint manager and CWindowWnd. The other
// handlers with this same body work alike and exist to be overridden.
LRESULT WindowImplBase::OnClose(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                  BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseWheel(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                     BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseHover(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                     BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnChar(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                               BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnKeyDown(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                  BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnKillFocus(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSetFocus(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                   BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnLButtonDown(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                      BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnLButtonUp(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnMouseMove(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

// The message is claimed without default processing, which would draw a system title bar over the
// skin. For a deactivation, wParam is 0 and TRUE lets the change go ahead. A minimized window
// takes the normal route instead.
LRESULT WindowImplBase::OnNcActivate(UINT /*uMsg*/, WPARAM wParam, LPARAM /*lParam*/,
                                     BOOL& bHandled) {
  if (IsIconic(m_hWnd)) {
    bHandled = FALSE;
    return 0;
  }
  return wParam == 0 ? TRUE : FALSE;
}

// Claiming the message with 0 and leaving the proposed rectangle alone makes the client area cover
// the whole window, so no room is kept for a system frame.
LRESULT WindowImplBase::OnNcCalcSize(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                     BOOL& /*bHandled*/) {
  return 0;
}

// Claimed so that the default procedure does not paint a frame over the client drawing.
LRESULT WindowImplBase::OnNcPaint(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                  BOOL& /*bHandled*/) {
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM lParam,
                                    BOOL& /*bHandled*/) {
  // The macros keep the sign, which matters on monitors left of or above the primary one, where
  // screen coordinates are negative.
  POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &pt);
  RECT rcClient;
  GetClientRect(m_hWnd, &rcClient);

  // A maximized window has no resize borders. Corners are tested before plain sides, as a corner
  // point satisfies both: with left and top boxes of 4, the point (3, 3) gives HTTOPLEFT and (3,
  // 100) gives HTLEFT.
  if (!IsZoomed(m_hWnd)) {
    RECT rcSizeBox = m_pm.GetSizeBox();
    bool left = pt.x < rcClient.left + rcSizeBox.left;
    bool right = pt.x > rcClient.right - rcSizeBox.right;
    if (pt.y < rcClient.top + rcSizeBox.top) {
      if (left) return HTTOPLEFT;
      if (right) return HTTOPRIGHT;
      return HTTOP;
    }
    if (pt.y > rcClient.bottom - rcSizeBox.bottom) {
      if (left) return HTBOTTOMLEFT;
      if (right) return HTBOTTOMRIGHT;
      return HTBOTTOM;
    }
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }

  // The caption's left and right are insets from the client edges, while top and bottom are y
  // positions. With {10, 0, 90, 32} and a client width of 800, it spans x 10 to 709 and y 0 to 31.
  RECT rcCaption = m_pm.GetCaptionRect();
  if (pt.x < rcClient.left + rcCaption.left || pt.x >= rcClient.right - rcCaption.right) {
    return HTCLIENT;
  }
  // A negative bottom stretches the caption to the end of the client area, so any static control
  // there drags the window.
  LONG caption_bottom = rcCaption.bottom < 0 ? rcClient.bottom : rcCaption.bottom;
  if (pt.y >= rcCaption.top && pt.y < caption_bottom && IsInStaticControl(m_pm.FindControl(pt))) {
    return HTCAPTION;
  }
  return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM lParam,
                                        BOOL& /*bHandled*/) {
  auto* info = reinterpret_cast<LPMINMAXINFO>(lParam);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT work = monitor.rcWork;
  if ((monitor.dwFlags & MONITORINFOF_PRIMARY) == 0) OffsetRect(&work, -work.left, -work.top);

  info->ptMaxPosition = {work.left, work.top};
  info->ptMaxSize = {work.right - work.left, work.bottom - work.top};
  SIZE max_size = m_pm.GetMaxInfo();
  SIZE min_size = m_pm.GetMinInfo();
  // Zero means no limit, decided per axis: a maximum of 800 by 0 on a 1920 by 1040 work area gives
  // 800 by 1040.
  info->ptMaxTrackSize.x = max_size.cx != 0 ? max_size.cx : work.right - work.left;
  info->ptMaxTrackSize.y = max_size.cy != 0 ? max_size.cy : work.bottom - work.top;
  info->ptMinTrackSize = {min_size.cx, min_size.cy};
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                               BOOL& bHandled) {
  // The region does not follow the window's size by itself, so it is rebuilt here. The message is
  // then declined because the paint manager still has to see the new size.
  SetRoundCornerRegion(m_hWnd, m_pm);
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& /*bHandled*/) {
  // Turned into WM_CLOSE, so closing from the system menu passes through OnClose.
  if (wParam == SC_CLOSE) {
    SendMessage(WM_CLOSE);
    return 0;
  }
  // The state is read before and after the default processing, and the buttons change only if it
  // really flipped. Maximizing goes from false to true: maxbtn is hidden and restorebtn shown.
  // Either button may be absent from the skin.
  bool zoomed = IsZoomed(m_hWnd) != FALSE;
  LRESULT lRes = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  if (zoomed != (IsZoomed(m_hWnd) != FALSE)) {
    bool now_zoomed = !zoomed;
    if (CControlUI* max_button = m_pm.FindControl(L"maxbtn")) max_button->SetVisible(!now_zoomed);
    if (CControlUI* restore_button = m_pm.FindControl(L"restorebtn")) {
      restore_button->SetVisible(now_zoomed);
    }
  }
  return lRes;
}

LRESULT WindowImplBase::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                 BOOL& /*bHandled*/) {
  LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  style &= ~static_cast<LONG>(WS_CAPTION);
  SetWindowLongW(m_hWnd, GWL_STYLE, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);

  // The manager must know its window before the builder runs, since the builder is handed this
  // manager.
  m_pm.Init(m_hWnd, GetManagerName());
  m_pm.AddPreMessageFilter(this);

  CLayoutBuilder builder;
  CUIString skin_file = GetSkinFile();
  CUIString skin_folder = GetSkinFolder();
  CControlUI* root = nullptr;
  if (skin_folder.IsEmpty()) {
    root = builder.Create(skin_file.GetData(), nullptr, this, &m_pm);
  } else {
    // With a skin folder set, the skin file is read as a decimal resource id, so "101" becomes
    // 101, and text without leading digits becomes 0.
    auto id = static_cast<UINT>(std::wcstoul(skin_file.GetData(), nullptr, 10));
    root = builder.Create(id, skin_folder.GetData(), this, &m_pm);
  }
  // A window without a tree cannot go on: the process ends here, so the code below can rely on a
  // root.
  if (root == nullptr) {
    CUIString text = CUIString(L"Failed to load resource file\xFF1A") + skin_file;
    MessageBoxW(nullptr, text.GetData(), L"UIFW", MB_OK | MB_ICONERROR);
    ExitProcess(1);
  }
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  // Called last so that an override finds the tree attached and notifications connected.
  InitWindow();
  return 0;
}

void SetRoundCornerRegion(HWND hWnd, CPaintManagerUI& pm) {
  // A minimized window has only a small placeholder rectangle, and a region cut from it would be
  // wrong once restored.
  if (IsIconic(hWnd)) return;
  RECT rcWnd;
  GetWindowRect(hWnd, &rcWnd);
  SIZE corner = pm.GetRoundCorner();
  // A window sized from markup may reach the end of the int range.
  HRGN region = CreateRoundRectRgn(
      0, 0, SaturatedInt(static_cast<long long>(rcWnd.right) - rcWnd.left + 1),
      SaturatedInt(static_cast<long long>(rcWnd.bottom) - rcWnd.top + 1), corner.cx, corner.cy);
  // The window copies nothing: it takes the region over.
  SetWindowRgn(hWnd, region, TRUE);
}

}  // namespace uifw
