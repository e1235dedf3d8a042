// The per-state colours of Skia-painted controls: ExtensionStyle, ButtonExtensionStyle and
// OptionExtensionStyle.
#include "uiextension/views/skiacontrol/extension_style.h"

#include <cwchar>
#include <utility>

#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiframework/control/button.h"
#include "uiframework/control/option.h"
#include "uiframework/render/draw_engine.h"

namespace uiext {

ExtensionStyle::ExtensionStyle(uifw::CControlUI* owner) : m_pOwner(owner) {}

ExtensionStyle::~ExtensionStyle() = default;

void ExtensionStyle::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // The name is matched without regard to ASCII case, and a later value replaces the whole list.
  if (uifw::CompareNoCaseAscii(name, L"bkgradientcolors") == 0) {
    m_bkGradientColors = ParseColorList(value);
  }
}

// The four single colours are always 0 at this level, whatever the state; derived styles override
// them.
DWORD ExtensionStyle::GetShadowColor(UINT) const { return 0; }
DWORD ExtensionStyle::GetBorderColor(UINT) const { return 0; }
DWORD ExtensionStyle::GetBkColor2(UINT) const { return 0; }
DWORD ExtensionStyle::GetBkColor3(UINT) const { return 0; }

void ExtensionStyle::GetBkGradientColors(UINT, std::vector<SkColor>& colors) const {
  // An empty list counts as not set, so whatever the caller put into colors beforehand stays as
  // its default.
  if (!m_bkGradientColors.empty()) colors = m_bkGradientColors;
}

ButtonExtensionStyle::ButtonExtensionStyle(uifw::CControlUI* owner) : ExtensionStyle(owner) {}

ButtonExtensionStyle::~ButtonExtensionStyle() = default;

// Looks the name up among the single colours, then among the gradient lists, and leaves the rest
// to the base class. A match ends the search, so the base never sees these keys.
void ButtonExtensionStyle::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // Two member pointers name the target: state picks the set of colours and color the field in it.
  // The key hotbkcolor2 therefore writes m_hot.bk2, and a new key needs only a new row.
  struct Key {
    LPCTSTR name;
    StateColors ButtonExtensionStyle::*state;
    DWORD StateColors::*color;
  };
  using S = ButtonExtensionStyle;
  static const Key kColorKeys[] = {
      {L"shadowpushedbkcolor", &S::m_pushed, &StateColors::shadow},
      {L"shadowhotbkcolor", &S::m_hot, &StateColors::shadow},
      {L"shadowdisabledbkcolor", &S::m_disabled, &StateColors::shadow},
      {L"hotbordercolor", &S::m_hot, &StateColors::border},
      {L"pushedbordercolor", &S::m_pushed, &StateColors::border},
      {L"disabledbordercolor", &S::m_disabled, &StateColors::border},
      {L"hotbkcolor2", &S::m_hot, &StateColors::bk2},
      {L"pushedbkcolor2", &S::m_pushed, &StateColors::bk2},
      {L"disabledbkcolor2", &S::m_disabled, &StateColors::bk2},
      {L"hotbkcolor3", &S::m_hot, &StateColors::bk3},
      {L"pushedbkcolor3", &S::m_pushed, &StateColors::bk3},
      {L"disabledbkcolor3", &S::m_disabled, &StateColors::bk3},
  };
  for (const Key& key : kColorKeys) {
    // Single colour keys must match in exact case, unlike the gradient keys below.
    if (std::wcscmp(name, key.name) != 0) continue;
    (this->*key.state).*key.color = uifw::CDrawEngine::ParseColor(value);
    return;
  }
  // One member pointer is enough here, as the target is the gradient field of the chosen state.
  static const std::pair<LPCTSTR, StateColors ButtonExtensionStyle::*> kListKeys[] = {
      {L"hotbkgradientcolors", &ButtonExtensionStyle::m_hot},
      {L"pushedbkgradientcolors", &ButtonExtensionStyle::m_pushed},
      {L"disabledbkgradientcolors", &ButtonExtensionStyle::m_disabled},
  };
  for (const auto& [key, state] : kListKeys) {
    if (uifw::CompareNoCaseAscii(name, key) != 0) continue;
    (this->*state).gradient = ParseColorList(value);
    return;
  }
  ExtensionStyle::SetAttribute(name, value);
}

// The order of the tests is the priority. State 0x18 (pushed and hot) gives m_pushed, and 0x14
// (disabled and pushed) gives m_disabled. The pointer leads into this object, so it must not
// outlive the style.
const ButtonExtensionStyle::StateColors* ButtonExtensionStyle::ColorsForState(UINT state) const {
  if (state & uifw::ButtonStateDisabled) return &m_disabled;
  if (state & uifw::ButtonStatePushed) return &m_pushed;
  if (state & uifw::ButtonStateHot) return &m_hot;
  return nullptr;
}

// There is no fallback between states: if only the hot shadow was set, a pushed and hot button
// gets 0, not the hot colour. The border, bk2 and bk3 lookups below work the same way.
DWORD ButtonExtensionStyle::GetShadowColor(UINT state) const {
  const StateColors* colors = ColorsForState(state);
  return colors != nullptr ? colors->shadow : 0;
}

DWORD ButtonExtensionStyle::GetBorderColor(UINT state) const {
  const StateColors* colors = ColorsForState(state);
  return colors != nullptr ? colors->border : 0;
}

DWORD ButtonExtensionStyle::GetBkColor2(UINT state) const {
  const StateColors* colors = ColorsForState(state);
  return colors != nullptr ? colors->bk2 : 0;
}

DWORD ButtonExtensionStyle::GetBkColor3(UINT state) const {
  const StateColors* colors = ColorsForState(state);
  return colors != nullptr ? colors->bk3 : 0;
}

// Unlike the single colours, a missing gradient does fall back. A hot button without a hot list
// gets the list for all states, and if that is empty too, colors stays as the caller passed it.
void ButtonExtensionStyle::GetBkGradientColors(UINT state, std::vector<SkColor>& colors) const {
  const StateColors* state_colors = ColorsForState(state);
  if (state_colors != nullptr && !state_colors->gradient.empty()) {
    colors = state_colors->gradient;
    return;
  }
  ExtensionStyle::GetBkGradientColors(state, colors);
}

OptionExtensionStyle::OptionExtensionStyle(uifw::CControlUI* owner) : ButtonExtensionStyle(owner) {}

OptionExtensionStyle::~OptionExtensionStyle() = default;

void OptionExtensionStyle::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // These keys all belong to m_selected, so each row needs only the field.
  static const std::pair<LPCTSTR, DWORD StateColors::*> kColorKeys[] = {
      {L"shadowselectedbkcolor", &StateColors::shadow},
      {L"selectedbordercolor", &StateColors::border},
      {L"selectedbkcolor2", &StateColors::bk2},
      {L"selectedbkcolor3", &StateColors::bk3},
  };
  for (const auto& [key, color] : kColorKeys) {
    if (std::wcscmp(name, key) != 0) continue;
    m_selected.*color = uifw::CDrawEngine::ParseColor(value);
    return;
  }
  if (uifw::CompareNoCaseAscii(name, L"selectedbkgradientcolors") == 0) {
    m_selected.gradient = ParseColorList(value);
    return;
  }
  // The hot, pushed and disabled keys are stored by the button style, which in turn passes on the
  // gradient list for all states.
  ButtonExtensionStyle::SetAttribute(name, value);
}

// Asked anew at each lookup, so a change of selection needs no call to the style. An owner that is
// not an option makes the cast give null and counts as not selected, which leaves plain button
// behaviour.
bool OptionExtensionStyle::IsOwnerSelected() const {
  const auto* option = dynamic_cast<const uifw::COptionUI*>(m_pOwner);
  return option != nullptr && option->IsSelected();
}

DWORD OptionExtensionStyle::GetShadowColor(UINT state) const {
  // While selected, the state bits are not looked at, so even a disabled option gets the selected
  // colour. A selected colour that was never set gives 0 and does not fall back to the button's.
  // The next three lookups follow the same rule.
  return IsOwnerSelected() ? m_selected.shadow : ButtonExtensionStyle::GetShadowColor(state);
}

DWORD OptionExtensionStyle::GetBorderColor(UINT state) const {
  return IsOwnerSelected() ? m_selected.border : ButtonExtensionStyle::GetBorderColor(state);
}

DWORD OptionExtensionStyle::GetBkColor2(UINT state) const {
  return IsOwnerSelected() ? m_selected.bk2 : ButtonExtensionStyle::GetBkColor2(state);
}

DWORD OptionExtensionStyle::GetBkColor3(UINT state) const {
  return IsOwnerSelected() ? m_selected.bk3 : ButtonExtensionStyle::GetBkColor3(state);
}

// The search runs from the selected list to the list of the button state, then to the one for all
// states. The first that is not empty wins; if none is filled, colors is left alone.
void OptionExtensionStyle::GetBkGradientColors(UINT state, std::vector<SkColor>& colors) const {
  if (IsOwnerSelected() && !m_selected.gradient.empty()) {
    colors = m_selected.gradient;
    return;
  }
  ButtonExtensionStyle::GetBkGradientColors(state, colors);
}

// The three factories return the base type, so a control can hold any style through one pointer;
// the virtual destructor lets that pointer delete the derived object correctly.
std::unique_ptr<ExtensionStyle> CreateExtensionStyle(uifw::CControlUI* owner) {
  return std::make_unique<ExtensionStyle>(owner);
}

std::unique_ptr<ExtensionStyle> CreateButtonExtensionStyle(uifw::CControlUI* owner) {
  return std::make_unique<ButtonExtensionStyle>(owner);
}

std::unique_ptr<ExtensionStyle> CreateOptionExtensionStyle(uifw::CControlUI* owner) {
  return std::make_unique<OptionExtensionStyle>(owner);
}

}  // namespace uiext
