// The markup keys of Skia-painted controls and the readers of their values.
#include "uiextension/views/skiacontrol/skia_control_attributes.h"

#include <cwchar>
#include <string>

#include "base/strings/string_split.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/attribute_value.h"
#include "uiframework/core/dpi_scaler.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/utils/ui_string.h"

namespace uiext {

namespace {

// The non-empty trimmed pieces between commas.
std::vector<std::wstring> SplitList(LPCTSTR text) {
  // A null text skips the split, because building a std::wstring from a null pointer is undefined,
  // and the list comes back empty.
  std::vector<std::wstring> pieces;
  if (text != nullptr) cr_base::SplitString(std::wstring(text), L',', &pieces);
  // An empty piece leaves no gap, so later pieces move up: "1,,2" gives two pieces and the 2 sits
  // at index 1. Keys whose lists are read side by side must not count on a blank to hold a place.
  std::erase_if(pieces, [](const std::wstring& piece) { return piece.empty(); });
  return pieces;
}

// Asks the list parser for a single number, so one routine serves whole attribute values and the
// pieces of ParseFloatList. The value is parsed as a double and only then narrowed to float.
float ParseFloat(LPCTSTR value) {
  double number = 0;
  uifw::ParseDoubleList(value, &number, 1);
  return static_cast<float>(number);
}

// Carries the two numbers of a blur value from ParseFloatPair to a setter that takes them as
// separate arguments.
struct FloatPair {
  float x;
  float y;
};

FloatPair ParseFloatPair(LPCTSTR value) {
  double numbers[2];
  uifw::ParseDoubleList(value, numbers, 2);
  return {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
}

// Only the exact lower-case word counts: "True" and "1" both read as false. The keys that use
// ParseBoolValue instead follow that function's rules, so swapping the two readers can change what
// existing markup means. The value must not be null, which ApplyAttribute ensures.
bool ParseExactFlag(LPCTSTR value) { return std::wcscmp(value, L"true") == 0; }

// How a key matches the name, and whether the name goes on to the style and the base.
enum class Match { kExact, kAnyCase };
// Becomes the result of ApplyAttribute: kStop returns false and kPassOn returns true. The value is
// stored in both cases.
enum class Then { kStop, kPassOn };

// One row of the key table. The store functions are lambdas without captures, which convert to
// plain function pointers, so everything they need comes in as arguments. The control is passed to
// every row, but only the rows whose setter registers something outside the fields use it.
struct AttributeKey {
  LPCTSTR name;
  Match match;
  Then then;
  void (*store)(SkiaControlFields& fields, uifw::CControlUI* control, LPCTSTR value);
};

using F = SkiaControlFields;
using C = uifw::CControlUI;

// Tested in this order; the first key that matches decides.
const AttributeKey kAttributeKeys[] = {
    {L"roundrect", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetRoundRect(uifw::ParseRectValue(v)); }},
    {L"roundcorner", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetRoundCorner(uifw::ParseIntValue(v)); }},
    {L"shadowbkcolor", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetShadowBkColor(uifw::CDrawEngine::ParseColor(v)); }},
    {L"shadowblursize", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetShadowBlurSize(uifw::ParseIntValue(v)); }},
    {L"shadowoffset", Match::kExact, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetShadowOffset(uifw::ParseSizeValue(v)); }},
    {L"bordersize", Match::kExact, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetSkiaBorderSize(ParseFloat(v)); }},
    {L"clipchild", Match::kExact, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetClipChild(ParseExactFlag(v)); }},
    {L"hollowrect", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetHollowRect(uifw::ParseRectValue(v)); }},
    {L"hollowroundcorner", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetHollowRoundCorner(uifw::ParseIntValue(v)); }},
    {L"opacity", Match::kExact, Then::kStop,
     [](F& f, C*, LPCTSTR v) { f.SetOpacity(ParseFloat(v)); }},
    {L"bkblur", Match::kAnyCase, Then::kPassOn,
     [](F& f, C* c, LPCTSTR v) {
       // The control goes along because SetBkBlur also registers the blur with the canvas manager,
       // besides storing the two numbers.
       const FloatPair blur = ParseFloatPair(v);
       f.SetBkBlur(c, blur.x, blur.y);
     }},
    {L"gradientpos", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientPos(ParseFloatList(v)); }},
    {L"dashinterval", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetDashInterval(ParseFloatList(v)); }},
    {L"dashphase", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetDashPhase(ParseFloat(v)); }},
    {L"imgblur", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) {
       // Unlike the background blur, this pair is only stored in the fields, so the control is not
       // needed.
       const FloatPair blur = ParseFloatPair(v);
       f.SetImgBlur(blur.x, blur.y);
     }},
    {L"layer", Match::kAnyCase, Then::kPassOn,
     [](F& f, C* c, LPCTSTR v) { f.SetLayer(c, ParseExactFlag(v)); }},
    {L"repaintlayer", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetRepaintLayer(ParseExactFlag(v)); }},
    {L"gradientborderpos", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientBorderPos(ParseFloatList(v)); }},
    {L"gradientbordercolor", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientBorderColors(ParseSkColorList(v)); }},
    {L"gradienthotbordercolor", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientHotBorderColors(ParseSkColorList(v)); }},
    {L"gradientdisabledbordercolor", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientDisabledBorderColors(ParseSkColorList(v)); }},
    {L"gradientselectedbordercolor", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGradientSelectedBorderColors(ParseSkColorList(v)); }},
    {L"usegditext", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetUseGdiText(uifw::ParseBoolValue(v)); }},
    {L"dont_reverse_image_when_rtl", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetDontReverseImageWhenRtl(uifw::ParseBoolValue(v)); }},
    {L"textbordercolor", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetTextBorderColor(uifw::CDrawEngine::ParseColor(v)); }},
    {L"textbordersize", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetTextBorderSize(ParseFloat(v)); }},
    {L"gdiplustext", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetGdiplusText(ParseExactFlag(v)); }},
    {L"foregradientcolors", Match::kAnyCase, Then::kPassOn,
     [](F& f, C*, LPCTSTR v) { f.SetForeGradientColors(ParseColorList(v)); }},
};

// The spelling rule belongs to the key, not to the caller: "RoundRect" does not match the exact
// key "roundrect", while "BkBlur" does match "bkblur". The name must not be null, as both
// comparisons read it.
bool Matches(const AttributeKey& key, LPCTSTR name) {
  return key.match == Match::kExact ? std::wcscmp(name, key.name) == 0
                                    : uifw::CompareNoCaseAscii(name, key.name) == 0;
}

}  // namespace

// Colours keep the order of the text, and each piece that is left after splitting adds one entry,
// whatever ParseColor makes of it. The list length is therefore the number of non-empty pieces.
std::vector<SkColor> ParseColorList(LPCTSTR text) {
  std::vector<SkColor> colors;
  for (const std::wstring& piece : SplitList(text)) {
    colors.push_back(uifw::CDrawEngine::ParseColor(piece.c_str()));
  }
  return colors;
}

// Forwards to ParseColorList, so a change to colour parsing there reaches the border gradient keys
// as well.
std::vector<SkColor> ParseSkColorList(LPCTSTR text) { return ParseColorList(text); }

// An empty piece and an unreadable one differ: "0,,1" gives two numbers, while "0,x,1" gives three
// with a 0 in the middle, because the x still takes a place.
std::vector<float> ParseFloatList(LPCTSTR text) {
  std::vector<float> numbers;
  for (const std::wstring& piece : SplitList(text)) numbers.push_back(ParseFloat(piece.c_str()));
  return numbers;
}

// Keeps the fraction that integer scaling would lose: at a scale of 125, a length of 1.5 becomes
// 125 * 1.5 / 100 = 1.875.
float DpiScaleFloat(uifw::CPaintManagerUI* pm, float value) {
  const int scale = pm->GetDpiScaler()->GetScale();
  // At 100 the value is returned untouched, so no float rounding from the multiplication and
  // division can creep in.
  if (scale == 100) return value;
  return static_cast<float>(scale) * value / 100.0f;
}

// Walks the table from the top and lets the first matching key store the value. For example,
// "roundrect" is stored and returns false, "shadowoffset" is stored and returns true, and a name
// found in no row stores nothing and returns true.
bool SkiaControlFields::ApplyAttribute(uifw::CControlUI* control, LPCTSTR name, LPCTSTR value) {
  // The readers in the table get a string in every case; ParseExactFlag, for one, hands its
  // argument straight to wcscmp, which must not see null.
  if (value == nullptr) value = L"";
  for (const AttributeKey& key : kAttributeKeys) {
    if (!Matches(key, name)) continue;
    key.store(*this, control, value);
    return key.then == Then::kPassOn;
  }
  // A name that is not in the table, including an exact key written in another case, is left for
  // the style and the base control to read.
  return true;
}

}  // namespace uiext
