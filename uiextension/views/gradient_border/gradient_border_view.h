// CGradientBorderViewUI: a round button whose border is stroked with a gradient of its own
// colours: a sweep around the centre by default, else a linear gradient.
#pragma once

#include <windows.h>

#include <vector>

#include "SkColor.h"
#include "SkShader.h"
#include "uiextension/views/roundbutton/round_button.h"

namespace uiext {

class CGradientBorderViewUI : public CRoundButtonUI {
 public:
  CGradientBorderViewUI();
  ~CGradientBorderViewUI() override;

  static uifw::CControlUI* CreateControl();

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBorder(HDC hDC) override;

  void SetGradientColors(std::vector<SkColor> colors) { gradient_colors_ = std::move(colors); }
  void SetSweepGradient(bool sweep) { sweep_ = sweep; }

  // The angle of a "<n>deg" direction text; 0 without one.
  static int SweepAngle(const uifw::CUIString& direction);

 private:
  // A new shader owned by the caller, or null.
  SkShader* CreateBorderShader() const;

  std::vector<SkColor> gradient_colors_;
  bool sweep_ = true;
};

}  // namespace uiext
