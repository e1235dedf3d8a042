// CShadowUI: the shadow window, its host's replacement procedure and the shadow pixels.
#include "uiframework/core/shadow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Keeps a layered window under a host window and paints a shadow into it, either from an image or
// computed from the host's shape. Create makes the window and puts ParentProc in front of the
// host's own procedure; from then on the host's messages show, hide, move and redraw the shadow,
// and ShadowMap leads from the host back to its object. The bits of m_Status decide whether
// anything is drawn: Update does nothing without SS_VISABLE. Setters store a value and redraw at
// once if the shadow is shown. Update builds the picture in a 32-bit bitmap, which MakeShadow
// fills in computed mode, and hands it to the system.
constexpr wchar_t kShadowClassName[] = L"VorrelShadowWnd";
// Shadow bitmaps are refused beyond this many pixels a side.
constexpr int kMaxShadowSide = 32767;

// Host window -> its shadow. Left to the end of the process on purpose: shadows of static
// windows may outlive any function-local table.
std::map<HWND, CShadowUI*>& ShadowMap() {
  static auto* map = new std::map<HWND, CShadowUI*>;
  return *map;
}

// A horizontal run [left, right) of one row; left >= right means empty. The empty run is far
// outside every bitmap, so that the max/min rules of erosion and stamping keep it empty.
struct Span {
  // A quarter of the int range leaves room for the offsets and the one-pixel erosion steps added
  // later, so an empty run never overflows into a valid one.
  int left = INT_MAX / 4;
  int right = INT_MIN / 4;
  bool IsEmpty() const { return left >= right; }
};

// A memory DC with a 32-bit bottom-up DIB section selected into it.
class ShadowBitmap {
 public:
  ShadowBitmap(int width, int height) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // The unsigned product just fits at the largest side Update lets through: 32767 * 32767 * 4 =
    // 4294705156, below 2^32.
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Leaves dc_ null, so IsValid is false and the destructor has nothing to release.
    if (bitmap_ == nullptr) return;
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ != nullptr) old_bitmap_ = SelectObject(dc_, bitmap_);
  }
  ShadowBitmap(const ShadowBitmap&) = delete;
  ShadowBitmap& operator=(const ShadowBitmap&) = delete;
  ~ShadowBitmap() {
    if (dc_ != nullptr) {
      // A bitmap must not be deleted while it is selected into a DC, so the old one goes back in
      // first.
      SelectObject(dc_, old_bitmap_);
      DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  bool IsValid() const { return dc_ != nullptr && bits_ != nullptr; }
  HDC dc() const { return dc_; }
  uint32_t* bits() const { return bits_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HDC dc_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// The runs of the host's shape, one per host row.
std::vector<Span> HostSpans(HWND hParent, int width, int height) {
  // Each row becomes one run from its first to its last pixel inside the region, so gaps within a
  // row are covered: pixels 3 to 5 and 8 to 9 give [3, 10). The region starts as the full
  // rectangle, which stands for a host that has no region of its own.
  HRGN region = CreateRectRgn(0, 0, width, height);
  GetWindowRgn(hParent, region);
  std::vector<Span> spans(height);
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width && !PtInRegion(region, x, y)) ++x;
    if (x == width) continue;
    spans[y].left = x;
    int last = width - 1;
    while (last > x && !PtInRegion(region, last, y)) --last;
    spans[y].right = last + 1;
  }
  DeleteObject(region);
  return spans;
}

}  // namespace

CShadowUI::~CShadowUI() {
  auto& map = ShadowMap();
  for (auto it = map.begin(); it != map.end();) {
    if (it->second != this) {
      ++it;
      continue;
    }
    HWND host = it->first;
    // The host's procedure is put back only while ParentProc is still the installed one. Writing
    // over a procedure that someone installed later would cut that one out of the chain.
    if (IsWindow(host) &&
        GetWindowLongPtrW(host, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ParentProc)) {
      SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OriParentProc));
    }
    it = map.erase(it);
  }
  // The shadow is owned by the host, so the system may have destroyed it already together with the
  // host.
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

// Returns true only for the call that gets the class registered; false from a later call does not
// mean that the class is absent. After a failure the flag stays false and the next call tries
// again.
bool CShadowUI::Initialize(HINSTANCE hInstance) {
  static bool registered = false;
  if (registered) return false;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kShadowClassName;
  registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return registered;
}

// Only sets the flag that Create and Update test; a shadow window already on screen is neither
// shown nor hidden here.
void CShadowUI::ShowShadow(bool bShow) { m_bIsShowShadow = bShow; }

// Rebuilds m_Status from the host's current style instead of changing single bits. A hidden host
// leaves only SS_ENABLED, and a maximized or minimized one counts as visible but without a shadow.
// The status must be set before Update, which returns early without SS_VISABLE.
void CShadowUI::ApplyHostState(HWND hParent) {
  LONG style = GetWindowLongW(hParent, GWL_STYLE);
  if ((style & WS_VISIBLE) == 0) {
    m_Status = SS_ENABLED;
  } else if ((style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0) {
    m_Status = SS_ENABLED | SS_PARENTVISIBLE;
  } else {
    m_Status = SS_ENABLED | SS_VISABLE | SS_PARENTVISIBLE;
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    Update(hParent);
  }
}

void CShadowUI::DisableShadow(bool bDisable) {
  m_bIsDisableShadow = bDisable;
  if (m_hWnd == nullptr) return;
  if (bDisable) {
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else {
    // ParentProc skips its bookkeeping while the shadow is disabled, so the status may be stale
    // and is taken afresh from the host.
    ApplyHostState(GetParent(m_hWnd));
  }
}

void CShadowUI::UpdateIfShown() {
  // For an owned popup GetParent returns the owner, which is the host. A shadow that is not shown
  // needs no redraw here, because Update reads the current settings whenever it runs.
  if (m_hWnd != nullptr && (m_Status & SS_VISABLE) != 0) Update(GetParent(m_hWnd));
}

// The limits keep the value within a signed char. A negative size makes the shadow smaller than
// the host.
bool CShadowUI::SetSize(int NewSize) {
  if (NewSize > 100 || NewSize < -100) return false;
  m_nSize = static_cast<signed char>(NewSize);
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetSharpness(unsigned int NewSharpness) {
  if (NewSharpness > 100) return false;
  m_nSharpness = static_cast<unsigned char>(NewSharpness);
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetDarkness(unsigned int NewDarkness) {
  if (NewDarkness > 255) return false;
  m_nDarkness = static_cast<unsigned char>(NewDarkness);
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetPosition(int NewXOffset, int NewYOffset) {
  // Both offsets are checked before either is stored, so a refused call changes nothing.
  if (NewXOffset > 100 || NewXOffset < -100 || NewYOffset > 100 || NewYOffset < -100) {
    return false;
  }
  m_nxOffset = static_cast<signed char>(NewXOffset);
  m_nyOffset = static_cast<signed char>(NewYOffset);
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetColor(COLORREF NewColor) {
  m_Color = NewColor;
  UpdateIfShown();
  return true;
}

// Also switches to image mode, in which Update draws the picture and ignores color, sharpness,
// darkness and offsets.
bool CShadowUI::SetImage(LPCTSTR szImage) {
  if (szImage == nullptr) return false;
  m_bIsImageMode = true;
  m_sShadowImage = szImage;
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetShadowCorner(RECT rcCorner) {
  if (rcCorner.left < 0 || rcCorner.top < 0 || rcCorner.right < 0 || rcCorner.bottom < 0) {
    return false;
  }
  m_rcShadowCorner = rcCorner;
  UpdateIfShown();
  return true;
}

bool CShadowUI::SetShadowRect(RECT rcShadowRect) {
  if (rcShadowRect.left < 0 || rcShadowRect.top < 0 || rcShadowRect.right < 0 ||
      rcShadowRect.bottom < 0) {
    return false;
  }
  m_rcShadowRect = rcShadowRect;
  UpdateIfShown();
  return true;
}

// Replays the settings through the target's own setters, so their range checks apply and a target
// that is shown redraws itself.
bool CShadowUI::CopyShadow(CShadowUI* pShadow) {
  if (m_bIsImageMode) {
    pShadow->SetImage(m_sShadowImage.GetData());
    pShadow->SetShadowCorner(m_rcShadowCorner);
    pShadow->SetSize(m_nSize);
  } else {
    pShadow->SetSize(m_nSize);
    pShadow->SetSharpness(m_nSharpness);
    pShadow->SetDarkness(m_nDarkness);
    pShadow->SetColor(m_Color);
    pShadow->SetPosition(m_nxOffset, m_nyOffset);
  }
  pShadow->ShowShadow(m_bIsShowShadow);
  return true;
}

void CShadowUI::Create(CPaintManagerUI* pPaintManager) {
  if (!m_bIsShowShadow || pPaintManager == nullptr) return;
  HWND hParent = pPaintManager->GetPaintWindow();
  // A second attach for the same host keeps the one shadow window and procedure it has.
  if (hParent == nullptr || m_hWnd != nullptr) return;
  m_pManager = pPaintManager;
  Initialize(CPaintManagerUI::GetInstance());
  // The entry must be there before ParentProc is installed, since ParentProc finds the shadow
  // through it and does not forward messages of a host it cannot find.
  ShadowMap()[hParent] = this;

  LONG host_style = GetWindowLongW(hParent, GWL_STYLE);
  // WS_EX_LAYERED is what UpdateLayeredWindow needs, and WS_EX_TRANSPARENT lets mouse input
  // through to the windows below. Passing the host as owner is what makes GetParent return it
  // later.
  m_hWnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClassName, nullptr,
                           WS_POPUPWINDOW | (host_style & WS_DLGFRAME), CW_USEDEFAULT, 0, 0, 0,
                           hParent, nullptr, CPaintManagerUI::GetInstance(), nullptr);
  ApplyHostState(hParent);
  // The procedure returned here is the one ParentProc forwards to and the destructor restores.
  m_OriParentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ParentProc)));
}

// Scales each color byte by the alpha and leaves it in its place, as blending with AC_SRC_ALPHA
// expects: 200 at alpha 128 becomes 100. The top byte stays zero for the caller to add the alpha.
DWORD CShadowUI::PreMultiply(COLORREF cl, unsigned char nAlpha) {
  DWORD red = (cl >> 16) & 0xFF;
  DWORD green = (cl >> 8) & 0xFF;
  DWORD blue = cl & 0xFF;
  return (red * nAlpha / 255) << 16 | (green * nAlpha / 255) << 8 | (blue * nAlpha / 255);
}

// Reposition and Update share this, so a moved and a redrawn shadow land on the same spot. In
// computed mode a host at left 100 with offset 5 and size 10 gives 95; image mode uses the margins
// of m_rcShadowRect in place of the offsets.
POINT CShadowUI::ShadowOrigin(const RECT& rcHost) const {
  if (m_bIsImageMode) {
    return {rcHost.left - m_rcShadowRect.left - m_nSize, rcHost.top - m_rcShadowRect.top - m_nSize};
  }
  return {rcHost.left + m_nxOffset - m_nSize, rcHost.top + m_nyOffset - m_nSize};
}

void CShadowUI::Reposition(HWND hParent) {
  RECT rcHost;
  GetWindowRect(hParent, &rcHost);
  POINT origin = ShadowOrigin(rcHost);
  // Inserting after the host puts the shadow directly beneath it in the window order. The size is
  // kept, so the current picture remains valid.
  SetWindowPos(m_hWnd, hParent, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CShadowUI::Update(HWND hParent) {
  if (!m_bIsShowShadow || (m_Status & SS_VISABLE) == 0 || m_hWnd == nullptr) return;
  RECT rcHost;
  GetWindowRect(hParent, &rcHost);
  long long width = rcHost.right - rcHost.left;
  long long height = rcHost.bottom - rcHost.top;
  if (m_bIsImageMode) {
    if (m_sShadowImage.IsEmpty()) return;
    width += m_rcShadowRect.left + m_rcShadowRect.right + 2LL * m_nSize;
    height += m_rcShadowRect.top + m_rcShadowRect.bottom + 2LL * m_nSize;
  } else {
    if (m_nSize == 0) return;
    width += 2LL * m_nSize;
    height += 2LL * m_nSize;
  }
  // A negative size can use up a small host: 30 pixels wide with size -20 gives -10. Returning
  // here leaves the window with the picture it had.
  if (width <= 0 || height <= 0 || width > kMaxShadowSide || height > kMaxShadowSide) return;

  ShadowBitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  if (!bitmap.IsValid()) return;
  RECT rcPaint = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  if (m_bIsImageMode) {
    if (m_pManager == nullptr) return;
    const ImageEntry* image = m_pManager->GetOrAddImage(m_sShadowImage.GetData());
    if (image == nullptr) return;
    RECT rcSource = {0, 0, image->nX, image->nY};
    CDrawEngine::DrawImage(bitmap.dc(), image->hBitmap, rcPaint, rcPaint, rcSource,
                           m_rcShadowCorner, image->bAlpha, 255, true, false, false);
  } else {
    // Stamping keeps the larger of the old and new pixel, so the bitmap has to start fully
    // transparent.
    std::fill(bitmap.bits(), bitmap.bits() + width * height, 0u);
    MakeShadow(bitmap.bits(), hParent, rcHost);
  }

  POINT origin = ShadowOrigin(rcHost);
  MoveWindow(m_hWnd, origin.x, origin.y, static_cast<int>(width), static_cast<int>(height), FALSE);
  POINT ptSource = {0, 0};
  SIZE size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  // The constant alpha of 255 leaves the alpha of each pixel alone in charge.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(m_hWnd, nullptr, &origin, &size, bitmap.dc(), &ptSource, 0, &blend,
                      ULW_ALPHA);
}

// Works in bitmap coordinates, where the host's shape is shifted by the size s on both axes. The
// shape is eroded if the sharpness k exceeds s, its outline is stamped with a round soft brush,
// the inside is filled solid and the host's own area is cleared. The erosion makes room for the
// brush: with s = 3 and k = 8, a 200-pixel host gives a 206-pixel bitmap and the run [3, 203),
// which five passes shrink to [8, 198), so a brush of radius 8 just reaches both edges.
void CShadowUI::MakeShadow(uint32_t* pShadBits, HWND hParent, const RECT& rcParent) {
  const int host_width = rcParent.right - rcParent.left;
  const int host_height = rcParent.bottom - rcParent.top;
  const int s = m_nSize;
  const int k = m_nSharpness;
  const int width = host_width + 2 * s;
  const int height = host_height + 2 * s;
  if (host_width <= 0 || host_height <= 0 || width <= 0 || height <= 0) return;

  const std::vector<Span> host = HostSpans(hParent, host_width, host_height);
  std::vector<Span> spans(height);
  for (int y = 0; y < host_height; ++y) {
    int row = y + s;
    // With a negative size the first and last host rows fall outside the bitmap and are dropped.
    if (row < 0 || row >= height || host[y].IsEmpty()) continue;
    spans[row] = {host[y].left + s, host[y].right + s};
  }
  auto span_at = [&spans, height](int row) {
    return row < 0 || row >= height ? Span() : spans[row];
  };

  // Erosion shrinks the shape by the sharpness that the size does not cover.
  for (int pass = 0; pass < k - s; ++pass) {
    // Each pass needs its neighbor rows as the previous pass left them, so the result goes into a
    // new vector. Rows outside the bitmap count as empty and so erode the rows next to them.
    std::vector<Span> eroded(height);
    for (int row = 0; row < height; ++row) {
      Span above = span_at(row - 1);
      Span below = span_at(row + 1);
      eroded[row].left = std::max({above.left, spans[row].left, below.left}) + 1;
      eroded[row].right = std::min({above.right, spans[row].right, below.right}) - 1;
    }
    spans.swap(eroded);
  }

  const int radius = std::max(k, s);
  // The brush is solid up to this distance and then fades over k + 1 steps, which also keeps the
  // divisor above zero when k is 0. With s = 10, k = 3 and darkness 200 the radius is 10 and the
  // center 7: distances 7, 8, 9 and 10 give alpha 200, 150, 100 and 50, and anything farther gives
  // 0.
  const int center = s > k ? s - k : 0;
  const int kernel_side = 2 * radius + 1;
  std::vector<uint32_t> kernel(static_cast<size_t>(kernel_side) * kernel_side);
  for (int i = 0; i < kernel_side; ++i) {
    for (int j = 0; j < kernel_side; ++j) {
      double distance = std::sqrt(static_cast<double>(i - radius) * (i - radius) +
                                  static_cast<double>(j - radius) * (j - radius));
      uint32_t alpha = 0;
      if (distance < center) {
        alpha = m_nDarkness;
      } else if (distance <= radius) {
        alpha = static_cast<uint32_t>((1 - (distance - center) / (k + 1)) * m_nDarkness);
      }
      kernel[static_cast<size_t>(i) * kernel_side + j] =
          alpha << 24 | PreMultiply(m_Color, static_cast<unsigned char>(alpha));
    }
  }

  // Rows are counted from the top; the bitmap stores them bottom-up.
  auto row_pixels = [pShadBits, width, height](int row) {
    return pShadBits + static_cast<size_t>(height - 1 - row) * width;
  };
  auto stamp = [&](int x, int t) {
    for (int kr = 0; kr < kernel_side; ++kr) {
      int row = t - radius + kr;
      if (row < 0 || row >= height) continue;
      uint32_t* line = row_pixels(row);
      const uint32_t* kernel_row = kernel.data() + static_cast<size_t>(kr) * kernel_side;
      for (int kc = 0; kc < kernel_side; ++kc) {
        int column = x - radius + kc;
        if (column < 0 || column >= width) continue;
        // The alpha is in the top byte and equal alphas carry equal colors, so comparing whole
        // pixels keeps the more opaque one. Overlapping stamps therefore do not add up, and their
        // order does not matter.
        line[column] = std::max(line[column], kernel_row[kc]);
      }
    }
  };
  for (int t = radius; t < height - radius; ++t) {
    const Span span = spans[t];
    if (span.IsEmpty()) continue;
    const Span above = span_at(t - 1);
    const Span below = span_at(t + 1);
    int x = span.left;
    // Stamps only pixels on the outline. For the run [10, 50) between [14, 46) above and [10, 50)
    // below, this loop takes 10 to 14 and the next one 45 to 49; the rest is left to the fill. An
    // empty neighbor row pushes the limit to the run's end, so the whole row is stamped.
    for (; x < std::min(std::max(above.left, below.left) + 1, span.right); ++x) stamp(x, t);
    for (x = std::max(x, std::min(above.right, below.right) - 1); x < span.right; ++x) stamp(x, t);
  }

  // Fill the inside solid and cut the host's own area out, so that the host shows through.
  const uint32_t solid =
      static_cast<uint32_t>(m_nDarkness) << 24 | PreMultiply(m_Color, m_nDarkness);
  auto fill = [width](uint32_t* line, int from, int to, uint32_t value) {
    // Clipping here lets callers pass runs that reach outside the bitmap, as well as empty ones,
    // for which the loop does not run.
    for (int x = std::max(from, 0); x < std::min(to, width); ++x) line[x] = value;
  };
  // The rows must cover the host's area as well as the shape, because the soft edge stamped over
  // the host has to be cleared too. With s = 10, k = 3, vertical offset 4 and a host 100 high, the
  // bitmap has 120 rows, the host covers rows 6 to 105 and the loop runs from 6 to 109.
  const int first = std::min(radius, std::max(s - m_nyOffset, 0));
  const int last =
      std::min(height, std::max(height - radius, std::min(host_height + s - m_nyOffset, height)));
  for (int t = std::max(first, 0); t < last; ++t) {
    uint32_t* line = row_pixels(t);
    const Span span = spans[t];
    const int host_row = t - s + m_nyOffset;
    if (host_row < 0 || host_row >= host_height) {
      fill(line, span.left, span.right, solid);
      continue;
    }
    // The window is displaced by the offset, so the host lies the opposite way inside the bitmap:
    // with size 10 and offset 5 its column 0 is at column 5. An empty host row gives an empty
    // hole, and the whole run stays solid.
    const int hole_left = host[host_row].left + s - m_nxOffset;
    const int hole_right = host[host_row].right + s - m_nxOffset;
    fill(line, span.left, std::min(hole_left, span.right), solid);
    fill(line, hole_left, hole_right, 0);
    fill(line, std::max(hole_right, span.left), span.right, solid);
  }
}

// Adjusts the shadow before the host sees the message, then passes the message on unchanged with
// its result.
LRESULT CALLBACK CShadowUI::ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto& map = ShadowMap();
  auto found = map.find(hwnd);
  if (found == map.end()) return 0;
  CShadowUI* shadow = found->second;
  // Read first: the host's own procedure may free the shadow on the final message.
  WNDPROC previous = shadow->m_OriParentProc;
  if (shadow->m_bIsDisableShadow) return CallWindowProcW(previous, hwnd, uMsg, wParam, lParam);

  switch (uMsg) {
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // A host that is disabled, for example behind a modal dialog, leaves the window order alone.
      if (IsWindowEnabled(hwnd)) {
        SetWindowPos(shadow->m_hWnd, hwnd, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      shadow->Reposition(hwnd);
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      // Showing a host may bring both this message and WM_SHOWWINDOW. Whichever comes first sets
      // SS_PARENTVISIBLE, and the other then skips the work.
      if ((pos->flags & SWP_SHOWWINDOW) != 0 && (shadow->m_Status & SS_ENABLED) != 0 &&
          (shadow->m_Status & SS_PARENTVISIBLE) == 0) {
        shadow->m_bUpdate = true;
        ::ShowWindow(shadow->m_hWnd, SW_SHOWNOACTIVATE);
        shadow->m_Status |= SS_VISABLE | SS_PARENTVISIBLE;
      } else if ((pos->flags & SWP_HIDEWINDOW) != 0 && (shadow->m_Status & SS_ENABLED) != 0) {
        ::ShowWindow(shadow->m_hWnd, SW_HIDE);
        shadow->m_Status &= ~(SS_VISABLE | SS_PARENTVISIBLE);
      }
      break;
    }
    case WM_MOVE:
      if ((shadow->m_Status & SS_VISABLE) != 0) shadow->Reposition(hwnd);
      break;
    case WM_SIZE:
      if ((shadow->m_Status & SS_ENABLED) != 0) {
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
          ::ShowWindow(shadow->m_hWnd, SW_HIDE);
          // SS_PARENTVISIBLE stays set, so the WM_SIZE of a later restore brings the shadow back.
          shadow->m_Status &= ~SS_VISABLE;
        } else if ((shadow->m_Status & SS_PARENTVISIBLE) != 0) {
          // Growing waits for the host's next paint, so that the shadow never runs ahead of it.
          if (LOWORD(lParam) > LOWORD(shadow->m_WndSize) ||
              HIWORD(lParam) > HIWORD(shadow->m_WndSize)) {
            shadow->m_bUpdate = true;
          } else {
            shadow->Update(hwnd);
          }
          if ((shadow->m_Status & SS_VISABLE) == 0) {
            ::ShowWindow(shadow->m_hWnd, SW_SHOWNOACTIVATE);
            shadow->m_Status |= SS_VISABLE;
          }
        }
        // Kept packed, with the width in the low word and the height in the high word, for the
        // next growth test. Growth in one direction is enough: 300x200 to 280x220 waits for the
        // paint.
        shadow->m_WndSize = lParam;
      }
      break;
    case WM_PAINT:
      if (shadow->m_bUpdate) {
        shadow->Update(hwnd);
        // Cleared even if Update returned early, so one request leads to one attempt.
        shadow->m_bUpdate = false;
      }
      break;
    case WM_EXITSIZEMOVE:
      if ((shadow->m_Status & SS_VISABLE) != 0) shadow->Update(hwnd);
      break;
    case WM_SHOWWINDOW:
      if ((shadow->m_Status & SS_ENABLED) != 0) {
        if (wParam == 0) {
          ::ShowWindow(shadow->m_hWnd, SW_HIDE);
          shadow->m_Status &= ~(SS_VISABLE | SS_PARENTVISIBLE);
        } else if ((shadow->m_Status & SS_PARENTVISIBLE) == 0) {
          shadow->m_bUpdate = true;
          ::ShowWindow(shadow->m_hWnd, SW_SHOWNOACTIVATE);
          shadow->m_Status |= SS_VISABLE | SS_PARENTVISIBLE;
        }
      }
      break;
    case WM_DESTROY:
      DestroyWindow(shadow->m_hWnd);
      // Null tells the destructor and Update that the window is gone.
      shadow->m_hWnd = nullptr;
      break;
    case WM_NCDESTROY:
      // The entry goes before the message is forwarded: if the host frees the shadow there, the
      // destructor finds no entry and leaves the host's procedure alone.
      map.erase(found);
      break;
    default:
      break;
  }
  return CallWindowProcW(previous, hwnd, uMsg, wParam, lParam);
}

}  // namespace uifw
