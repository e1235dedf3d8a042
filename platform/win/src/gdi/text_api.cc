// GDI text calls: metrics, extents, character widths, TextOutW and DrawTextW.
#include <cstdint>
#include <string_view>

#include "gdi/device_context.h"
#include "gdi/text_box.h"
#include "gdi/text_cache.h"
#include "win/gdi.h"

using win_gdi::DeviceContext;
using win_gdi::Saturate;
using win_gdi::TextBox;
using win_gdi::TextCache;

namespace {

// The text of a call: `count` characters, or up to the terminator when `count` is -1.
bool TextOf(LPCWSTR text, int count, std::wstring_view* out) {
  // The view stops before the terminator, so a null text has no length to find and fails.
  if (count == -1) {
    if (!text) return false;
    *out = std::wstring_view(text);
    return true;
  }
  // Other negative counts fail. A null text passes only with a count of 0, which gives an empty
  // view.
  if (count < 0 || (count > 0 && !text)) return false;
  *out = std::wstring_view(text ? text : L"", static_cast<size_t>(count));
  return true;
}

}  // namespace

BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context || !metrics) return FALSE;
  *metrics = context->font().metrics();
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  std::wstring_view view;
  // TextOf accepts -1 for DrawTextW, so the calls that need an explicit length turn it away
  // themselves.
  if (!context || !size || count == -1 || !TextOf(text, count, &view)) return FALSE;
  // The shaped line stays in this thread's cache, where TextOutW finds it again for the same font
  // and text.
  size->cx = TextCache::ForThread().Line(context->font(), view)->width();
  size->cy = context->font().metrics().tmHeight;
  return TRUE;
}

BOOL WINAPI GetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context || !widths || last < first) return FALSE;
  TextCache& cache = TextCache::ForThread();
  for (UINT c = first; c <= last; ++c) {
    const wchar_t character = static_cast<wchar_t>(c);
    const win_gdi::InkBox ink =
        cache.Line(context->font(), std::wstring_view(&character, 1))->ink();
    // The three widths add up to the advance: with an advance of 10, ink starting at 1 and 7 wide,
    // A is 1, B is 7 and C is 2. Ink that passes the advance makes C negative.
    ABC& abc = widths[c - first];
    abc.abcA = ink.left;
    abc.abcB = static_cast<UINT>(ink.width);
    abc.abcC = ink.advance - ink.left - ink.width;
    if (c == last) break;  // `last` may be the largest UINT
  }
  return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  std::wstring_view view;
  if (!context || count == -1 || !TextOf(text, count, &view)) return FALSE;
  const auto line = TextCache::ForThread().Line(context->font(), view);
  const TEXTMETRICW& metrics = context->font().metrics();
  // The background goes first, since filling it later would cover the glyphs. Edges are summed in
  // 64 bits because x or y near INT_MAX would overflow an int.
  if (context->bk_mode() == OPAQUE) {
    context->FillOpaque(
        RECT{x, y, Saturate(int64_t{x} + line->width()), Saturate(int64_t{y} + metrics.tmHeight)},
        context->bk_color());
  }
  // Here y is the top of the cell while the line is drawn from its baseline: y 20 with an ascent
  // of 12 draws at 32. Without a cairo context nothing is drawn, yet the call still succeeds.
  if (auto cr = context->CreateCairo()) {
    line->Draw(cr.get(), x, Saturate(int64_t{y} + metrics.tmAscent), context->text_color());
  }
  return TRUE;
}

int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  std::wstring_view view;
  if (!context || !rect || !TextOf(text, count, &view)) return 0;
  // The constructor does the whole layout and keeps its own copy of the rectangle, so writing the
  // measured one back leaves Result unaffected.
  TextBox box(*context, view, *rect, format);
  if (format & DT_CALCRECT) {
    *rect = box.MeasuredRect();
  } else {
    box.Draw();
  }
  return box.Result();
}
