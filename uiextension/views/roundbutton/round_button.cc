// CRoundButtonUI: attributes, the shadow-grown paint position and the state colour lists.
#include "uiextension/views/roundbutton/round_button.h"

#include <wchar.h>

#include <algorithm>

#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_shadow.h"
#include "uiextension/views/skiacontrol/skia_text.h"
#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uiext {
namespace {

using Setter = void (*)(CRoundButtonUI& button, LPCTSTR value);

// One row of the attribute table: how the name is compared, what is done with the value, and
// whether CButtonUI gets to see it afterwards.
struct AttributeKey {
  const wchar_t* name;
  bool case_sensitive;
  // The value does not go on to the button's own attribute parsing.
  bool ends;
  Setter set;
};

DWORD Color(LPCTSTR value) { return uifw::CDrawEngine::ParseColor(value); }

// The number starts at 0, so the setter gets 0 when the text yields no number.
float Float(LPCTSTR value) {
  double number = 0.0;
  uifw::ParseDoubleList(value, &number, 1);
  return static_cast<float>(number);
}

void FloatPair(LPCTSTR value, float* x, float* y) {
  double numbers[2] = {0.0, 0.0};
  uifw::ParseDoubleList(value, numbers, 2);
  *x = static_cast<float>(numbers[0]);
  *y = static_cast<float>(numbers[1]);
}

// Case matters here: "True" or "1" counts as false.
bool IsExactlyTrue(LPCTSTR value) { return wcscmp(value, L"true") == 0; }

using B = CRoundButtonUI;

// Tested in this order; the first key that matches handles the value.
const AttributeKey kAttributeKeys[] = {
    {L"roundrect", true, true,
     [](B& b, LPCTSTR v) {
       // The radii start at 0, so a corner the text gives no number for stays square. Setting the
       // attribute at all creates the rectangle, which from then on takes precedence over
       // "roundcorner".
       int radii[4] = {0, 0, 0, 0};
       uifw::ParseIntList(v, radii, 4);
       b.SetRoundRect(RECT{radii[0], radii[1], radii[2], radii[3]});
     }},
    {L"roundcorner", true, false,
     [](B& b, LPCTSTR v) { b.SetRoundCorner(uifw::ParseIntValue(v)); }},
    {L"shadowbkcolor", true, false,
     [](B& b, LPCTSTR v) { b.SetShadowColor(B::kNormal, Color(v)); }},
    {L"shadowpushedbkcolor", true, false,
     [](B& b, LPCTSTR v) { b.SetShadowColor(B::kPushed, Color(v)); }},
    {L"shadowhotbkcolor", true, false,
     [](B& b, LPCTSTR v) { b.SetShadowColor(B::kHot, Color(v)); }},
    {L"shadowdisabledbkcolor", true, false,
     [](B& b, LPCTSTR v) { b.SetShadowColor(B::kDisabled, Color(v)); }},
    {L"shadowblursize", true, false,
     [](B& b, LPCTSTR v) { b.SetShadowBlurSize(uifw::ParseIntValue(v)); }},
    {L"hotbordercolor", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBorderColor(B::kHot, Color(v)); }},
    {L"pushedbordercolor", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBorderColor(B::kPushed, Color(v)); }},
    {L"disabledbordercolor", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBorderColor(B::kDisabled, Color(v)); }},
    {L"hotbkcolor2", true, false, [](B& b, LPCTSTR v) { b.SetStateBkColor2(B::kHot, Color(v)); }},
    {L"pushedbkcolor2", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBkColor2(B::kPushed, Color(v)); }},
    {L"disabledbkcolor2", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBkColor2(B::kDisabled, Color(v)); }},
    {L"hotbkcolor3", true, false, [](B& b, LPCTSTR v) { b.SetStateBkColor3(B::kHot, Color(v)); }},
    {L"pushedbkcolor3", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBkColor3(B::kPushed, Color(v)); }},
    {L"disabledbkcolor3", true, false,
     [](B& b, LPCTSTR v) { b.SetStateBkColor3(B::kDisabled, Color(v)); }},
    {L"bkgradientcolors", false, false,
     [](B& b, LPCTSTR v) { b.SetBkGradientColors(B::kNormal, ParseColorList(v)); }},
    {L"hotbkgradientcolors", false, false,
     [](B& b, LPCTSTR v) { b.SetBkGradientColors(B::kHot, ParseColorList(v)); }},
    {L"pushedbkgradientcolors", false, false,
     [](B& b, LPCTSTR v) { b.SetBkGradientColors(B::kPushed, ParseColorList(v)); }},
    {L"disabledbkgradientcolors", false, false,
     [](B& b, LPCTSTR v) { b.SetBkGradientColors(B::kDisabled, ParseColorList(v)); }},
    {L"gradientbordercolor", false, false,
     [](B& b, LPCTSTR v) { b.SetBorderGradientColors(B::kNormal, ParseColorList(v)); }},
    {L"gradienthotbordercolor", false, false,
     [](B& b, LPCTSTR v) { b.SetBorderGradientColors(B::kHot, ParseColorList(v)); }},
    {L"gradientdisabledbordercolor", false, false,
     [](B& b, LPCTSTR v) { b.SetBorderGradientColors(B::kDisabled, ParseColorList(v)); }},
    {L"gradientpushedbordercolor", false, false,
     [](B& b, LPCTSTR v) { b.SetBorderGradientColors(B::kPushed, ParseColorList(v)); }},
    {L"shadowoffset", true, false,
     [](B& b, LPCTSTR v) {
       // The two numbers are the horizontal and then the vertical shift; both start at 0, which
       // means a shadow without an offset.
       int offset[2] = {0, 0};
       uifw::ParseIntList(v, offset, 2);
       b.SetShadowOffset(SIZE{offset[0], offset[1]});
     }},
    {L"bordersize", true, false, [](B& b, LPCTSTR v) { b.SetBorderSize(Float(v)); }},
    {L"disabledforeimage", false, false, [](B& b, LPCTSTR v) { b.SetDisabledForeImage(v); }},
    {L"bkblur", false, false,
     [](B& b, LPCTSTR v) {
       float x = 0.0f;
       float y = 0.0f;
       FloatPair(v, &x, &y);
       b.SetBkBlur(x, y);
     }},
    {L"skiatext", false, false, [](B& b, LPCTSTR v) { b.SetSkiaText(IsExactlyTrue(v)); }},
    {L"gdiplustext", false, false, [](B& b, LPCTSTR v) { b.SetGdiplusText(IsExactlyTrue(v)); }},
    {L"usegditext", false, false, [](B& b, LPCTSTR v) { b.SetUseGdiText(IsExactlyTrue(v)); }},
    {L"dont_reverse_image_when_rtl", false, false,
     [](B& b, LPCTSTR v) { b.SetDontReverseImageWhenRtl(_wcsicmp(v, L"true") == 0); }},
    {L"opacity", false, true, [](B& b, LPCTSTR v) { b.SetOpacity(Float(v)); }},
    {L"gradientpos", false, false, [](B& b, LPCTSTR v) { b.SetGradientPos(ParseFloatList(v)); }},
    {L"dashinterval", false, false, [](B& b, LPCTSTR v) { b.SetDashInterval(ParseFloatList(v)); }},
    {L"dashphase", false, false, [](B& b, LPCTSTR v) { b.SetDashPhase(Float(v)); }},
    {L"imgblur", false, false,
     [](B& b, LPCTSTR v) {
       float x = 0.0f;
       float y = 0.0f;
       FloatPair(v, &x, &y);
       b.SetImgBlur(x, y);
     }},
    {L"textcolor2", false, false, [](B& b, LPCTSTR v) { b.SetTextColor2(Color(v)); }},
    {L"textcolor3", false, false, [](B& b, LPCTSTR v) { b.SetTextColor3(Color(v)); }},
    {L"textfont", false, false,
     [](B& b, LPCTSTR v) { b.SetGradientTextSize(uifw::ParseIntValue(v)); }},
    {L"textbordercolor", false, false, [](B& b, LPCTSTR v) { b.SetTextBorderColor(Color(v)); }},
    {L"textbordersize", false, false, [](B& b, LPCTSTR v) { b.SetTextBorderSize(Float(v)); }},
};

// Walks the table from the top and returns the first row whose name matches, or null for a name
// this class does not know. The row decides the comparison: "Opacity" finds its row, while
// "BorderSize" finds none because that row is case-sensitive.
const AttributeKey* FindAttributeKey(LPCTSTR name) {
  for (const AttributeKey& key : kAttributeKeys) {
    const bool match =
        key.case_sensitive ? wcscmp(name, key.name) == 0 : _wcsicmp(name, key.name) == 0;
    if (match) return &key;
  }
  return nullptr;
}

}  // namespace

CRoundButtonUI::CRoundButtonUI() = default;

CRoundButtonUI::~CRoundButtonUI() = default;

uifw::CControlUI* CRoundButtonUI::CreateControl() { return new CRoundButtonUI(); }

// A known key is stored through its setter first. Unless the row ends the handling, the same name
// and value then go on to CButtonUI too, so "bordersize" sets border_size_ here and still reaches
// the framework's parser, while "opacity" and "roundrect" stop here. Unknown names go straight to
// CButtonUI.
void CRoundButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (const AttributeKey* key = FindAttributeKey(pstrName)) {
    key->set(*this, pstrValue);
    if (key->ends) return;
  }
  CButtonUI::SetAttribute(pstrName, pstrValue);
}

int CRoundButtonUI::GetRoundCorner() const { return Scaled(round_corner_); }

// Four zeros are returned both when "roundrect" was never set and when it was set to zeros;
// HasRoundRect tells the two apart.
RECT CRoundButtonUI::GetRoundRect() const {
  if (!round_rect_) return RECT{0, 0, 0, 0};
  return ScaledRect(*round_rect_);
}

int CRoundButtonUI::GetShadowBlurSize() const { return Scaled(shadow_blur_size_); }

// The member keeps the value as it was set and scaling happens on each read, so a change of DPI
// needs no update of the stored size.
float CRoundButtonUI::GetBorderSize() const {
  return m_pManager != nullptr ? DpiScaleFloat(m_pManager, border_size_) : border_size_;
}

float CRoundButtonUI::GetBkBlurRadius() const {
  return m_pManager != nullptr ? DpiScaleFloat(m_pManager, bk_blur_x_) : bk_blur_x_;
}

float CRoundButtonUI::GetBkBlurRadiusY() const {
  return m_pManager != nullptr ? DpiScaleFloat(m_pManager, bk_blur_y_) : bk_blur_y_;
}

// A blurred shadow is drawn outside the control's own position, so the paint area has to grow with
// it; otherwise the shadow would be cut off at the button's edge or left behind on a repaint. A
// blur size of 0 or less means no shadow and leaves the framework's rectangle as it is.
RECT CRoundButtonUI::GetPaintPos() const {
  RECT rect = CButtonUI::GetPaintPos();
  if (shadow_blur_size_ <= 0) return rect;
  return ShadowBounds(rect, GetShadowBlurSize(), shadow_offset_);
}

SIZE CRoundButtonUI::EstimateSize(SIZE szAvailable) {
  // Skia cannot measure HTML-like text: such labels keep the framework's measure.
  if (!skia_text_ || m_bShowHtml || m_pManager == nullptr) {
    return CLabelUI::EstimateSize(szAvailable);
  }
  const RECT padding = GetTextPadding();
  // With both sides fixed there is nothing to measure, and the cached estimate is left alone.
  if (m_cxyFixed.cx >= 1 && m_cxyFixed.cy >= 1) return GetFixedSize();
  // The estimate is cached per available size. Only a different size or a flag set elsewhere
  // causes a new measurement; the text itself is not compared here, so code that changes the text
  // must also set the flag.
  if (szAvailable.cx != m_szAvailableLast.cx || szAvailable.cy != m_szAvailableLast.cy) {
    m_bNeedEstimateSize = true;
  }
  if (!m_bNeedEstimateSize) return m_cxyFixedLast;
  m_bNeedEstimateSize = false;
  m_szAvailableLast = szAvailable;
  // The fixed size is the starting point, so the steps below fill in only a side that is still 0.
  m_cxyFixedLast = GetFixedSize();

  const uifw::CUIString text = GetText();
  // DT_CALCRECT asks for the size of the text in the rectangle instead of drawing it. Centring and
  // right alignment are taken out so that the text is measured from the left edge.
  const UINT measure_style = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT;
  if ((m_uTextStyle & DT_SINGLELINE) != 0) {
    if (m_cxyFixedLast.cy == 0) {
      // The height is that of the font plus 8 and the vertical padding: a font height of 16 with
      // padding of 2 above and below gives 28. The sum is made in 64 bits and then limited, so
      // extreme padding cannot overflow an int.
      m_cxyFixedLast.cy =
          uifw::SaturatedInt(static_cast<long long>(m_pManager->GetFontInfo(m_iFont)->tm.tmHeight) +
                             8 + padding.top + padding.bottom);
    }
    if (m_cxyFixedLast.cx == 0 && m_bAutoCalcWidth) {
      // The 9999 is only an upper limit for the width; the measurement replaces it with the width
      // the line needs.
      RECT measured = {0, 0, 9999, m_cxyFixedLast.cy};
      SkiaDrawText(m_pManager, text, measured, 0, m_iFont, measure_style);
      // The left and right padding are added first and scaled as one sum. A measured width of 80
      // with padding of 5 on each side gives 80 + 15 = 95 at 150 percent scaling.
      m_cxyFixedLast.cx = uifw::SaturatedInt(
          static_cast<long long>(measured.right) - measured.left +
          Scaled(uifw::SaturatedInt(static_cast<long long>(m_rcTextPadding.left) +
                                    m_rcTextPadding.right)));
    }
  } else if (m_cxyFixedLast.cy == 0 && m_bAutoCalcHeight) {
    // Text of several lines is wrapped at the known width less the padding, and its height is what
    // gets measured; the 9999 leaves room for it to grow downwards.
    RECT measured = uifw::SaturatedRect(
        padding.left, 0, static_cast<long long>(m_cxyFixedLast.cx) - padding.right, 9999);
    SkiaDrawText(m_pManager, text, measured, 0, m_iFont, measure_style);
    m_cxyFixedLast.cy = uifw::SaturatedInt(static_cast<long long>(measured.bottom) - measured.top +
                                           padding.top + padding.bottom);
  }
  return m_cxyFixedLast;
}

// Focus is not a state of its own here: a button that is only focused reports kNormal, and
// GetBorderColors looks at the focus separately.
CRoundButtonUI::VisualState CRoundButtonUI::GetVisualState() const {
  if (m_uButtonState & uifw::ButtonStateDisabled) return kDisabled;
  if (m_uButtonState & uifw::ButtonStatePushed) return kPushed;
  if (m_uButtonState & uifw::ButtonStateHot) return kHot;
  return kNormal;
}

// Returns one colour for a solid fill, several for a gradient, or an empty list when there is
// nothing to fill. A gradient list set for the current state wins over the single colours.
std::vector<SkColor> CRoundButtonUI::GetBkColors() const {
  const VisualState state = GetVisualState();
  if (!colors_[state].bk_gradient.empty()) return colors_[state].bk_gradient;
  std::vector<SkColor> colors;
  DWORD first = m_dwBackColor;
  DWORD second = m_dwBackColor2;
  DWORD third = m_dwBackColor3;
  if (state != kNormal) {
    const DWORD state_color = state == kDisabled ? m_dwDisabledBkColor
                              : state == kPushed ? m_dwPushedBkColor
                                                 : m_dwHotBkColor;
    // The first colour falls back to the normal one, but the second and third come from the state
    // alone. A button with two normal colours and only a hot colour therefore turns solid when hot
    // instead of mixing the hot colour into the normal gradient.
    if (state_color != 0) first = state_color;
    second = colors_[state].bk2;
    third = colors_[state].bk3;
  }
  colors.push_back(first);
  if (second != 0) colors.push_back(second);
  if (third != 0) colors.push_back(third);
  // A single zero means that no colour was given, so the gradient list of the normal state is
  // used. In the normal state itself that list is known to be empty by now, and the caller paints
  // nothing.
  if (colors.size() == 1 && colors[0] == 0) return colors_[kNormal].bk_gradient;
  return colors;
}

// The state's gradient list comes first, then the state's single colour, then the focus colour,
// then the plain border colour. The normal gradient is the last resort for the other states, so
// with a plain border colour set, a hot button without border colours of its own gets the plain
// one even if the normal state shows a gradient.
std::vector<SkColor> CRoundButtonUI::GetBorderColors() const {
  const VisualState state = GetVisualState();
  if (!colors_[state].border_gradient.empty()) return colors_[state].border_gradient;
  DWORD color = m_dwBorderColor;
  if (IsFocused() && m_dwFocusBorderColor != 0) color = m_dwFocusBorderColor;
  if (state != kNormal && colors_[state].border != 0) color = colors_[state].border;
  if (color == 0) return colors_[kNormal].border_gradient;
  return {color};
}

// A state without a shadow colour borrows the normal one. A result of 0 means no shadow, and
// PaintShadow then draws nothing.
DWORD CRoundButtonUI::GetShadowColor() const {
  const VisualState state = GetVisualState();
  if (state != kNormal && colors_[state].shadow != 0) return colors_[state].shadow;
  return colors_[kNormal].shadow;
}

}  // namespace uiext
