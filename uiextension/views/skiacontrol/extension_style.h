// The per-state colours of Skia-painted controls: ExtensionStyle, ButtonExtensionStyle and
// OptionExtensionStyle.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "SkColor.h"
#include "uiframework/control/control.h"

namespace uiext {

// The style of a control without button state: only the background gradient list, for every
// state. The state argument of the lookups is the control's button-state bit set (4 disabled,
// 8 hot, 0x10 pushed); a colour of 0 means the style has none.
class ExtensionStyle {
 public:
  // The owner owns the style and outlives it.
  explicit ExtensionStyle(uifw::CControlUI* owner);
  ExtensionStyle(const ExtensionStyle&) = delete;
  ExtensionStyle& operator=(const ExtensionStyle&) = delete;
  virtual ~ExtensionStyle();

  // Stores the style's own keys; ignores every other name.
  virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
  virtual DWORD GetShadowColor(UINT state) const;
  virtual DWORD GetBorderColor(UINT state) const;
  virtual DWORD GetBkColor2(UINT state) const;
  virtual DWORD GetBkColor3(UINT state) const;
  // Replaces colors with the state's gradient list when the style has one; else leaves it.
  virtual void GetBkGradientColors(UINT state, std::vector<SkColor>& colors) const;

 protected:
  uifw::CControlUI* m_pOwner;
  std::vector<SkColor> m_bkGradientColors;
};

// Adds colours for the hot, pushed and disabled states. The first of disabled, pushed and hot
// that the state holds chooses the colour, also when that colour is 0.
class ButtonExtensionStyle : public ExtensionStyle {
 public:
  explicit ButtonExtensionStyle(uifw::CControlUI* owner);
  ~ButtonExtensionStyle() override;

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  DWORD GetShadowColor(UINT state) const override;
  DWORD GetBorderColor(UINT state) const override;
  DWORD GetBkColor2(UINT state) const override;
  DWORD GetBkColor3(UINT state) const override;
  void GetBkGradientColors(UINT state, std::vector<SkColor>& colors) const override;

 protected:
  // The colours of one state.
  struct StateColors {
    DWORD shadow = 0;
    DWORD border = 0;
    DWORD bk2 = 0;
    DWORD bk3 = 0;
    std::vector<SkColor> gradient;
  };

  // The colours of the first of disabled, pushed and hot in state; null when it holds none.
  const StateColors* ColorsForState(UINT state) const;

  StateColors m_hot;
  StateColors m_pushed;
  StateColors m_disabled;
};

// Adds the selected state, which wins over every other while the owning option is selected.
// The owner must be an option (or a check box).
class OptionExtensionStyle : public ButtonExtensionStyle {
 public:
  explicit OptionExtensionStyle(uifw::CControlUI* owner);
  ~OptionExtensionStyle() override;

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  DWORD GetShadowColor(UINT state) const override;
  DWORD GetBorderColor(UINT state) const override;
  DWORD GetBkColor2(UINT state) const override;
  DWORD GetBkColor3(UINT state) const override;
  void GetBkGradientColors(UINT state, std::vector<SkColor>& colors) const override;

 private:
  bool IsOwnerSelected() const;

  StateColors m_selected;
};

std::unique_ptr<ExtensionStyle> CreateExtensionStyle(uifw::CControlUI* owner);
std::unique_ptr<ExtensionStyle> CreateButtonExtensionStyle(uifw::CControlUI* owner);
std::unique_ptr<ExtensionStyle> CreateOptionExtensionStyle(uifw::CControlUI* owner);

}  // namespace uiext
