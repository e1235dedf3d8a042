// CBitmapImageViewUI: a round button under a class name of its own; it paints exactly as the
// round button does.
#pragma once

#include "uiextension/views/roundbutton/round_button.h"

namespace uiext {

class CBitmapImageViewUI : public CRoundButtonUI {
 public:
  CBitmapImageViewUI();
  ~CBitmapImageViewUI() override;

  static uifw::CControlUI* CreateControl();
};

}  // namespace uiext
