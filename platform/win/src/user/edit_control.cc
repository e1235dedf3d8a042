// The system "Edit" class: text, selection, limit, password character, margins and font, set
// and read through its messages; no keyboard input reaches it.
#include <algorithm>
#include <string>

#include "user/parent_notify.h"
#include "user/per_window_state.h"
#include "user/window_class_table.h"

namespace win_stand_in {
namespace {

// Keeps each edit's selection and settings in a per-window record, while the text stays with the
// default procedure. EditWindowProc fetches the record, reads the current text length and then
// acts on the message. The text is changed by WM_SETTEXT and EM_REPLACESEL: both store it through
// DefWindowProcW, bring the selection and the modified flag up to date, and only then notify the
// parent, so its handler sees the finished state.
struct EditState {
  DWORD selection_start = 0;
  DWORD selection_end = 0;
  DWORD limit = 0x7FFFFFFE;
  WCHAR password_char = 0;
  bool modified = false;
  WORD left_margin = 0;
  WORD right_margin = 0;
  HFONT font = nullptr;
};

void Notify(HWND window, WORD code) { SendCommandToParent(window, code); }

void SetStyleBit(HWND window, DWORD bit, bool on) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(on ? style | bit : style & ~bit));
}

}  // namespace

LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  EditState* const found = PerWindowState<EditState>(window, message);
  if (found == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  EditState& state = *found;
  if (message == WM_NCCREATE) {
    // The password style given at creation supplies the first password character; later
    // EM_SETPASSWORDCHAR changes the character and the style together.
    if (GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD) state.password_char = L'*';
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Read through the default procedure: the text messages come back here otherwise.
  DWORD length = static_cast<DWORD>(DefWindowProcW(window, WM_GETTEXTLENGTH, 0, 0));
  switch (message) {
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(window, message, wparam, lparam);
      state.selection_start = state.selection_end = 0;
      state.modified = false;
      // A single-line edit reports a text set from outside as a change.
      if (!(GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE)) {
        Notify(window, EN_UPDATE);
        Notify(window, EN_CHANGE);
      }
      return result;
    }
    case EM_GETSEL:
      // Both pointers are optional. They receive full positions, while the return value has 16
      // bits for each and caps them: a start of 70000 is returned as 65535.
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = state.selection_start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = state.selection_end;
      return MAKELONG(std::min<DWORD>(state.selection_start, 0xFFFF),
                      std::min<DWORD>(state.selection_end, 0xFFFF));
    case EM_SETSEL: {
      auto start = static_cast<LONG_PTR>(static_cast<INT_PTR>(wparam));
      LONG_PTR end = lparam;
      if (start == -1) {
        // Deselects, keeping the caret.
        state.selection_start = state.selection_end;
        return 0;
      }
      auto clamp = [length](LONG_PTR value) {
        // Negative or too large positions mean the end of the text. With 10 characters, 0 and -1
        // select 0 to 10; 8 and 3 are put in order below as 3 to 8.
        return value < 0 ? length : static_cast<DWORD>(std::min<LONG_PTR>(value, length));
      };
      state.selection_start = std::min(clamp(start), clamp(end));
      state.selection_end = std::max(clamp(start), clamp(end));
      return 0;
    }
    case EM_REPLACESEL: {
      // WM_GETTEXT writes a terminator too, so the buffer has one extra character, dropped again
      // by the resize.
      std::wstring text(length + 1, L'\0');
      DefWindowProcW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
      text.resize(length);
      std::wstring insert = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      // An empty selection makes this a plain insertion. In "hello" with 1 to 3 selected, "XY"
      // gives "hXYlo" and puts the caret at 1 + 2 = 3.
      text.replace(state.selection_start, state.selection_end - state.selection_start, insert);
      DWORD caret = state.selection_start + static_cast<DWORD>(insert.size());
      // Calls the default procedure directly: the WM_SETTEXT case above would clear the modified
      // flag and send notifications of its own.
      DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      state.selection_start = state.selection_end = caret;
      state.modified = true;
      Notify(window, EN_UPDATE);
      Notify(window, EN_CHANGE);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero restores the limit a new edit starts with.
      state.limit = wparam == 0 ? 0x7FFFFFFE : static_cast<DWORD>(wparam);
      return 0;
    case EM_GETLIMITTEXT:
      return state.limit;
    case EM_SETPASSWORDCHAR:
      state.password_char = static_cast<WCHAR>(wparam);
      SetStyleBit(window, ES_PASSWORD, wparam != 0);
      return 0;
    case EM_GETPASSWORDCHAR:
      return state.password_char;
    case EM_SETREADONLY:
      SetStyleBit(window, ES_READONLY, wparam != 0);
      return TRUE;
    case EM_SETMODIFY:
      state.modified = wparam != 0;
      return 0;
    case EM_GETMODIFY:
      return state.modified;
    case EM_SETMARGINS:
      // The flags in wparam say which margins to take from lparam; a margin not named keeps its
      // value.
      if (wparam & EC_LEFTMARGIN) state.left_margin = LOWORD(lparam);
      if (wparam & EC_RIGHTMARGIN) state.right_margin = HIWORD(lparam);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(state.left_margin, state.right_margin);
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_LBUTTONDOWN:
      // When the focus moves, SetFocus sends WM_SETFOCUS back to this procedure, and that case
      // notifies the parent.
      SetFocus(window);
      return 0;
    case WM_SETFOCUS:
      Notify(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(window, EN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win_stand_in
