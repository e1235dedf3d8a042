// CNativeHostLabelUI: a label that lays a native child window over itself while it is edited
// (the edit, hot-key, date-time and IP-address boxes), with what those boxes share: the window's
// teardown and the events that do not depend on what the box edits.
#pragma once

#include <windows.h>

#include <utility>

#include "uiframework/control/label.h"

namespace uifw {

// Window is the box's CNativeChildWnd; it clears the box's pointer in its final message.
template <class Window>
class CNativeHostLabelUI : public CLabelUI {
 public:
  // Clears the pointer first, so that the window's last messages find no owner, then destroys
  // the window, if any: it never reaches the freed box.
  ~CNativeHostLabelUI() override {
    Window* window = std::exchange(m_pWindow, nullptr);
    if (window != nullptr) window->DestroyForOwner();
  }

  // Mouse events of a box without mouse input go to its parent. The box's own events come next
  // (DoBoxEvent); then the shared ones: taking the focus opens the window (OpenOnFocus) unless
  // it is open, a size change asks for the focus again while the window is open, the wheel is
  // the window's while it is open, losing the focus repaints, the other mouse events are
  // ignored; everything else is the label's.
  void DoEvent(ControlEvent& event) override {
    if (PassOnMouseEvent<CLabelUI>(*this, m_pParent, event)) return;
    if (DoBoxEvent(event)) return;
    switch (event.Type) {
      case UIEVENT_SETFOCUS:
        if (IsEnabled()) {
          if (m_pWindow != nullptr) return;
          OpenOnFocus();
        }
        break;
      case UIEVENT_WINDOWSIZE:
        if (m_pWindow != nullptr && m_pManager != nullptr) m_pManager->SetFocusNeeded(this);
        break;
      case UIEVENT_SCROLLWHEEL:
        if (m_pWindow != nullptr) return;
        break;
      case UIEVENT_KILLFOCUS:
        if (IsEnabled()) Invalidate();
        break;
      case UIEVENT_MOUSEMOVE:
      case UIEVENT_BUTTONUP:
      case UIEVENT_CONTEXTMENU:
        return;
      default:
        break;
    }
    CLabelUI::DoEvent(event);
  }

  // The open native window (the IP-address box's also while hidden), or null.
  Window* GetNativeWindow() const { return m_pWindow; }

 protected:
  // The box's own handling of an event before the shared one; true when the event is done with.
  virtual bool DoBoxEvent(ControlEvent& event) = 0;
  // Opens the native window as the enabled box takes the focus.
  virtual void OpenOnFocus() = 0;

  // The text cursor over an enabled box; false (the label's cursor) over a disabled one.
  bool ShowTextCursor() {
    if (!IsEnabled()) return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
    return true;
  }

  // The start of a press on the box: false for a disabled box, which ignores it; else the paint
  // manager lets go of the mouse, so that the window can take it.
  bool BeginPress() {
    if (!IsEnabled()) return false;
    if (m_pManager != nullptr) m_pManager->ReleaseCapture();
    return true;
  }

  // Makes the window and starts it over `box` (Window::Init); leaves none when it cannot be made.
  template <class Box>
  void CreateNativeWindow(Box* box) {
    m_pWindow = new Window();
    // A window that failed after it existed has deleted itself and cleared the pointer.
    if (!m_pWindow->Init(box) && m_pWindow != nullptr) {
      delete m_pWindow;
      m_pWindow = nullptr;
    }
  }

  Window* m_pWindow = nullptr;
};

}  // namespace uifw
