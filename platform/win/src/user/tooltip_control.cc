// The tooltip control ("tooltips_class32"): its tools, widths and delays, set and read through
// its messages; tracking shows and hides its window, which is never displayed.
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "user/per_window_state.h"
#include "user/window_class_table.h"

namespace win_stand_in {
namespace {

// Keeps a TooltipState for a window, which TooltipWindowProc fetches through PerWindowState and
// changes in answer to TTM_ messages. ToolFrom copies a tool in from the caller's TOOLINFOW, and
// FindTool looks it up again by window and id, so later messages have to repeat those two. Delays,
// width and font are stored to be read back and drive nothing here, while the tracking messages
// show, hide and move the window.
struct Tool {
  UINT flags;
  HWND window;
  UINT_PTR id;
  RECT rect;
  // A copy of the text; a callback or resource id gives none.
  std::wstring text;
};

struct TooltipState {
  std::vector<Tool> tools;
  int max_width = -1;
  std::map<WPARAM, int> delays;
  HFONT font = nullptr;
};

// The text is read only when lpszText points to a string. Null, a resource id and the all-ones
// callback marker are not readable addresses, so they leave the text empty.
Tool ToolFrom(const TOOLINFOW& info) {
  Tool tool = {info.uFlags, info.hwnd, info.uId, info.rect, L""};
  bool is_text = info.lpszText != nullptr && !IS_INTRESOURCE(info.lpszText) &&
                 info.lpszText != reinterpret_cast<LPWSTR>(-1);
  if (is_text) tool.text = info.lpszText;
  return tool;
}

// Gives the first match, or end() when there is none. Adding does not look for duplicates, so a
// second tool with the same window and id stays hidden behind the first until that one is deleted.
std::vector<Tool>::iterator FindTool(TooltipState& state, const TOOLINFOW& info) {
  return std::find_if(state.tools.begin(), state.tools.end(), [&](const Tool& tool) {
    return tool.window == info.hwnd && tool.id == info.uId;
  });
}

// The delays Windows derives from the double-click time (500 ms).
int DefaultDelay(WPARAM which) {
  switch (which) {
    case TTDT_AUTOPOP:
      return 5000;
    case TTDT_RESHOW:
      return 100;
    default:
      return 500;
  }
}

}  // namespace

LRESULT CALLBACK TooltipWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  TooltipState* const found = PerWindowState<TooltipState>(window, message);
  if (found == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  TooltipState& state = *found;
  // A pointer only for the messages that carry a TOOLINFOW. Elsewhere lparam is a plain number, so
  // info must not be followed there.
  auto* info = reinterpret_cast<const TOOLINFOW*>(lparam);
  switch (message) {
    case TTM_ADDTOOLW:
      if (info == nullptr) return FALSE;
      state.tools.push_back(ToolFrom(*info));
      return TRUE;
    case TTM_DELTOOLW:
      if (info != nullptr) {
        auto tool = FindTool(state, *info);
        if (tool != state.tools.end()) state.tools.erase(tool);
      }
      return 0;
    case TTM_SETTOOLINFOW:
    case TTM_UPDATETIPTEXTW:
      if (info != nullptr) {
        auto tool = FindTool(state, *info);
        if (tool != state.tools.end()) {
          Tool updated = ToolFrom(*info);
          // The text message leaves flags and rectangle as they were; the other one replaces the
          // whole record.
          if (message == TTM_UPDATETIPTEXTW) {
            tool->text = updated.text;
          } else {
            *tool = updated;
          }
        }
      }
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(state.tools.size());
    case TTM_SETMAXTIPWIDTH: {
      int previous = state.max_width;
      state.max_width = static_cast<int>(lparam);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH:
      return state.max_width;
    case TTM_SETDELAYTIME: {
      // The cast to short makes a low word of 0xFFFF read as -1, which erases the entry so that
      // DefaultDelay answers again. The longest delay that can be stored is 32767.
      int value = static_cast<short>(LOWORD(lparam));
      if (value < 0) {
        state.delays.erase(wparam);
      } else {
        state.delays[wparam] = value;
      }
      return 0;
    }
    case TTM_GETDELAYTIME: {
      auto delay = state.delays.find(wparam);
      return delay != state.delays.end() ? delay->second : DefaultDelay(wparam);
    }
    case TTM_TRACKACTIVATE:
      ShowWindow(window, wparam ? SW_SHOWNOACTIVATE : SW_HIDE);
      return 0;
    case TTM_TRACKPOSITION:
      // The GET_ macros keep the sign, so positions left of or above the primary monitor come
      // through as negative numbers.
      SetWindowPos(window, nullptr, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case TTM_POP:
      ShowWindow(window, SW_HIDE);
      return 0;
    case TTM_ACTIVATE:
    case TTM_UPDATE:
      return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win_stand_in
