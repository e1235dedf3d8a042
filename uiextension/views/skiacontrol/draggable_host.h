// CDragableHostUI: a Skia-painted container that the user moves by dragging it and resizes by
// dragging a band along its edges.
#pragma once

#include <windows.h>

#include "uiextension/views/skiacontrol/skia_control_instances.h"

namespace uiext {

class CDragableHostUI : public CContainerExUI {
 public:
  // Where a drag began: the Windows hit-test codes.
  enum DragZone {
    kInside = 1,
    kLeft = 10,
    kRight = 11,
    kTop = 12,
    kTopLeft = 13,
    kTopRight = 14,
    kBottom = 15,
    kBottomLeft = 16,
    kBottomRight = 17,
  };

  CDragableHostUI();
  ~CDragableHostUI() override;

  static uifw::CControlUI* CreateControl();

  // "drag_area_size", then every key goes on to the container's Skia attributes.
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // Wants the set-cursor event while enabled.
  UINT GetControlFlags() const override;
  void DoEvent(uifw::ControlEvent& event) override;

  void SetDragAreaSize(int size) { m_nDragAreaSize = size; }
  // The resize band's width in window pixels.
  int GetDragAreaSize() const;
  // The zone of a point in client coordinates; the point may lie outside the host.
  int HitTest(POINT point) const;
  void SetDragCursor(POINT point) const;
  // One drag step to point: moves or resizes the host by the mouse movement.
  void OnDragMove(POINT point);

 private:
  POINT m_ptLastMouse = {0, 0};
  int m_nDragZone = 0;
  bool m_bDragging = false;
  int m_nDragAreaSize = 4;
};

}  // namespace uiext
