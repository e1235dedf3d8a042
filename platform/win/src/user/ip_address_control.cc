// The IP-address control ("SysIPAddress32"): four "Edit" fields of one octet each, side by side.
// The address is set and read through its messages; the focus entering or leaving a field is
// reported to the parent as EN_SETFOCUS / EN_KILLFOCUS, as the fields report it.
#include <commctrl.h>

#include <array>
#include <string>

#include "user/per_window_state.h"
#include "user/window_class_table.h"

namespace win_stand_in {
namespace {

// Builds the control from child edits and keeps no copy of the address: the record holds only
// their handles and the font. WM_CREATE makes the fields; after that WriteAddress and ReadAddress
// convert between a DWORD and the field texts, with the highest octet in the leftmost field. The
// edits report to this window through WM_COMMAND, and their focus reports are sent on to the
// parent as if they came from the control itself.
constexpr int kFields = 4;

struct IpAddressState {
  // A field that could not be created stays null.
  std::array<HWND, kFields> fields = {};
  HFONT font = nullptr;
};

void CreateFields(HWND window, IpAddressState& state) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  // The division rounds down: a client width of 130 gives fields of 32 and leaves 2 pixels free at
  // the right.
  const int width = (client.right - client.left) / kFields;
  for (int i = 0; i < kFields; ++i) {
    // For a child window the menu argument is its id, here the field's index.
    state.fields[i] =
        CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_CENTER, i * width, 0, width,
                        client.bottom - client.top, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), nullptr, nullptr);
    if (state.fields[i] != nullptr) SendMessageW(state.fields[i], EM_LIMITTEXT, 3, 0);
  }
}

// A field's octet: its leading digits, at most 255; blank (-1) without digits.
int FieldValue(HWND field) {
  wchar_t text[8] = {};
  GetWindowTextW(field, text, 8);
  int value = -1;
  for (const wchar_t* c = text; *c >= L'0' && *c <= L'9'; ++c) {
    // The -1 for "no digits" must become 0 before the first digit is added. "12a" gives 12, "a1"
    // stays -1, and "300" stops at 255.
    value = (value < 0 ? 0 : value) * 10 + (*c - L'0');
    if (value > 255) return 255;
  }
  return value;
}

DWORD ReadAddress(const IpAddressState& state, int* filled) {
  DWORD address = 0;
  *filled = 0;
  for (HWND field : state.fields) {
    const int value = FieldValue(field);
    // A blank field adds 0 to the address but is not counted, so the count tells a blank from a
    // typed 0.
    if (value >= 0) ++*filled;
    // Each octet pushes the earlier ones up by 8 bits: 1, 2, 3 and 4 give 0x01020304.
    address = address << 8 | static_cast<DWORD>(value < 0 ? 0 : value);
  }
  return address;
}

void WriteAddress(const IpAddressState& state, DWORD address) {
  for (int i = 0; i < kFields; ++i) {
    // The shift is done before the mask and runs 24, 16, 8, 0 from the first field to the last.
    const DWORD octet = address >> (8 * (kFields - 1 - i)) & 0xFF;
    SetWindowTextW(state.fields[i], std::to_wstring(octet).c_str());
  }
}

bool IsField(const IpAddressState& state, HWND window) {
  for (HWND field : state.fields) {
    // The null check keeps a WM_COMMAND without a control handle from matching a field that was
    // not created.
    if (field != nullptr && field == window) return true;
  }
  return false;
}

}  // namespace

LRESULT CALLBACK IpAddressWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  IpAddressState* const found = PerWindowState<IpAddressState>(window, message);
  if (found == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  IpAddressState& state = *found;
  switch (message) {
    case WM_CREATE:
      CreateFields(window, state);
      return 0;
    case IPM_SETADDRESS:
      WriteAddress(state, static_cast<DWORD>(lparam));
      return TRUE;
    case IPM_GETADDRESS: {
      int filled = 0;
      const DWORD address = ReadAddress(state, &filled);
      if (lparam != 0) *reinterpret_cast<DWORD*>(lparam) = address;
      return filled;
    }
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      for (HWND field : state.fields) SendMessageW(field, WM_SETFONT, wparam, lparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFOCUS:
      // The control itself takes no keys: its first field does.
      if (state.fields[0] != nullptr) SetFocus(state.fields[0]);
      return 0;
    case WM_COMMAND: {
      const WORD code = HIWORD(wparam);
      const bool focus_change = code == EN_SETFOCUS || code == EN_KILLFOCUS;
      // Other notifications, such as the EN_CHANGE that WriteAddress causes, end here. The style
      // check is needed because GWLP_ID is a control id only for a child, and GetParent can return
      // an owner for other windows.
      if (focus_change && IsField(state, reinterpret_cast<HWND>(lparam)) &&
          (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
        const auto id = static_cast<WORD>(GetWindowLongPtrW(window, GWLP_ID));
        // The parent sees one control, by its own id and handle. Moving between two fields
        // therefore reports EN_KILLFOCUS and then EN_SETFOCUS.
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(window));
      }
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win_stand_in
