// Control events as the tests hand them to a control's DoEvent.
#pragma once

#include <windows.h>

#include "uiframework/control/control.h"

namespace uifw {

inline ControlEvent MouseEvent(int type, POINT pt) {
  ControlEvent event;
  event.Type = type;
  event.ptMouse = pt;
  return event;
}

inline ControlEvent TimerEvent(WPARAM id) {
  ControlEvent event;
  event.Type = UIEVENT_TIMER;
  event.wParam = id;
  return event;
}

}  // namespace uifw
