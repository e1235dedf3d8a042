// The non-client frame that DefWindowProcW gives each style, and the system metrics behind it.
#include "user/nonclient.h"

#include <algorithm>

#include "user/screen.h"
#include "win/math.h"

namespace win_stand_in {

RECT ClientRectForStyle(DWORD style, DWORD ex_style, const RECT& window_rect) {
  int frame = 0;
  // The order of these tests matters: WS_CAPTION contains both WS_DLGFRAME and WS_BORDER, so
  // testing WS_BORDER first would give captioned windows the thin border. A sizing frame outranks
  // both and measures 4 + 4 = 8 at 96 DPI.
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXFIXEDFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (ex_style & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  // WS_CAPTION is two bits, and both must be set; a plain non-zero test would give a caption to a
  // window that only has a border.
  int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  // At 96 DPI, an 800x600 window at the origin with a sizing frame and a caption has frame 8 and
  // caption 23, so its client area is {8, 31, 792, 592}.
  RECT client = {window_rect.left + frame, window_rect.top + frame + caption,
                 window_rect.right - frame, window_rect.bottom - frame};
  // A frame larger than the window leaves an empty client area at its top-left.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

}  // namespace win_stand_in

int GetSystemMetrics(int index) {
  win_stand_in::Screen screen = win_stand_in::PrimaryScreen();
  // Frame sizes scale with the system DPI, as on Windows.
  auto scaled = [&](int value) { return MulDiv(value, static_cast<int>(screen.dpi), 96); };
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
      return screen.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED:
      return screen.height;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
      return 0;
    case SM_CMONITORS:
      return 1;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return scaled(17);
    case SM_CYCAPTION:
      return scaled(23);
    // Borders stay one pixel wide at every DPI.
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    // SM_CXFIXEDFRAME, which ClientRectForStyle asks for, is another name for SM_CXDLGFRAME.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return scaled(3);
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
    case SM_CXPADDEDBORDER:
      return scaled(4);
    case SM_CXEDGE:
    case SM_CYEDGE:
      return scaled(2);
    case SM_CXMINTRACK:
      return scaled(136);
    case SM_CYMINTRACK:
      return scaled(39);
    case SM_CXMAXTRACK:
      return screen.width + 2 * scaled(8);
    case SM_CYMAXTRACK:
      return screen.height + 2 * scaled(8);
    case SM_CXMINIMIZED:
      return scaled(160);
    case SM_CYMINIMIZED:
      return scaled(28);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    // An index not listed above gives 0 and sets no error, so callers cannot tell it from a real
    // zero.
    default:
      return 0;
  }
}
