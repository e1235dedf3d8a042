// CControlUI: markup attributes, attribute lists and styles.

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/control.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Styles may name other styles, and a style that names itself never ends: lists nested deeper
// than this, or more lists than this within one outermost list, are not applied.
constexpr int kMaxStyleNesting = 16;
// The depth limit alone would not bound the work: a style that names itself twice doubles the
// lists at each level, so 16 levels could reach 65535 lists. This total cuts that off at 1024.
constexpr int kMaxListsPerApply = 1024;
// Both counters belong to one thread. The nesting depth falls back to 0 when the outermost list
// returns, while the total keeps its value until the next outermost list resets it.
thread_local int g_style_nesting = 0;
thread_local int g_lists_applied = 0;

// Counts one level of style nesting for the lifetime of the guard.
class StyleNestingGuard {
 public:
  StyleNestingGuard() { ++g_style_nesting; }
  StyleNestingGuard(const StyleNestingGuard&) = delete;
  StyleNestingGuard& operator=(const StyleNestingGuard&) = delete;
  ~StyleNestingGuard() { --g_style_nesting; }
};

// A negative left or top marks an offset taken from the opposite edge, so right or bottom becomes
// the coordinate instead. Left 10 and right 110 give x 10 and width 100; left -110 and right -10
// give x -10 and again width 100.
void ApplyPos(CControlUI& control, LPCTSTR value) {
  const RECT rc = ParseRectValue(value);
  control.SetFixedXY(SIZE{rc.left >= 0 ? rc.left : rc.right, rc.top >= 0 ? rc.top : rc.bottom});
  // The subtraction runs in 64 bits because two extreme edges, such as 2147483647 and -1, differ
  // by more than an int can hold.
  control.SetFixedWidth(SaturatedInt(static_cast<long long>(rc.right) - rc.left));
  control.SetFixedHeight(SaturatedInt(static_cast<long long>(rc.bottom) - rc.top));
}

// The comma decides the meaning: without one the value is a plain switch, with one it is a list of
// four numbers that sets the percentages and turns floating on as well.
void ApplyFloat(CControlUI& control, LPCTSTR value) {
  if (CUIString(value).Find(L',') < 0) {
    control.SetFloat(ParseBoolValue(value));
    return;
  }
  double v[4];
  ParseDoubleList(value, v, 4);
  control.SetFloatPercent(TPercentInfo{v[0], v[1], v[2], v[3]});
  control.SetFloat(true);
}

// Starts from the flags already set, so a value naming one axis leaves the other as it was. Within
// an axis the last word wins: "left,right" ends as right. Left and top have no bit set here; they
// are expressed by clearing the other two of their axis. Unknown words change nothing.
void ApplyFloatAlign(CControlUI& control, LPCTSTR value) {
  UINT align = control.GetFloatAlign();
  LPCTSTR p = value;
  while (*p != L'\0') {
    while (*p == L',' || *p == L' ') ++p;
    LPCTSTR start = p;
    while (*p != L'\0' && *p != L',' && *p != L' ') ++p;
    // Separators at the end of the value produce an empty word here, which matches no name, and
    // the loop then stops at the terminator.
    const CUIString word(start, static_cast<int>(p - start));
    if (word == L"null") {
      // Drops the flags the control had before as well as those from earlier words, so
      // "null,right" sets right on a clean slate, while "right,null" leaves nothing.
      align = 0;
    } else if (word == L"left") {
      align &= ~(kAlignCenter | kAlignRight);
    } else if (word == L"center") {
      align = (align & ~kAlignRight) | kAlignCenter;
    } else if (word == L"right") {
      align = (align & ~kAlignCenter) | kAlignRight;
    } else if (word == L"top") {
      align &= ~(kAlignVCenter | kAlignBottom);
    } else if (word == L"vcenter") {
      align = (align & ~kAlignBottom) | kAlignVCenter;
    } else if (word == L"bottom") {
      align = (align & ~kAlignVCenter) | kAlignBottom;
    }
  }
  control.SetFloatAlign(align);
}

// A single number also zeroes the four side sizes, because PaintBorder prefers the sides to the
// uniform size and old sides would hide the new value. A list leaves the uniform size alone, which
// rounded and focused borders still use.
void ApplyBorderSize(CControlUI& control, LPCTSTR value) {
  if (CUIString(value).Find(L',') < 0) {
    control.SetBorderSize(ParseIntValue(value));
    control.SetBorderRectSize(0, 0, 0, 0);
    return;
  }
  const RECT rc = ParseRectValue(value);
  control.SetBorderRectSize(rc.left, rc.top, rc.right, rc.bottom);
}

// Names match in either ASCII case. An unknown name leaves the control's cursor as it was.
void ApplyCursor(CControlUI& control, LPCTSTR value) {
  static constexpr struct {
    LPCTSTR name;
    WORD id;
  } kCursors[] = {
      {L"arrow", 32512},    {L"ibeam", 32513},  {L"wait", 32514},   {L"cross", 32515},
      {L"uparrow", 32516},  {L"size", 32640},   {L"icon", 32641},   {L"sizenwse", 32642},
      {L"sizenesw", 32643}, {L"sizewe", 32644}, {L"sizens", 32645}, {L"sizeall", 32646},
      {L"no", 32648},       {L"hand", 32649},
  };
  for (const auto& cursor : kCursors) {
    if (CompareNoCaseAscii(value, cursor.name) == 0) {
      control.SetCursor(cursor.id);
      return;
    }
  }
}

// Plain function pointers are enough because the lambdas in the table capture nothing; a handler
// gets all it needs from the control and the value.
struct AttributeHandler {
  LPCTSTR name;
  void (*apply)(CControlUI& control, LPCTSTR value);
};

// The base control's attributes, tested in this order.
constexpr AttributeHandler kAttributes[] = {
    {L"innerstyle", [](CControlUI& c, LPCTSTR v) { c.ApplyAttributeList(v); }},
    {L"pos", ApplyPos},
    {L"float", ApplyFloat},
    {L"floatalign", ApplyFloatAlign},
    {L"padding", [](CControlUI& c, LPCTSTR v) { c.SetPadding(ParseRectValue(v)); }},
    {L"gradient", [](CControlUI& c, LPCTSTR v) { c.SetGradient(v); }},
    {L"bkcolor", [](CControlUI& c, LPCTSTR v) { c.SetBkColor(CDrawEngine::ParseColor(v)); }},
    {L"bkcolor1", [](CControlUI& c, LPCTSTR v) { c.SetBkColor(CDrawEngine::ParseColor(v)); }},
    {L"bkcolor2", [](CControlUI& c, LPCTSTR v) { c.SetBkColor2(CDrawEngine::ParseColor(v)); }},
    {L"bkcolor3", [](CControlUI& c, LPCTSTR v) { c.SetBkColor3(CDrawEngine::ParseColor(v)); }},
    {L"forecolor", [](CControlUI& c, LPCTSTR v) { c.SetForeColor(CDrawEngine::ParseColor(v)); }},
    {L"bordercolor",
     [](CControlUI& c, LPCTSTR v) { c.SetBorderColor(CDrawEngine::ParseColor(v)); }},
    {L"focusbordercolor",
     [](CControlUI& c, LPCTSTR v) { c.SetFocusBorderColor(CDrawEngine::ParseColor(v)); }},
    {L"colorhsl", [](CControlUI& c, LPCTSTR v) { c.SetColorHSL(ParseBoolValue(v)); }},
    {L"bordersize", ApplyBorderSize},
    {L"leftbordersize", [](CControlUI& c, LPCTSTR v) { c.SetLeftBorderSize(ParseIntValue(v)); }},
    {L"topbordersize", [](CControlUI& c, LPCTSTR v) { c.SetTopBorderSize(ParseIntValue(v)); }},
    {L"rightbordersize", [](CControlUI& c, LPCTSTR v) { c.SetRightBorderSize(ParseIntValue(v)); }},
    {L"bottombordersize",
     [](CControlUI& c, LPCTSTR v) { c.SetBottomBorderSize(ParseIntValue(v)); }},
    {L"borderstyle", [](CControlUI& c, LPCTSTR v) { c.SetBorderStyle(ParseIntValue(v)); }},
    {L"borderround", [](CControlUI& c, LPCTSTR v) { c.SetBorderRound(ParseSizeValue(v)); }},
    {L"bkimage", [](CControlUI& c, LPCTSTR v) { c.SetBkImage(v); }},
    {L"foreimage", [](CControlUI& c, LPCTSTR v) { c.SetForeImage(v); }},
    {L"width", [](CControlUI& c, LPCTSTR v) { c.SetFixedWidth(ParseIntValue(v)); }},
    {L"height", [](CControlUI& c, LPCTSTR v) { c.SetFixedHeight(ParseIntValue(v)); }},
    {L"minwidth", [](CControlUI& c, LPCTSTR v) { c.SetMinWidth(ParseIntValue(v)); }},
    {L"minheight", [](CControlUI& c, LPCTSTR v) { c.SetMinHeight(ParseIntValue(v)); }},
    {L"maxwidth", [](CControlUI& c, LPCTSTR v) { c.SetMaxWidth(ParseIntValue(v)); }},
    {L"maxheight", [](CControlUI& c, LPCTSTR v) { c.SetMaxHeight(ParseIntValue(v)); }},
    {L"name", [](CControlUI& c, LPCTSTR v) { c.SetName(v); }},
    {L"drag", [](CControlUI& c, LPCTSTR v) { c.SetDragEnable(ParseBoolValue(v)); }},
    {L"drop", [](CControlUI& c, LPCTSTR v) { c.SetDropEnable(ParseBoolValue(v)); }},
    {L"resourcetext", [](CControlUI& c, LPCTSTR v) { c.SetResourceText(ParseBoolValue(v)); }},
    {L"richevent", [](CControlUI& c, LPCTSTR v) { c.SetRichEvent(ParseBoolValue(v)); }},
    {L"text", [](CControlUI& c, LPCTSTR v) { c.SetText(v); }},
    {L"tooltip", [](CControlUI& c, LPCTSTR v) { c.SetToolTip(v); }},
    {L"userdata", [](CControlUI& c, LPCTSTR v) { c.SetUserData(v); }},
    {L"enabled", [](CControlUI& c, LPCTSTR v) { c.SetEnabled(ParseBoolValue(v)); }},
    {L"mouse", [](CControlUI& c, LPCTSTR v) { c.SetMouseEnabled(ParseBoolValue(v)); }},
    {L"keyboard", [](CControlUI& c, LPCTSTR v) { c.SetKeyboardEnabled(ParseBoolValue(v)); }},
    {L"visible", [](CControlUI& c, LPCTSTR v) { c.SetVisible(ParseBoolValue(v)); }},
    {L"shortcut", [](CControlUI& c, LPCTSTR v) { c.SetShortcut(v[0]); }},
    {L"menu", [](CControlUI& c, LPCTSTR v) { c.SetContextMenuUsed(ParseBoolValue(v)); }},
    {L"cursor", ApplyCursor},
    {L"virtualwnd", [](CControlUI& c, LPCTSTR v) { c.SetVirtualWnd(v); }},
};

}  // namespace

// Styles are resolved before the table. Without a manager, or when the manager has no style of
// that name, "style" finds no table entry either and is kept as a custom attribute like any other
// unknown name.
void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // Handlers read the value without a null check: "shortcut" takes its first character and
  // ApplyFloatAlign walks it to the terminator.
  if (pstrValue == nullptr) pstrValue = L"";
  if (CompareNoCaseAscii(pstrName, L"style") == 0 && m_pManager != nullptr) {
    if (LPCTSTR style = m_pManager->GetStyle(pstrValue)) {
      ApplyAttributeList(style);
      return;
    }
  }
  for (const AttributeHandler& handler : kAttributes) {
    if (CompareNoCaseAscii(pstrName, handler.name) == 0) {
      handler.apply(*this, pstrValue);
      return;
    }
  }
  AddCustomAttribute(pstrName, pstrValue);
}

// Takes either the name of a style or a list such as width="100" height="30", which becomes two
// SetAttribute calls. Since SetAttribute can come back here through "style" or "innerstyle", the
// function is recursive. Parsing stops at the first malformed item, and attributes applied before
// it stay applied.
void CControlUI::ApplyAttributeList(LPCTSTR pstrList) {
  if (pstrList == nullptr) return;
  // Only an outermost list restarts the total; nested lists go on counting against the same
  // budget.
  if (g_style_nesting == 0) g_lists_applied = 0;
  if (g_style_nesting >= kMaxStyleNesting || g_lists_applied >= kMaxListsPerApply) return;
  ++g_lists_applied;
  // Created after the limit check, so a refused list leaves the depth untouched, and the
  // destructor lowers it again on each later return, including those for malformed text.
  StyleNestingGuard nesting;
  if (m_pManager != nullptr) {
    if (LPCTSTR style = m_pManager->GetStyle(pstrList)) {
      ApplyAttributeList(style);
      return;
    }
  }
  CUIString list(pstrList);
  // Works on a copy, which must stay unchanged from here on because p points into its buffer.
  list.Replace(L"&quot;", L"\"");
  LPCTSTR p = list.GetData();
  while (*p != L'\0') {
    LPCTSTR name_start = p;
    while (*p != L'\0' && *p != L'=') ++p;
    const CUIString name(name_start, static_cast<int>(p - name_start));
    // The order of the two tests matters: when the first character is the terminator, the second
    // test is not evaluated and nothing beyond the end is read.
    if (*p++ != L'=' || *p++ != L'"') return;
    LPCTSTR value_start = p;
    while (*p != L'\0' && *p != L'"') ++p;
    if (*p != L'"') return;
    const CUIString value(value_start, static_cast<int>(p - value_start));
    ++p;
    SetAttribute(name.GetData(), value.GetData());
    // The end of the text also leaves here. Exactly one space or comma is consumed between items;
    // a second one would become part of the next name.
    if (*p != L' ' && *p != L',') return;
    ++p;
  }
}

}  // namespace uifw
