// CHotKeyWnd: the native hot-key control laid over a hot-key box while it is edited.
#include "uiframework/control/hot_key_wnd.h"

#include <commctrl.h>

#include "uiframework/control/hot_key.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/color_ref.h"

namespace uifw {

namespace {

// WM_COMMAND as the paint manager reflects it back to the child that sent it.
constexpr UINT kReflectedCommand = 0x2000 + WM_COMMAND;
// The longest key name asked for.
constexpr int kMaxKeyName = 260;
// The text the box shows once the shortcut is cleared: "无" (none).
constexpr LPCTSTR kNoHotKey = L"\u65E0";

// Keys whose scan codes need the extended bit to be told from the numeric keypad's.
bool IsExtendedKey(UINT virtual_key) {
  // VK_PRIOR to VK_DOWN is one unbroken run of codes: Page Up, Page Down, End, Home and the four
  // arrows.
  return (virtual_key >= VK_PRIOR && virtual_key <= VK_DOWN) || virtual_key == VK_INSERT ||
         virtual_key == VK_DELETE;
}

}  // namespace

LPCTSTR CHotKeyWnd::GetWindowClassName() const { return L"HotKeyClass"; }

// The system's hot-key control is the base class, which is why this window understands the HKM_
// messages sent below.
LPCTSTR CHotKeyWnd::GetSuperClassName() const { return HOTKEY_CLASSW; }

bool CHotKeyWnd::Init(CHotKeyUI* owner) {
  if (owner == nullptr) return false;
  // Must be stored before the window is made, because CalcPos reads the owner to work out the
  // rectangle.
  m_pOwner = owner;
  CPaintManagerUI* manager = owner->GetManager();
  if (manager == nullptr) return false;
  if (CreateWithRect(manager->GetPaintWindow(), nullptr, WS_CHILD | ES_AUTOHSCROLL, 0, CalcPos()) ==
      nullptr) {
    return false;
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFontInfo(owner->GetFont())->hFont),
              TRUE);
  // Loaded before the name is asked for: GetHotKeyName reads the shortcut from the window, not
  // from the owner.
  SetHotKey(owner->m_wVirtualKeyCode, owner->m_wModifiers);
  owner->SetText(GetHotKeyName().GetData());
  ::EnableWindow(m_hWnd, owner->IsEnabled() ? TRUE : FALSE);
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  ::SetFocus(m_hWnd);
  // Set last on purpose. Until then OnEditChanged ignores change notifications, so loading the
  // shortcut neither rewrites the owner's fields nor raises "textchanged".
  m_bInit = true;
  return true;
}

RECT CHotKeyWnd::CalcPos() const {
  const RECT rc = DeflatedRect(m_pOwner->GetPos(), m_pOwner->GetTextPadding());
  CPaintManagerUI* manager = m_pOwner->GetManager();
  if (manager == nullptr) return rc;
  return CenteredOnTextHeight(rc, manager->GetFontInfo(m_pOwner->GetFont())->tm.tmHeight);
}

// The control takes both values in one word, the key in the low byte and the modifiers in the high
// byte. Ctrl+A, with key 0x41 and HOTKEYF_CONTROL 0x02, is sent as 0x0241; GetHotKey splits the
// word the same way.
void CHotKeyWnd::SetHotKey(WORD virtual_key, WORD modifiers) {
  ::SendMessageW(m_hWnd, HKM_SETHOTKEY, MAKEWORD(virtual_key, modifiers), 0);
}

void CHotKeyWnd::GetHotKey(WORD& virtual_key, WORD& modifiers) const {
  const DWORD hot_key = static_cast<DWORD>(::SendMessageW(m_hWnd, HKM_GETHOTKEY, 0, 0));
  virtual_key = LOBYTE(LOWORD(hot_key));
  modifiers = HIBYTE(LOWORD(hot_key));
}

CUIString CHotKeyWnd::GetKeyName(UINT virtual_key) {
  UINT scan = ::MapVirtualKeyExW(virtual_key, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
  // The shift by 16 below turns 0x100 into bit 24, the extended flag GetKeyNameTextW looks for.
  // The left arrow's scan code 0x4B becomes 0x14B and then 0x014B0000; without the flag it would
  // be named as the keypad's 4 key.
  if (IsExtendedKey(virtual_key)) scan |= 0x100;
  // Zeroed, so a key without a name gives an empty string.
  wchar_t name[kMaxKeyName] = {};
  ::GetKeyNameTextW(static_cast<LONG>(scan << 16), name, kMaxKeyName);
  return CUIString(name);
}

CUIString CHotKeyWnd::GetHotKeyName() const {
  WORD key = 0;
  WORD modifiers = 0;
  GetHotKey(key, modifiers);
  CUIString name;
  if (key == 0 && modifiers == 0) return name;
  const struct {
    WORD modifier;
    UINT virtual_key;
  } kModifierKeys[] = {
      {HOTKEYF_CONTROL, VK_CONTROL}, {HOTKEYF_SHIFT, VK_SHIFT}, {HOTKEYF_ALT, VK_MENU}};
  // The table's order fixes the order in the text, whatever order the keys were pressed in.
  // Modifiers 3 (Shift 1 and Control 2) with the key A give "Ctrl + Shift + A" on an English
  // layout.
  for (const auto& entry : kModifierKeys) {
    if ((modifiers & entry.modifier) == 0) continue;
    name += GetKeyName(entry.virtual_key);
    name += L" + ";
  }
  name += GetKeyName(key);
  return name;
}

LRESULT CHotKeyWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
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
      // Return is reported to the owner's listeners and goes no further; other keys fall through
      // to the default handling.
      if (wParam != VK_RETURN) break;
      if (m_pOwner != nullptr && m_pOwner->GetManager() != nullptr) {
        m_pOwner->GetManager()->SendNotify(m_pOwner, L"return");
      }
      return 0;
    // Answering 0 leaves the client area as large as the whole window, so no frame is set aside
    // and OnPaint covers everything.
    case WM_NCACTIVATE:
    case WM_NCCALCSIZE:
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    default:
      break;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CHotKeyWnd::OnEditChanged() {
  if (!m_bInit || m_pOwner == nullptr) return;
  // Writes into the owner's fields directly. Going through the owner's SetHotKey would send the
  // same shortcut back to this window.
  GetHotKey(m_pOwner->m_wVirtualKeyCode, m_pOwner->m_wModifiers);
  // Modifiers without a key are no shortcut, so the owner drops them too and shows the "none"
  // text.
  if (m_pOwner->m_wVirtualKeyCode == 0) {
    m_pOwner->SetText(kNoHotKey);
    m_pOwner->m_wModifiers = 0;
  } else {
    m_pOwner->SetText(GetHotKeyName().GetData());
  }
  // Sent last, so that a listener reading the owner finds the new shortcut and text.
  if (m_pOwner->GetManager() != nullptr) {
    m_pOwner->GetManager()->SendNotify(m_pOwner, L"textchanged");
  }
}

void CHotKeyWnd::OnPaint() {
  PAINTSTRUCT paint = {};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client = {0, 0, 0, 0};
  ::GetClientRect(m_hWnd, &client);
  if (m_pOwner != nullptr) {
    HBRUSH background = ::CreateSolidBrush(ToColorRef(m_pOwner->GetNativeBkColor()));
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ToColorRef(m_pOwner->GetTextColor()));
  }
  // A device context from BeginPaint doesn't carry the font set by WM_SETFONT, so it is selected
  // by hand. A null answer means the system font is in use.
  const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  const HGDIOBJ old_font = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  const CUIString name = GetHotKeyName();
  ::DrawTextW(dc, name.GetData(), name.GetLength(), &client,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // Measured while the font is still selected, so the caret lands right behind the last character
  // drawn.
  SIZE extent = {0, 0};
  ::GetTextExtentPoint32W(dc, name.GetData(), name.GetLength(), &extent);
  ::SetCaretPos(extent.cx, 0);
  if (old_font != nullptr) ::SelectObject(dc, old_font);
  ::EndPaint(m_hWnd, &paint);
}

void CHotKeyWnd::OnFinalMessage(HWND /*hWnd*/) {
  // The owner tests this pointer before each use and before opening a new window, so it has to be
  // cleared before the object goes.
  if (m_pOwner != nullptr) m_pOwner->m_pWindow = nullptr;
  delete this;
}

}  // namespace uifw
