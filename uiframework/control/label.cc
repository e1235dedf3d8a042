// CLabelUI: a control that shows one or several lines of plain or HTML-like text.
#include "uiframework/control/label.h"

#include <cwchar>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Shows a label's text and works out how much room it needs. Attributes and setters fill in the
// text style, font, padding, colours and flags; layout then asks for a size through EstimateSize,
// and painting draws with the same style bits and font. The last estimate is kept with the
// available size it was made for. m_bNeedEstimateSize marks it as out of date, so code that
// changes what is measured has to set that flag.
bool Contains(LPCTSTR value, LPCTSTR word) { return std::wcsstr(value, word) != nullptr; }

// The words are searched as case-sensitive substrings and tested in turn, so with several of them
// the last test wins: "top bottom" ends as bottom. Each match forces a single line, because
// DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE. A value with none of
// the words leaves the style alone.
void ApplyVAlign(UINT& style, LPCTSTR value) {
  if (Contains(value, L"top")) {
    style &= ~(DT_VCENTER | DT_BOTTOM | DT_WORDBREAK);
    style |= DT_SINGLELINE;
  }
  if (Contains(value, L"vcenter")) {
    style &= ~(DT_BOTTOM | DT_WORDBREAK);
    style |= DT_VCENTER | DT_SINGLELINE;
  }
  if (Contains(value, L"bottom")) {
    style &= ~(DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE);
    style |= DT_BOTTOM | DT_SINGLELINE;
  }
}

}  // namespace

CLabelUI::CLabelUI() = default;

CLabelUI::~CLabelUI() = default;

CControlUI* CLabelUI::CreateControl() { return new CLabelUI(); }

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Label") == 0) return this;
  return CControlUI::GetInterface(name);
}

UINT CLabelUI::GetControlFlags() const { return IsEnabled() ? ControlFlagSetCursor : 0; }

void CLabelUI::SetText(LPCTSTR text) {
  // A new text needs a new measurement, whatever the available size.
  m_bNeedEstimateSize = true;
  CControlUI::SetText(text);
  // Without an auto-calc flag the estimate comes from the fixed size, font and padding, so a new
  // text cannot change the parent's layout.
  if (m_bAutoCalcWidth || m_bAutoCalcHeight) NeedParentUpdate();
}

void CLabelUI::SetTextColor(DWORD dwTextColor) {
  m_dwTextColor = dwTextColor;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
  m_dwDisabledTextColor = dwTextColor;
  Invalidate();
}

void CLabelUI::SetFont(int index) {
  m_iFont = index;
  m_bNeedEstimateSize = true;
  Invalidate();
}

RECT CLabelUI::GetTextPadding() const { return ScaledRect(m_rcTextPadding); }

void CLabelUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  m_bNeedEstimateSize = true;
  Invalidate();
}

void CLabelUI::SetShowHtml(bool bShowHtml) {
  if (m_bShowHtml == bShowHtml) return;
  m_bShowHtml = bShowHtml;
  m_bNeedEstimateSize = true;
  Invalidate();
}

bool CLabelUI::IsAutoCalcWidth() const { return m_bAutoCalcWidth; }

void CLabelUI::SetAutoCalcWidth(bool bAutoCalcWidth) { m_bAutoCalcWidth = bAutoCalcWidth; }

bool CLabelUI::IsAutoCalcHeight() const { return m_bAutoCalcHeight; }

void CLabelUI::SetAutoCalcHeight(bool bAutoCalcHeight) { m_bAutoCalcHeight = bAutoCalcHeight; }

// Focus changes are consumed here and do not reach the base class; other events are passed on.
void CLabelUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  CControlUI::DoEvent(event);
}

// A null name is ignored and a null value becomes an empty string, so the parsers below get a
// valid pointer. Names match without regard to case, and unknown ones go to the base class.
void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"align")) {
    ApplyHorizontalAlign(m_uTextStyle, pstrValue);
  } else if (is(L"valign")) {
    ApplyVAlign(m_uTextStyle, pstrValue);
  } else if (is(L"endellipsis")) {
    SetStyleBits(m_uTextStyle, DT_END_ELLIPSIS, ParseBoolValue(pstrValue));
  } else if (is(L"wordbreak")) {
    ApplyWordBreak(m_uTextStyle, ParseBoolValue(pstrValue));
  } else if (is(L"noprefix")) {
    SetStyleBits(m_uTextStyle, DT_NOPREFIX, ParseBoolValue(pstrValue));
  } else if (is(L"font")) {
    SetFont(ParseIntValue(pstrValue));
  } else if (is(L"textcolor")) {
    SetTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"disabledtextcolor")) {
    SetDisabledTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"textpadding")) {
    SetTextPadding(ParseRectValue(pstrValue));
  } else if (is(L"showhtml")) {
    SetShowHtml(ParseBoolValue(pstrValue));
  } else if (is(L"autocalcwidth")) {
    SetAutoCalcWidth(ParseBoolValue(pstrValue));
  } else if (is(L"autocalcheight")) {
    SetAutoCalcHeight(ParseBoolValue(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable) { return EstimateSizeWithFont(szAvailable, m_iFont); }

// A size fixed in both directions skips the cache altogether. The cache is keyed by the available
// size and not by `font`, so a caller that switches fonts must set m_bNeedEstimateSize first.
SIZE CLabelUI::EstimateSizeWithFont(SIZE szAvailable, int font) {
  if (m_cxyFixed.cx > 0 && m_cxyFixed.cy > 0) return GetFixedSize();
  if (szAvailable.cx != m_szAvailableLast.cx || szAvailable.cy != m_szAvailableLast.cy) {
    m_bNeedEstimateSize = true;
  }
  if (!m_bNeedEstimateSize) return m_cxyFixedLast;

  const CUIString text = GetText();
  m_szAvailableLast = szAvailable;
  m_bNeedEstimateSize = false;
  // A side that is 0 here is unset and may be filled in below; a fixed side is kept.
  m_cxyFixedLast = GetFixedSize();
  // Text is measured in the window's fonts; a label outside a window keeps its fixed size.
  if (m_pManager == nullptr) return m_cxyFixedLast;

  const RECT padding = GetTextPadding();
  // DT_CALCRECT asks for the text's rectangle instead of drawing. The alignment bits are dropped
  // because they move the text without changing its size.
  const UINT measure_style = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT;
  auto measure = [&](RECT& rc) {
    if (m_bShowHtml) {
      int links = 0;
      CDrawEngine::DrawHtmlText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(), 0,
                                nullptr, nullptr, links, font, measure_style);
    } else {
      CDrawEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(), 0, font,
                            measure_style);
    }
  };
  if ((m_uTextStyle & DT_SINGLELINE) != 0) {
    if (m_cxyFixedLast.cy == 0) {
      // With a font height of 16 and scaled paddings of 2 and 2, the line is 16 + 2 + 2 + 8 = 28
      // high. The sum is made in long long so that a huge padding saturates instead of
      // overflowing.
      m_cxyFixedLast.cy =
          SaturatedInt(static_cast<long long>(padding.top) +
                       m_pManager->GetFontInfo(font)->tm.tmHeight + padding.bottom + 8);
    }
    if (m_cxyFixedLast.cx == 0 && m_bAutoCalcWidth) {
      // The wide rectangle leaves a single line room to show its full width. At a scale of 1, a
      // text 60 wide with paddings of 5 and 5 gives 70.
      RECT rc = {0, 0, 9999, m_cxyFixedLast.cy};
      measure(rc);
      // The padding sum is scaled as one value.
      m_cxyFixedLast.cx =
          SaturatedInt(static_cast<long long>(Scaled(SaturatedInt(
                           static_cast<long long>(m_rcTextPadding.left) + m_rcTextPadding.right))) +
                       rc.right - rc.left);
    }
  } else if (m_cxyFixedLast.cy == 0 && m_bAutoCalcHeight) {
    // The text wraps inside the fixed width less the padding: a width of 200 with 10 on both sides
    // measures from 10 to 190. A measured height of 48 with 4 above and below then gives 56.
    RECT rc = SaturatedRect(padding.left, 0,
                            static_cast<long long>(m_cxyFixedLast.cx) - padding.right, 9999);
    measure(rc);
    m_cxyFixedLast.cy =
        SaturatedInt(static_cast<long long>(rc.bottom) - rc.top + padding.top + padding.bottom);
  }
  return m_cxyFixedLast;
}

void CLabelUI::TakeDefaultTextColors() {
  if (m_pManager == nullptr) return;
  // 0 counts as unset, so a colour explicitly set to 0 is replaced too.
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
}

void CLabelUI::DrawLabelText(HDC hDC, const CUIString& text, DWORD color, int font) {
  RECT rc = DeflatedRect(m_rcItem, GetTextPadding());
  if (m_bShowHtml) {
    int links = 0;
    CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), color, nullptr, nullptr, links,
                              font, m_uTextStyle);
  } else {
    CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, font, m_uTextStyle);
  }
}

// The defaults must be taken before a colour is picked, or an unset colour would be drawn as 0.
void CLabelUI::PaintText(HDC hDC) {
  TakeDefaultTextColors();
  const CUIString text = GetText();
  if (text.IsEmpty()) return;
  DrawLabelText(hDC, text, IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_iFont);
}

}  // namespace uifw
