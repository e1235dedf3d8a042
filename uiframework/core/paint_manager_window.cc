// CPaintManagerUI: binding to the window, the root, window settings, painting and drops.
#include <shellapi.h>

#include <algorithm>

#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/shadow.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Binds a control tree to one window and turns its invalidated areas into pixels. Invalidate
// collects dirty rectangles, and PaintWindow then lays out what needs it, draws the tree into a
// cached 32-bit buffer and copies that to the window or, in layered mode, hands it to
// PresentLayered. Flags such as m_bUpdateNeeded and m_bLayeredChanged carry requests from the
// setters to the next paint, and DeleteOffscreen drops the buffers so that they are rebuilt at the
// current client size. Init has to supply the window and its DC before painting. Dropped data is
// converted to bitmaps by the helpers at the top.
constexpr UINT kDpiChangedMessage = WM_USER + 2;

typedef BOOL(WINAPI* UpdateLayeredWindowFn)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                            BLENDFUNCTION*, DWORD);
typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

void* User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"User32.dll");
  // This module reference is not released, so function pointers taken from it stay valid for the
  // life of the process.
  if (user32 == nullptr) user32 = LoadLibraryW(L"User32.dll");
  return user32 != nullptr ? reinterpret_cast<void*>(GetProcAddress(user32, name)) : nullptr;
}

// Looked up once, on first need.
UpdateLayeredWindowFn UpdateLayeredWindowProc() {
  // A failed lookup is cached as well: once null, it stays null, and callers must test for it.
  static const auto proc =
      reinterpret_cast<UpdateLayeredWindowFn>(User32Function("UpdateLayeredWindow"));
  return proc;
}

SetLayeredWindowAttributesFn SetLayeredWindowAttributesProc() {
  static const auto proc =
      reinterpret_cast<SetLayeredWindowAttributesFn>(User32Function("SetLayeredWindowAttributes"));
  return proc;
}

// The outline of every painted rectangle when show-dirty is on.
HPEN UpdateRectPen() {
  // One pen shared by all callers for the life of the process, so a caller deselects it but must
  // not delete it.
  static const HPEN pen = CreatePen(PS_SOLID, 1, RGB(220, 0, 0));
  return pen;
}

void AddWindowExStyle(HWND hWnd, DWORD ex_style) {
  LONG current = GetWindowLongW(hWnd, GWL_EXSTYLE);
  // Layered painting calls this on each pass, so the style is written only when a requested bit is
  // missing. Bits already set are kept.
  if ((current & ex_style) != ex_style) SetWindowLongW(hWnd, GWL_EXSTYLE, current | ex_style);
}

// A 32-bit bottom-up pixel buffer seen in client coordinates, every access clipped to it.
class ClientPixels {
 public:
  ClientPixels(LPBYTE bits, HBITMAP bitmap) : bits_(reinterpret_cast<DWORD*>(bits)) {
    BITMAP info = {};
    // When there is no buffer or the query fails, both sizes stay 0. Clip then returns an empty
    // rectangle and the pixel loops run zero times.
    if (bits_ != nullptr && GetObjectW(bitmap, sizeof(info), &info) == sizeof(info)) {
      width_ = info.bmWidth;
      height_ = info.bmHeight;
    }
  }

  // The part of `rc` inside the buffer; empty when there is no buffer.
  RECT Clip(const RECT& rc) const {
    // In a 100 by 200 buffer, {-10, 0, 50, 300} becomes {0, 0, 50, 200}.
    RECT clipped = {std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0),
                    std::min<LONG>(rc.right, width_), std::min<LONG>(rc.bottom, height_)};
    // A rectangle wholly outside the buffer would come out inverted; it is collapsed to zero size
    // instead.
    if (clipped.right < clipped.left) clipped.right = clipped.left;
    if (clipped.bottom < clipped.top) clipped.bottom = clipped.top;
    return clipped;
  }
  // Client row y is pixel row height - 1 - y; a right-to-left paint DC mirrors the columns.
  DWORD& At(int x, int y, bool mirrored) {
    // There is no bounds check here, so x and y must come from a rectangle that went through Clip.
    // With a width of 100 and a height of 50, the client pixel (0, 0) is at index 49 * 100 = 4900,
    // or at 4999 when mirrored.
    int column = mirrored ? width_ - 1 - x : x;
    return bits_[static_cast<size_t>(height_ - 1 - y) * width_ + column];
  }
  void Clear() {
    if (bits_ != nullptr) std::fill(bits_, bits_ + static_cast<size_t>(width_) * height_, 0u);
  }

 private:
  DWORD* bits_;
  int width_ = 0;
  int height_ = 0;
};

// Where the pixels of a packed DIB start; false when the block is too short for them.
bool DibBitsOffset(const BITMAPINFOHEADER* header, SIZE_T block_size, SIZE_T* offset) {
  // Core headers are not read here.
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > block_size) return false;
  // A zero biClrUsed means a full palette for 1, 4 and 8 bits per pixel, and no palette for deeper
  // formats.
  DWORD entries = header->biClrUsed;
  if (entries == 0) {
    if (header->biBitCount == 1) entries = 2;
    if (header->biBitCount == 4) entries = 16;
    if (header->biBitCount == 8) entries = 256;
  }
  unsigned long long table = static_cast<unsigned long long>(entries) * 4;
  // With BI_BITFIELDS, three 4-byte colour masks sit between the header and the pixels.
  if (header->biCompression == BI_BITFIELDS) table += 12;
  unsigned long long bits_offset = header->biSize + table;
  // A negative height marks a top-down image. It is widened before the sign is changed because the
  // lowest LONG has no positive counterpart.
  long long height =
      header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
  // Rows are padded to whole 32-bit units. For 10 pixels of 8 bits, (80 + 31) / 32 = 3 units, or
  // 12 bytes. With a 40-byte header, 256 palette entries and 4 rows, the pixels start at 40 + 1024
  // = 1064 and the block must hold 1112 bytes.
  unsigned long long stride =
      ((static_cast<unsigned long long>(std::max<LONG>(header->biWidth, 0)) * header->biBitCount +
        31) /
       32) *
      4;
  // The size of the pixel data follows from the dimensions only in these two formats. For other
  // compressions just the start of the data is checked.
  if (header->biCompression == BI_RGB || header->biCompression == BI_BITFIELDS) {
    if (bits_offset + stride * static_cast<unsigned long long>(height) > block_size) return false;
  } else if (bits_offset > block_size) {
    return false;
  }
  *offset = static_cast<SIZE_T>(bits_offset);
  return true;
}

// A device bitmap made from a packed DIB in global memory; null when it does not hold one.
HBITMAP BitmapFromDib(HGLOBAL global) {
  SIZE_T size = GlobalSize(global);
  auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(global));
  if (header == nullptr) return nullptr;
  HBITMAP bitmap = nullptr;
  SIZE_T offset = 0;
  // The block must hold a whole header before DibBitsOffset may read its fields.
  if (size >= sizeof(BITMAPINFOHEADER) && DibBitsOffset(header, size, &offset)) {
    HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
      // CBM_INIT copies the pixels into the new bitmap, so the result does not depend on the
      // global block once that is unlocked. The caller owns the bitmap.
      bitmap =
          CreateDIBitmap(screen, header, CBM_INIT, reinterpret_cast<const BYTE*>(header) + offset,
                         reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
      ReleaseDC(nullptr, screen);
    }
  }
  GlobalUnlock(global);
  return bitmap;
}

// An enhanced metafile played into a bitmap compatible with the window's DC.
HBITMAP BitmapFromMetafile(HWND hWnd, HENHMETAFILE metafile) {
  ENHMETAHEADER header = {};
  if (GetEnhMetaFileHeader(metafile, sizeof(header), &header) == 0) return nullptr;
  HDC window_dc = GetDC(hWnd);
  if (window_dc == nullptr) return nullptr;
  HBITMAP bitmap = nullptr;
  HDC memory_dc = CreateCompatibleDC(window_dc);
  int horz_size = GetDeviceCaps(window_dc, HORZSIZE);
  int vert_size = GetDeviceCaps(window_dc, VERTSIZE);
  // The physical sizes are divisors below, so a device that reports zero for either gives no
  // bitmap.
  if (memory_dc != nullptr && horz_size > 0 && vert_size > 0) {
    bitmap = CreateCompatibleBitmap(window_dc, header.rclBounds.right, header.rclBounds.bottom);
    if (bitmap != nullptr) {
      // The frame is in hundredths of a millimetre.
      float per_x = static_cast<float>(GetDeviceCaps(window_dc, HORZRES)) / (horz_size * 100.0f);
      float per_y = static_cast<float>(GetDeviceCaps(window_dc, VERTRES)) / (vert_size * 100.0f);
      RECT frame = {static_cast<LONG>(header.rclFrame.left * per_x),
                    static_cast<LONG>(header.rclFrame.top * per_y),
                    static_cast<LONG>(header.rclFrame.right * per_x),
                    static_cast<LONG>(header.rclFrame.bottom * per_y)};
      HGDIOBJ old = SelectObject(memory_dc, bitmap);
      PlayEnhMetaFile(memory_dc, metafile, &frame);
      // The bitmap must be out of the DC before it is returned, because a bitmap can be selected
      // into only one DC at a time and cannot be deleted while selected.
      SelectObject(memory_dc, old);
    }
  }
  if (memory_dc != nullptr) DeleteDC(memory_dc);
  ReleaseDC(hWnd, window_dc);
  return bitmap;
}

// The first file of a dropped file list, loaded as a bitmap.
HBITMAP BitmapFromDroppedFile(HGLOBAL global) {
  auto drop = static_cast<HDROP>(GlobalLock(global));
  if (drop == nullptr) return nullptr;
  HBITMAP bitmap = nullptr;
  WCHAR file[MAX_PATH] = {};
  // The index 0xFFFFFFFF asks for the number of files. Index 0 then fetches the first path, and
  // any further files are ignored.
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0 &&
      DragQueryFileW(drop, 0, file, MAX_PATH) > 0) {
    bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, file, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
  }
  GlobalUnlock(global);
  return bitmap;
}

}  // namespace

// Resets the manager's resources and tables, then binds it to the window. The reset also happens
// when the window is the same as before; only the DC and registration steps are skipped then. A
// null name is stored as an empty string.
void CPaintManagerUI::Init(HWND hWnd, LPCTSTR name) {
  m_mNameHash.Resize(CUIStringPtrMap::kDefaultBuckets);
  RemoveAllFonts();
  RemoveAllImages();
  RemoveAllDefaultAttributeList();
  RemoveAllStyle();
  RemoveAllOptionGroups();
  RemoveAllTimers();
  FreeTextTable(m_mWindowCustomAttrHash);

  m_sName = name != nullptr ? name : L"";
  if (m_hWndPaint == hWnd) return;
  // The old DC has to be released against the old window, so this comes before m_hWndPaint is
  // overwritten.
  if (m_hDcPaint != nullptr) ReleaseDC(m_hWndPaint, m_hDcPaint);
  m_hWndPaint = hWnd;
  m_hDcPaint = hWnd != nullptr ? GetDC(hWnd) : nullptr;
  SetTargetWindow(hWnd);
  // The Find keeps a manager that is bound to a second window from being listed twice.
  if (GetPaintManagers()->Find(this) < 0) GetPaintManagers()->Add(this);
}

// Replaces the root of the control tree. The control must not be the current root, because that
// one is queued for cleanup before the new pointer is stored. A null control leaves the manager
// without a root and returns false.
bool CPaintManagerUI::AttachDialog(CControlUI* control) {
  GetShadow()->Create(this);
  // Focus and event pointers may refer to controls of the old tree, so they are dropped before
  // that tree is given up.
  SetFocus(nullptr);
  m_pEventKey = nullptr;
  m_pEventHover = nullptr;
  m_pEventClick = nullptr;
  if (m_pRoot != nullptr) {
    // The old root is queued instead of being destroyed on the spot, so code of the old tree that
    // is still on the call stack keeps valid objects. Its post-paint entries go at once, since the
    // next paint would call them.
    m_aPostPaintControls.Empty();
    AddDelayedCleanup(m_pRoot);
  }
  m_pRoot = control;
  m_bUpdateNeeded = true;
  m_bFirstLayout = true;
  m_bFocusNeeded = true;
  return InitControls(control, nullptr);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (control == nullptr) return false;
  // Without an explicit parent the control keeps the one it already has.
  control->SetManager(this, parent != nullptr ? parent : control->GetParent(), true);
  control->FindControl(FindControlFromNameHash, this, 0);
  return true;
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
  if (control == nullptr) return;
  // The control is cut off from its parent before it enters the queue, and the posted notification
  // lets the work continue after the current call has returned.
  control->SetManager(this, nullptr, false);
  m_aDelayedCleanup.Add(control);
  PostAsyncNotify();
}

// Frees both cached buffers and may be called when there are none. PaintWindow and PresentLayered
// create them again when they find the handles null.
void CPaintManagerUI::DeleteOffscreen() {
  // The DCs go first because a bitmap still selected into a DC cannot be deleted.
  if (m_hDcOffscreen != nullptr) DeleteDC(m_hDcOffscreen);
  if (m_hDcLayeredImage != nullptr) DeleteDC(m_hDcLayeredImage);
  if (m_hbmpOffscreen != nullptr) DeleteObject(m_hbmpOffscreen);
  if (m_hbmpLayeredImage != nullptr) DeleteObject(m_hbmpLayeredImage);
  m_hDcOffscreen = nullptr;
  m_hDcLayeredImage = nullptr;
  m_hbmpOffscreen = nullptr;
  m_hbmpLayeredImage = nullptr;
  // The pixel memory belongs to the bitmaps, so these pointers are dead once the bitmaps are gone.
  m_pOffscreenBits = nullptr;
  m_pLayeredImageBits = nullptr;
}

void CPaintManagerUI::SetDpi(int dpi) {
  CDpiScaler* scaler = GetDpiScaler();
  // The old scale must be read before SetDPI, as the window is resized by the ratio of the two.
  int old_scale = scaler->GetScale();
  scaler->SetDPI(dpi);
  int new_scale = scaler->GetScale();
  ResetDpiAssets();
  if (m_hWndPaint != nullptr) {
    RECT rc;
    GetWindowRect(m_hWndPaint, &rc);
    // A maximized window keeps its size, and a zero old scale would divide by zero. Going from
    // scale 100 to 150, a window 800 wide becomes 800 * 150 / 100 = 1200, with its top left corner
    // unmoved.
    if (!IsZoomed(m_hWndPaint) && old_scale > 0) {
      rc.right = rc.left + static_cast<LONG>(static_cast<long long>(rc.right - rc.left) *
                                             new_scale / old_scale);
      rc.bottom = rc.top + static_cast<LONG>(static_cast<long long>(rc.bottom - rc.top) *
                                             new_scale / old_scale);
    }
    SetWindowPos(m_hWndPaint, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
  // Posted, not sent, so the window handles it after this method has returned.
  if (m_hWndPaint != nullptr) PostMessageW(m_hWndPaint, kDpiChangedMessage, 0, 0);
}

void CPaintManagerUI::Invalidate() {
  if (m_hWndPaint == nullptr) return;
  RECT rcClient = {};
  GetClientRect(m_hWndPaint, &rcClient);
  // Layered painting adds this rectangle to the system's update area, so it is collected here as
  // well as being passed to InvalidateRect.
  UnionRect(&m_rcLayeredUpdate, &m_rcLayeredUpdate, &rcClient);
  InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

// Normalizes the caller's rectangle in place: {-5, -5, -2, 10} becomes {0, 0, 0, 10}. The clamping
// takes place even when there is no window.
void CPaintManagerUI::Invalidate(RECT& rcItem) {
  if (rcItem.left < 0) rcItem.left = 0;
  if (rcItem.top < 0) rcItem.top = 0;
  if (rcItem.right < rcItem.left) rcItem.right = rcItem.left;
  if (rcItem.bottom < rcItem.top) rcItem.bottom = rcItem.top;
  if (m_hWndPaint == nullptr) return;
  UnionRect(&m_rcLayeredUpdate, &m_rcLayeredUpdate, &rcItem);
  InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

bool CPaintManagerUI::AddPostPaint(CControlUI* control) {
  // A control is listed once at most, so it gets a single DoPostPaint per frame.
  if (control == nullptr || m_aPostPaintControls.Find(control) >= 0) return false;
  return m_aPostPaintControls.Add(control);
}

bool CPaintManagerUI::RemovePostPaint(CControlUI* control) {
  int index = m_aPostPaintControls.Find(control);
  return index >= 0 && m_aPostPaintControls.Remove(index);
}

bool CPaintManagerUI::RemoveNativeWindow(HWND hChildWnd) {
  int index = m_aNativeWindow.Find(hChildWnd);
  if (index < 0) return false;
  // The two arrays run in parallel: a window and its control share an index, so both entries must
  // go together.
  m_aNativeWindow.Remove(index);
  m_aNativeWindowControl.Remove(index);
  return true;
}

RECT CPaintManagerUI::GetNativeWindowRect(HWND hChildWnd) {
  RECT rc = {};
  GetWindowRect(hChildWnd, &rc);
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  // Given exactly two points, MapWindowPoints treats them as a rectangle and keeps left below
  // right even when the window is mirrored.
  MapWindowPoints(HWND_DESKTOP, m_hWndPaint, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

SIZE CPaintManagerUI::GetInitSize() { return m_szInitWindowSize; }

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  m_szInitWindowSize = {cx, cy};
  // The window is resized at once only while it has no root; later calls just store the size.
  if (m_pRoot == nullptr && m_hWndPaint != nullptr) {
    SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
}

// Scales a copy. The stored box stays unscaled, so a DPI change needs no update of the field and
// repeated calls do not scale twice. The caption, corner, minimum and maximum getters work the
// same way.
RECT CPaintManagerUI::GetSizeBox() {
  RECT rc = m_rcSizeBox;
  GetDpiScaler()->ScaleRect(&rc);
  return rc;
}

void CPaintManagerUI::SetSizeBox(const RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }

RECT CPaintManagerUI::GetCaptionRect() {
  RECT rc = m_rcCaption;
  GetDpiScaler()->ScaleRect(&rc);
  return rc;
}

void CPaintManagerUI::SetCaptionRect(const RECT& rcCaption) { m_rcCaption = rcCaption; }

SIZE CPaintManagerUI::GetRoundCorner() {
  SIZE size = m_szRoundCorner;
  GetDpiScaler()->ScaleSize(&size);
  return size;
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy) { m_szRoundCorner = {cx, cy}; }

SIZE CPaintManagerUI::GetMinInfo() {
  SIZE size = m_szMinWindow;
  GetDpiScaler()->ScaleSize(&size);
  return size;
}

void CPaintManagerUI::SetMinInfo(int cx, int cy) { m_szMinWindow = {cx, cy}; }

SIZE CPaintManagerUI::GetMaxInfo() {
  SIZE size = m_szMaxWindow;
  GetDpiScaler()->ScaleSize(&size);
  return size;
}

void CPaintManagerUI::SetMaxInfo(int cx, int cy) { m_szMaxWindow = {cx, cy}; }

void CPaintManagerUI::SetShowUpdateRect(bool show) { m_bShowUpdateRect = show; }

// Applies at once through the window's layered attributes, without a repaint. SetLayeredOpacity
// instead stores the value for PresentLayered to use as the blend's constant alpha.
void CPaintManagerUI::SetOpacity(BYTE opacity) {
  m_nOpacity = opacity;
  if (m_hWndPaint == nullptr) return;
  SetLayeredWindowAttributesFn set_attributes = SetLayeredWindowAttributesProc();
  if (set_attributes == nullptr) return;
  AddWindowExStyle(m_hWndPaint, WS_EX_LAYERED);
  set_attributes(m_hWndPaint, 0, opacity, LWA_ALPHA);
}

void CPaintManagerUI::SetLayeredOpacity(BYTE opacity) {
  m_nOpacity = opacity;
  m_bLayeredChanged = true;
  Invalidate();
}

void CPaintManagerUI::SetLayered(bool layered) {
  if (m_hWndPaint == nullptr || m_bLayered == layered) return;
  // Child windows stay unlayered, as do all windows when the system function cannot be found. The
  // call then returns without changing the mode.
  if ((GetWindowLongW(m_hWndPaint, GWL_STYLE) & WS_CHILD) != 0) return;
  if (UpdateLayeredWindowProc() == nullptr) return;
  m_bLayered = layered;
  if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
  Invalidate();
}

void CPaintManagerUI::SetLayeredImage(LPCTSTR image) {
  m_diLayered.Clear();
  m_diLayered.ParseImageSpec(image, L"", this);
  // Makes PresentLayered redraw its cached mask from the new image.
  m_bLayeredChanged = true;
  Invalidate();
}

void CPaintManagerUI::SetNoActivate(bool no_activate) { m_bNoActivate = no_activate; }

void CPaintManagerUI::SetHoverTime(int hover_time) { m_iHoverTime = hover_time; }

void CPaintManagerUI::SetUsedVirtualWnd(bool used) { m_bUsedVirtualWnd = used; }

void CPaintManagerUI::PaintWindow() {
  if (m_pRoot == nullptr) {
    PAINTSTRUCT ps = {};
    // Even with nothing to show, BeginPaint is needed to validate the update area; otherwise the
    // system would keep sending WM_PAINT.
    BeginPaint(m_hWndPaint, &ps);
    CDrawEngine::DrawColor(m_hDcPaint, ps.rcPaint, 0xFF000000);
    EndPaint(m_hWndPaint, &ps);
    return;
  }

  RECT rcClient = {};
  GetClientRect(m_hWndPaint, &rcClient);
  RECT rcPaint = {};
  // Has to come before BeginPaint, which empties the update area.
  if (!GetUpdateRect(m_hWndPaint, &rcPaint, FALSE)) return;

  if (m_bFocusNeeded) SetNextTabControl();
  SetPainting(true);

  bool laid_out = false;
  if (m_bUpdateNeeded) {
    // Cleared before the layout, so a request raised during it survives to the check at the end,
    // which invalidates again.
    m_bUpdateNeeded = false;
    if (!IsRectEmpty(&rcClient) && !IsIconic(m_hWndPaint)) {
      if (m_pRoot->IsUpdateNeeded()) {
        // A full layout may follow a size change, so the buffers are dropped and made again below
        // at the new client size.
        DeleteOffscreen();
        m_pRoot->SetPos(rcClient, true);
      } else {
        // The loop below lays out whatever this list holds after the search, so entries of an
        // earlier search must not remain.
        m_aFoundControls.Empty();
        m_pRoot->FindControl(FindControlsFromUpdate, nullptr,
                             FindFlagVisible | FindFlagPrune | FindFlagSelfFirst);
        for (int i = 0; i < m_aFoundControls.GetSize(); ++i) {
          auto* control = static_cast<CControlUI*>(m_aFoundControls[i]);
          // A floating control is placed by its relative rectangle, any other by its absolute one.
          RECT rc = control->IsFloat() ? control->GetRelativePos() : control->GetPos();
          control->SetPos(rc, true);
        }
      }
      if (m_bFirstLayout) {
        m_bFirstLayout = false;
        SendNotify(m_pRoot, L"windowinit", 0, 0, false);
        // BeginPaint has not run yet, so the area is still invalid and another pass follows.
        // m_bLayeredChanged is left set for that pass.
        if (m_bLayered && m_bLayeredChanged) {
          Invalidate();
          SetPainting(false);
          return;
        }
        GetShadow()->Update(m_hWndPaint);
      }
      laid_out = true;
    }
  }
  if (!laid_out && m_bLayered && m_bLayeredChanged) {
    // After a layered change without a layout, old pixels must not show through. Clearing does
    // nothing when no buffer exists.
    ClientPixels(m_pOffscreenBits, m_hbmpOffscreen).Clear();
    m_pRoot->SetPos(rcClient, true);
  }

  if (m_bLayered) {
    AddWindowExStyle(m_hWndPaint, WS_EX_LAYERED);
    // Adds what Invalidate has collected, then limits the result to the client area. The collected
    // rectangle is emptied so that it counts for one frame only.
    UnionRect(&rcPaint, &rcPaint, &m_rcLayeredUpdate);
    if (rcPaint.right > rcClient.right) rcPaint.right = rcClient.right;
    if (rcPaint.bottom > rcClient.bottom) rcPaint.bottom = rcClient.bottom;
    SetRectEmpty(&m_rcLayeredUpdate);
  }

  if (m_hbmpOffscreen == nullptr) {
    // Tested apart from the bitmap because the DC may remain from a pass in which the bitmap could
    // not be created.
    if (m_hDcOffscreen == nullptr) m_hDcOffscreen = CreateCompatibleDC(m_hDcPaint);
    m_hbmpOffscreen =
        CDrawEngine::CreateARGB32Bitmap(m_hDcPaint, rcClient.right - rcClient.left,
                                        rcClient.bottom - rcClient.top, &m_pOffscreenBits);
  }

  PAINTSTRUCT ps = {};
  // BeginPaint and EndPaint run even when there is no buffer, so the area is validated and the
  // window is not asked to paint endlessly.
  BeginPaint(m_hWndPaint, &ps);
  if (m_hDcOffscreen != nullptr && m_hbmpOffscreen != nullptr) {
    const bool mirrored = (GetLayout(m_hDcPaint) & LAYOUT_RTL) != 0;
    ClientPixels pixels(m_pOffscreenBits, m_hbmpOffscreen);
    const RECT rcPixels = pixels.Clip(rcPaint);

    // Selected before SaveDC, so RestoreDC undoes what the controls changed but leaves the bitmap
    // in place for presenting.
    HGDIOBJ old_bitmap = SelectObject(m_hDcOffscreen, m_hbmpOffscreen);
    int saved = SaveDC(m_hDcOffscreen);
    if (m_bLayered) {
      // The buffer still holds the last frame. Its alpha must start at zero, or translucent
      // drawing would build up and PresentLayered could not tell which pixels were drawn.
      for (int y = rcPixels.top; y < rcPixels.bottom; ++y) {
        for (int x = rcPixels.left; x < rcPixels.right; ++x) pixels.At(x, y, mirrored) = 0;
      }
    }
    m_pRoot->Paint(m_hDcOffscreen, rcPaint, nullptr);
    // Runs after the whole tree, so this drawing lies on top of it, in the order in which the
    // controls were added.
    for (int i = 0; i < m_aPostPaintControls.GetSize(); ++i) {
      static_cast<CControlUI*>(m_aPostPaintControls[i])->DoPostPaint(m_hDcOffscreen, rcPaint);
    }
    RestoreDC(m_hDcOffscreen, saved);

    if (m_bLayered) {
      // In the unlayered case a nonzero answer to the message replaces the copy to the window.
      PresentLayered(rcClient, rcPaint, rcPixels, mirrored);
    } else if (SendMessageW(m_hWndPaint, PresentHookMessage, reinterpret_cast<WPARAM>(&rcPaint),
                            reinterpret_cast<LPARAM>(m_hDcOffscreen)) == 0) {
      BitBlt(m_hDcPaint, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left,
             rcPaint.bottom - rcPaint.top, m_hDcOffscreen, rcPaint.left, rcPaint.top, SRCCOPY);
    }
    SelectObject(m_hDcOffscreen, old_bitmap);

    if (m_bShowUpdateRect && !m_bLayered) {
      // Drawn straight on the window after the copy, so the outline does not enter the cached
      // buffer.
      HGDIOBJ old_pen = SelectObject(m_hDcPaint, UpdateRectPen());
      HGDIOBJ old_brush = SelectObject(m_hDcPaint, GetStockObject(NULL_BRUSH));
      Rectangle(m_hDcPaint, rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
      SelectObject(m_hDcPaint, old_brush);
      SelectObject(m_hDcPaint, old_pen);
    }
  }
  EndPaint(m_hWndPaint, &ps);

  SetPainting(false);
  m_bLayeredChanged = false;
  // Comes after EndPaint, so the new invalid area is not validated along with this frame.
  if (m_bUpdateNeeded) Invalidate();
  if (laid_out) SendNotify(m_pRoot, L"windowsize", 0, 0, true);
}

// Gives the painted pixels their final alpha and passes the buffer to the system. Without a
// layered image the alpha comes from the painting itself; with one, the image's alpha decides the
// shape of the window.
void CPaintManagerUI::PresentLayered(const RECT& rcClient, RECT& rcPaint, const RECT& rcPixels,
                                     bool mirrored) {
  ClientPixels pixels(m_pOffscreenBits, m_hbmpOffscreen);
  if (m_diLayered.sDrawString.IsEmpty()) {
    // What painting left with colour but no alpha was drawn by calls that do not write alpha.
    for (int y = rcPixels.top; y < rcPixels.bottom; ++y) {
      for (int x = rcPixels.left; x < rcPixels.right; ++x) {
        DWORD& pixel = pixels.At(x, y, mirrored);
        // For example 0x00FF0000 becomes 0xFFFF0000. A pixel of all zeroes stays transparent, as
        // it looks the same as one that was not drawn.
        if ((pixel & 0xFF000000) == 0 && (pixel & 0x00FFFFFF) != 0) pixel |= 0xFF000000;
      }
    }
  } else {
    // The mask is kept between frames and drawn again only when it was just created or
    // m_bLayeredChanged is set.
    const bool fresh = m_hbmpLayeredImage == nullptr;
    if (fresh) {
      if (m_hDcLayeredImage == nullptr) m_hDcLayeredImage = CreateCompatibleDC(m_hDcPaint);
      m_hbmpLayeredImage =
          CDrawEngine::CreateARGB32Bitmap(m_hDcPaint, rcClient.right - rcClient.left,
                                          rcClient.bottom - rcClient.top, &m_pLayeredImageBits);
    }
    ClientPixels mask(m_pLayeredImageBits, m_hbmpLayeredImage);
    if (m_hDcLayeredImage != nullptr && m_hbmpLayeredImage != nullptr &&
        (fresh || m_bLayeredChanged)) {
      mask.Clear();
      HGDIOBJ old = SelectObject(m_hDcLayeredImage, m_hbmpLayeredImage);
      CDrawEngine::DrawImageSpec(m_hDcLayeredImage, this, rcClient, rcClient, &m_diLayered);
      SelectObject(m_hDcLayeredImage, old);
    }
    // Clipping to the mask's own size as well keeps both lookups inside their buffers. If the mask
    // could not be created, the rectangle is empty.
    const RECT rcMask = mask.Clip(rcPixels);
    for (int y = rcMask.top; y < rcMask.bottom; ++y) {
      for (int x = rcMask.left; x < rcMask.right; ++x) {
        DWORD alpha = mask.At(x, y, false) >> 24;
        DWORD& pixel = pixels.At(x, y, false);
        // The blend needs colours already multiplied by their alpha. With alpha 128, a blue of 200
        // becomes 200 * 128 / 255 = 100. The pixel's own alpha is replaced by the mask's.
        DWORD blue = (pixel & 0xFF) * alpha / 255;
        DWORD green = ((pixel >> 8) & 0xFF) * alpha / 255;
        DWORD red = ((pixel >> 16) & 0xFF) * alpha / 255;
        pixel = alpha << 24 | red << 16 | green << 8 | blue;
      }
    }
  }

  // A nonzero answer means that the receiver has dealt with the frame, so the system update is
  // skipped.
  if (SendMessageW(m_hWndPaint, PresentHookMessage, reinterpret_cast<WPARAM>(&rcPaint),
                   reinterpret_cast<LPARAM>(m_hDcOffscreen)) != 0) {
    return;
  }
  UpdateLayeredWindowFn update = UpdateLayeredWindowProc();
  if (update == nullptr) return;
  RECT rcWnd = {};
  GetWindowRect(m_hWndPaint, &rcWnd);
  POINT destination = {rcWnd.left, rcWnd.top};
  SIZE size = {rcClient.right - rcClient.left, rcClient.bottom - rcClient.top};
  POINT source = {0, 0};
  // The constant alpha scales the whole window on top of the alpha of each pixel; 255 leaves the
  // pixels as they are.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_nOpacity, AC_SRC_ALPHA};
  update(m_hWndPaint, m_hDcPaint, &destination, &size, m_hDcOffscreen, &source, 0, &blend,
         ULW_ALPHA);
}

// Draws the tree straight into the given DC, without the offscreen buffer or the post-paint
// controls.
void CPaintManagerUI::PrintClient(HDC hDC, LPARAM flags) {
  if (m_pRoot == nullptr || hDC == nullptr) return;
  RECT rcClient = {};
  GetClientRect(m_hWndPaint, &rcClient);
  int saved = SaveDC(hDC);
  m_pRoot->Paint(hDC, rcClient, nullptr);
  if ((flags & PRF_CHILDREN) != 0) {
    // Starts at the bottom of the z-order and moves up, so overlapping children cover each other
    // as they do on screen.
    HWND child = GetWindow(GetWindow(m_hWndPaint, GW_CHILD), GW_HWNDLAST);
    for (; child != nullptr; child = GetWindow(child, GW_HWNDPREV)) {
      RECT rcChild = GetNativeWindowRect(child);
      // Each child draws from its own (0, 0). For a child at (30, 40) the origin (-30, -40) moves
      // that point to (30, 40).
      SetWindowOrgEx(hDC, -rcChild.left, -rcChild.top, nullptr);
      SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(hDC), flags | PRF_NONCLIENT);
    }
  }
  RestoreDC(hDC, saved);
}

// The result tells the caller whether to release the medium: false when the window has taken over
// the bitmap in it, true in all other cases, including unknown formats and failed conversions.
bool CPaintManagerUI::OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* /*effect*/) {
  POINT cursor = {};
  GetCursorPos(&cursor);
  SendMessageW(m_hWndPaint, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));

  HBITMAP bitmap = nullptr;
  if (format->cfFormat == CF_BITMAP && medium.tymed == TYMED_GDI) {
    // The window keeps this bitmap: the medium must not be released.
    if (medium.hBitmap == nullptr) return true;
    auto previous = reinterpret_cast<HBITMAP>(SendMessageW(
        m_hWndPaint, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(medium.hBitmap)));
    // STM_SETIMAGE returns the image that was replaced, and it is deleted here because the window
    // no longer uses it.
    if (previous != nullptr) DeleteObject(previous);
    return false;
  }
  if (format->cfFormat == CF_DIB && medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    bitmap = BitmapFromDib(medium.hGlobal);
  } else if (format->cfFormat == CF_ENHMETAFILE && medium.tymed == TYMED_ENHMF &&
             medium.hEnhMetaFile != nullptr) {
    bitmap = BitmapFromMetafile(m_hWndPaint, medium.hEnhMetaFile);
  } else if (format->cfFormat == CF_HDROP && medium.tymed == TYMED_HGLOBAL &&
             medium.hGlobal != nullptr) {
    bitmap = BitmapFromDroppedFile(medium.hGlobal);
  }
  // A failed conversion sends nothing, so the window keeps its current image. Otherwise the new
  // bitmap passes to the window, while the medium it was made from can still be released.
  if (bitmap != nullptr) {
    auto previous = reinterpret_cast<HBITMAP>(
        SendMessageW(m_hWndPaint, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous != nullptr) DeleteObject(previous);
  }
  return true;
}

}  // namespace uifw
