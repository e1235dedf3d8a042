// CProgressUI: a label whose fore colour and fore image cover the share of it that its value
// represents.
#include "uiframework/control/progress.h"

#include <algorithm>
#include <climits>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// `part` of `span` (0 <= part <= span) as a share of `extent`; the product may need more than 64
// bits when the bar and the range both span the whole int range.
long long ShareOf(long long extent, long long part, long long span) {
  return static_cast<long long>(static_cast<__int128>(extent) * part / span);
}

// The same share in float, as the fore image has always been cut, kept between 0 and `extent`:
// float rounding may step past either, and past the int range.
LONG FloatShareOf(long long extent, long long part, float span) {
  const float share = static_cast<float>(part) * static_cast<float>(extent) / span;
  const float lowest = static_cast<float>(std::min(0LL, extent));
  const float highest = static_cast<float>(std::max(0LL, extent));
  return SaturatedInt(static_cast<long long>(std::clamp(share, lowest, highest)));
}

}  // namespace

CProgressUI::CProgressUI() {
  m_uTextStyle = DT_SINGLELINE | DT_CENTER;
  SetFixedHeight(12);
}

CProgressUI::~CProgressUI() = default;

CControlUI* CProgressUI::CreateControl() { return new (std::nothrow) CProgressUI(); }

LPCTSTR CProgressUI::GetClass() const { return L"ProgressUI"; }

LPVOID CProgressUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Progress") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
  if (m_bHorizontal == horizontal) return;
  m_bHorizontal = horizontal;
  Invalidate();
}

void CProgressUI::SetStretchForeImage(bool stretch) {
  if (m_bStretchForeImage == stretch) return;
  m_bStretchForeImage = stretch;
  Invalidate();
}

void CProgressUI::SetMinValue(int value) {
  m_nMin = value;
  Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
  m_nMax = value;
  Invalidate();
}

void CProgressUI::SetValue(int value) {
  if (value == m_nValue || value < m_nMin || value > m_nMax) return;
  m_nValue = value;
  Invalidate();
  UpdateText();
}

void CProgressUI::SetShowText(bool show) {
  if (m_bShowText == show) return;
  m_bShowText = show;
  UpdateText();
}

void CProgressUI::UpdateText() {
  // An empty range has no share to show.
  if (!m_bShowText || m_nMax <= m_nMin) return;
  const float percent = static_cast<float>(static_cast<long long>(m_nValue) - m_nMin) * 100.0f /
                        static_cast<float>(static_cast<long long>(m_nMax) - m_nMin);
  CUIString text;
  text.FormatShort(L"%.0f%%", percent);
  SetText(text.GetData());
}

void CProgressUI::NormalizeRange() {
  if (m_nMax <= m_nMin) {
    // The largest minimum steps down one, so that the maximum above it exists.
    if (m_nMin == INT_MAX) --m_nMin;
    m_nMax = m_nMin + 1;
  }
  if (m_nValue > m_nMax) m_nValue = m_nMax;
  if (m_nValue < m_nMin) m_nValue = m_nMin;
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"hor")) {
    SetHorizontal(ParseBoolValue(pstrValue));
  } else if (is(L"min")) {
    SetMinValue(ParseIntValue(pstrValue));
  } else if (is(L"max")) {
    SetMaxValue(ParseIntValue(pstrValue));
  } else if (is(L"value")) {
    SetValue(ParseIntValue(pstrValue));
  } else if (is(L"isstretchfore")) {
    SetStretchForeImage(ParseBoolValue(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

void CProgressUI::PaintForeColor(HDC hDC) {
  if (m_dwForeColor == 0) return;
  NormalizeRange();
  // 64-bit products: a huge range times the bar's size must not overflow.
  const long long span = static_cast<long long>(m_nMax) - m_nMin;
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  const long long height = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top;
  RECT rc = m_rcItem;
  if (m_bHorizontal) {
    rc.right =
        SaturatedInt(rc.left + ShareOf(width, static_cast<long long>(m_nValue) - m_nMin, span));
  } else {
    rc.top =
        SaturatedInt(rc.top + ShareOf(height, static_cast<long long>(m_nMax) - m_nValue, span));
  }
  CDrawEngine::DrawColor(hDC, rc, GetAdjustColor(m_dwForeColor));
}

void CProgressUI::PaintForeImage(HDC hDC) {
  NormalizeRange();
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  const long long height = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top;
  const float span = static_cast<float>(static_cast<long long>(m_nMax) - m_nMin);
  RECT part = SaturatedRect(0, 0, width, height);
  if (m_bHorizontal) {
    part.right = FloatShareOf(width, static_cast<long long>(m_nValue) - m_nMin, span);
  } else {
    part.top = FloatShareOf(height, static_cast<long long>(m_nMax) - m_nValue, span);
  }
  if (m_sForeImage.IsEmpty()) return;

  CDpiScaler* scaler = m_pManager != nullptr ? m_pManager->GetDpiScaler() : nullptr;
  auto back = [scaler](long long n) {
    const int value = SaturatedInt(n);
    return scaler != nullptr ? scaler->ScaleBack(value) : value;
  };
  const int left = back(part.left);
  const int top = back(part.top);
  const int right = SaturatedInt(static_cast<long long>(left) +
                                 back(static_cast<long long>(part.right) - part.left));
  const int bottom = SaturatedInt(static_cast<long long>(top) +
                                  back(static_cast<long long>(part.bottom) - part.top));
  if (m_bStretchForeImage) {
    m_sForeImageModify.FormatShort(L"dest='%d,%d,%d,%d'", left, top, right, bottom);
  } else {
    m_sForeImageModify.FormatShort(L"dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", left, top, right,
                                   bottom, left, top, right, bottom);
  }
  DrawImage(hDC, m_sForeImage.GetData(), m_sForeImageModify.GetData());
}

}  // namespace uifw
