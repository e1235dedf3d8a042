// GDI calls on device contexts: creation, saved states, attributes, origins, regions and clipping.
#include "gdi/device_context.h"
#include "gdi/region.h"
#include "user/screen.h"
#include "win/gdi.h"

using win_gdi::DeviceContext;
using win_gdi::ObjectTable;
using win_gdi::Region;

namespace {

// Turns GDI handles into device contexts or regions, checks the arguments and passes the work to
// those objects. Most attribute calls go through WithDc, which looks up the context and returns
// the caller's failure value when there is none. Region calls find their objects in the shared
// object table, and clipping calls join the two by handing a region to a context.
template <typename Result, typename Call>
Result WithDc(HDC dc, Result failure, Call call) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  return context ? call(*context) : failure;
}

// Stores an origin through `set`, reporting the one it replaces.
BOOL SetOrigin(HDC dc, POINT origin, LPPOINT previous, POINT (DeviceContext::*set)(POINT)) {
  return WithDc(dc, FALSE, [&](DeviceContext& context) -> BOOL {
    // The setter stores the new origin and returns the old one in a single step, so the change is
    // made even when the caller passes no place for the old value.
    const POINT old = (context.*set)(origin);
    if (previous) *previous = old;
    return TRUE;
  });
}

BOOL GetOrigin(HDC dc, LPPOINT origin, POINT (DeviceContext::*get)() const) {
  return WithDc(dc, FALSE, [&](DeviceContext& context) -> BOOL {
    // Unlike SetOrigin, where the output is optional, a null output here is a failure.
    if (!origin) return FALSE;
    *origin = (context.*get)();
    return TRUE;
  });
}

}  // namespace

// The reference DC is ignored, so null and any other handle give the same kind of memory DC.
HDC WINAPI CreateCompatibleDC(HDC) { return DeviceContext::CreateMemory(); }

BOOL WINAPI DeleteDC(HDC dc) { return DeviceContext::Destroy(dc) ? TRUE : FALSE; }

int WINAPI SaveDC(HDC dc) {
  return WithDc(dc, 0, [](DeviceContext& context) { return context.Save(); });
}

BOOL WINAPI RestoreDC(HDC dc, int saved) {
  return WithDc(dc, FALSE, [saved](DeviceContext& context) -> BOOL {
    return context.Restore(saved) ? TRUE : FALSE;
  });
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
  // The mask drops the top byte before the colour is stored: 0x02FF8040 becomes 0x00FF8040.
  // CLR_INVALID has all bits set, so it differs from every masked colour.
  return WithDc(dc, static_cast<COLORREF>(CLR_INVALID),
                [color](DeviceContext& context) { return context.SetTextColor(color & 0xFFFFFF); });
}

COLORREF WINAPI GetTextColor(HDC dc) {
  return WithDc(dc, static_cast<COLORREF>(CLR_INVALID),
                [](DeviceContext& context) { return context.text_color(); });
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  return WithDc(dc, static_cast<COLORREF>(CLR_INVALID),
                [color](DeviceContext& context) { return context.SetBkColor(color & 0xFFFFFF); });
}

int WINAPI SetBkMode(HDC dc, int mode) {
  // An unknown mode is refused before the lookup, so the context keeps its current mode; 0 reports
  // this failure as well as a bad DC.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDc(dc, 0, [mode](DeviceContext& context) { return context.SetBkMode(mode); });
}

int WINAPI SetStretchBltMode(HDC dc, int mode) {
  // The modes are consecutive numbers, so a range check covers them. HALFTONE is the one that
  // makes a resizing StretchBlt average source pixels.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return WithDc(dc, 0, [mode](DeviceContext& context) { return context.SetStretchMode(mode); });
}

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, POINT{x, y}, previous, &DeviceContext::SetViewportOrigin);
}

BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin) {
  return GetOrigin(dc, origin, &DeviceContext::viewport_origin);
}

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, POINT{x, y}, previous, &DeviceContext::SetWindowOrigin);
}

BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin) {
  return GetOrigin(dc, origin, &DeviceContext::window_origin);
}

BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, POINT{x, y}, previous, &DeviceContext::SetBrushOrigin);
}

DWORD WINAPI GetLayout(HDC dc) {
  // Layouts are never right-to-left here.
  return WithDc(dc, static_cast<DWORD>(GDI_ERROR), [](DeviceContext&) { return DWORD{0}; });
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
  if (!DeviceContext::FromHandle(dc)) return 0;
  // The answers describe the primary screen for every valid DC, memory DCs included, whatever
  // bitmap is selected.
  const win_stand_in::Screen screen = win_stand_in::PrimaryScreen();
  const int dpi = static_cast<int>(screen.dpi);
  switch (index) {
    case HORZRES:
      return screen.width;
    case VERTRES:
      return screen.height;
    case HORZSIZE:
      // Millimetres are pixels times 25.4 over dpi, kept in integers by scaling both sides by ten.
      // For 1920 pixels at 96 dpi, 487680 / 960 gives 508. Dividing first would lose the fraction.
      return screen.width * 254 / (dpi * 10);
    case VERTSIZE:
      return screen.height * 254 / (dpi * 10);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    default:
      return 0;
  }
}

BOOL WINAPI GdiFlush() { return TRUE; }

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  return static_cast<HRGN>(
      ObjectTable::Get().Add(std::make_shared<Region>(RECT{left, top, right, bottom})));
}

// A null rectangle yields a null handle instead of a region.
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width,
                               int ellipse_height) {
  return static_cast<HRGN>(ObjectTable::Get().Add(std::make_shared<Region>(
      Region::RoundRect(RECT{left, top, right, bottom}, ellipse_width, ellipse_height))));
}

int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  auto target = ObjectTable::Get().Find<Region>(destination);
  auto first = ObjectTable::Get().Find<Region>(source1);
  auto second = ObjectTable::Get().Find<Region>(source2);
  // RGN_COPY uses only the first source, so the second handle may be null or stale in that mode
  // alone.
  if (!target || !first || (mode != RGN_COPY && !second)) return ERROR;
  // Work on a copy: the destination may also be a source.
  Region result = *first;
  // For RGN_COPY the first region stands in for the second, which may not exist. A failed
  // combination returns here with the destination unchanged.
  if (!result.Combine(mode == RGN_COPY ? *first : *second, mode)) return ERROR;
  *target = result;
  return target->Complexity();
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y) {
  auto found = ObjectTable::Get().Find<Region>(region);
  // A handle that finds no region gives the same FALSE as a point outside it.
  return found && found->Contains(x, y) ? TRUE : FALSE;
}

int WINAPI GetRgnBox(HRGN region, LPRECT rect) {
  auto found = ObjectTable::Get().Find<Region>(region);
  if (!found || !rect) return ERROR;
  *rect = found->Bounds();
  return found->Complexity();
}

int WINAPI ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context) return ERROR;
  auto found = ObjectTable::Get().Find<Region>(region);
  // A null handle and a stale one both find nothing. Only the stale one is an error; null goes on
  // to SelectClip as a null pointer, with the mode deciding what it means.
  if (region && !found) return ERROR;
  return context->SelectClip(found.get(), mode);
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int WINAPI SetMetaRgn(HDC dc) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  return context ? context->SetMeta() : ERROR;
}

int WINAPI GetClipBox(HDC dc, LPRECT rect) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  // Nothing is written to the rectangle when the DC is unknown.
  if (!context || !rect) return ERROR;
  return context->ClipBox(rect);
}
