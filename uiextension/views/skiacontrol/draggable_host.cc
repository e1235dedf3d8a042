// CDragableHostUI: a Skia-painted container that the user moves and resizes by dragging.
#include "uiextension/views/skiacontrol/draggable_host.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>

#include "uiframework/control/attribute_value.h"
#include "uiframework/core/dpi_scaler.h"

namespace uiext {

namespace {

// Which edges a zone drags.
struct ZoneEdges {
  bool left;
  bool right;
  bool top;
  bool bottom;
};

// A corner zone sets two flags and a side zone one: kTopLeft gives left and top. kInside gives
// none, which OnDragMove takes as a move of the whole host.
ZoneEdges EdgesOf(int zone) {
  using H = CDragableHostUI;
  return ZoneEdges{zone == H::kLeft || zone == H::kTopLeft || zone == H::kBottomLeft,
                   zone == H::kRight || zone == H::kTopRight || zone == H::kBottomRight,
                   zone == H::kTop || zone == H::kTopLeft || zone == H::kTopRight,
                   zone == H::kBottom || zone == H::kBottomLeft || zone == H::kBottomRight};
}

// Computed in 64 bits: markup sizes may sit at the ends of the int range.
int ClampToInt(int64_t value, int64_t low) {
  // The clamp comes before the cast, so the narrowing cannot wrap. low is INT_MIN for a position
  // and 0 for a size.
  return static_cast<int>(std::clamp<int64_t>(value, low, INT_MAX));
}

}  // namespace

CDragableHostUI::CDragableHostUI() = default;

CDragableHostUI::~CDragableHostUI() = default;

uifw::CControlUI* CDragableHostUI::CreateControl() { return new CDragableHostUI(); }

void CDragableHostUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && std::wcscmp(pstrName, L"drag_area_size") == 0) {
    SetDragAreaSize(uifw::ParseIntValue(pstrValue));
  }
  CContainerExUI::SetAttribute(pstrName, pstrValue);
}

UINT CDragableHostUI::GetControlFlags() const {
  return IsEnabled() ? uifw::ControlFlagSetCursor : 0;
}

int CDragableHostUI::GetDragAreaSize() const {
  uifw::CPaintManagerUI* pm = GetManager();
  // The stored size stays in markup units and is scaled on each call, so the band follows the
  // manager's current scaling; without a manager it is used unscaled.
  return pm != nullptr ? pm->GetDpiScaler()->Scale(m_nDragAreaSize) : m_nDragAreaSize;
}

// The tests are one-sided, so a point beyond an edge counts as being on that edge. With a host
// from x 0 to 100 and a band of 4, x 3 is left, 4 to 96 is neither, and 97 is right. Where the
// bands overlap in a small host, top wins over bottom and left over right.
int CDragableHostUI::HitTest(POINT point) const {
  const int band = GetDragAreaSize();
  const RECT& pos = GetPos();
  const bool top = point.y < pos.top + band;
  const bool bottom = !top && point.y > pos.bottom - band;
  const bool left = point.x < pos.left + band;
  const bool right = !left && point.x > pos.right - band;
  if (top) return left ? kTopLeft : right ? kTopRight : kTop;
  if (bottom) return left ? kBottomLeft : right ? kBottomRight : kBottom;
  return left ? kLeft : right ? kRight : kInside;
}

void CDragableHostUI::SetDragCursor(POINT point) const {
  LPCWSTR cursor = IDC_SIZEALL;
  switch (HitTest(point)) {
    case kLeft:
    case kRight:
      cursor = IDC_SIZEWE;
      break;
    case kTop:
    case kBottom:
      cursor = IDC_SIZENS;
      break;
    case kTopLeft:
    case kBottomRight:
      cursor = IDC_SIZENWSE;
      break;
    case kTopRight:
    case kBottomLeft:
      cursor = IDC_SIZENESW;
      break;
    default:
      break;
  }
  ::SetCursor(::LoadCursorW(nullptr, cursor));
}

void CDragableHostUI::OnDragMove(POINT point) {
  uifw::CPaintManagerUI* pm = GetManager();
  auto scale_back = [pm](int value) {
    return pm != nullptr ? pm->GetDpiScaler()->ScaleBack(value) : value;
  };
  // The movement negated, in markup units.
  const int dx = scale_back(m_ptLastMouse.x - point.x);
  // Dragging the left edge from x 100 to 110, unscaled, gives dx -10: the width shrinks by 10 and
  // x grows by 10, so the right edge stays put. On the right edge the same dx widens the host by
  // 10 and leaves x alone.
  const int dy = scale_back(m_ptLastMouse.y - point.y);
  const ZoneEdges edges = EdgesOf(m_nDragZone);
  int64_t x = m_cXY.cx;
  int64_t y = m_cXY.cy;
  int64_t width = m_cxyFixed.cx;
  int64_t height = m_cxyFixed.cy;
  if (edges.left || edges.right || edges.top || edges.bottom) {
    if (edges.left) {
      width += dx;
      x -= dx;
    }
    if (edges.right) width -= dx;
    if (edges.top) {
      height += dy;
      y -= dy;
    }
    if (edges.bottom) height -= dy;
  } else {
    x -= dx;
    y -= dy;
  }
  // A size below zero would turn the host inside out.
  m_cXY = SIZE{ClampToInt(x, INT_MIN), ClampToInt(y, INT_MIN)};
  m_cxyFixed = SIZE{ClampToInt(width, 0), ClampToInt(height, 0)};
  NeedParentUpdate();
  // The next step measures from here; otherwise each move would add the earlier distance again.
  m_ptLastMouse = point;
  // Sent last, so a handler finds the new position, size and mouse point already stored.
  if (pm != nullptr) pm->SendNotify(this, L"dragareachanged");
}

void CDragableHostUI::DoEvent(uifw::ControlEvent& event) {
  if (uifw::PassOnMouseEvent<CContainerExUI>(*this, m_pParent, event)) return;
  switch (event.Type) {
    case uifw::UIEVENT_SETFOCUS:
    case uifw::UIEVENT_KILLFOCUS:
      Invalidate();
      break;
    case uifw::UIEVENT_BUTTONDOWN:
    // Windows reports the second press of a double click as this event instead of a button-down,
    // so it must be able to start a drag too.
    case uifw::UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        m_bDragging = true;
        m_ptLastMouse = event.ptMouse;
        // The zone is fixed at the press, so the drag keeps its edges even when the pointer leaves
        // the band.
        m_nDragZone = HitTest(event.ptMouse);
      }
      return;
    case uifw::UIEVENT_BUTTONUP:
      if (m_bDragging) {
        // Cleared before the notification, so a handler already sees the drag as over. IsEnabled
        // is not asked here, so a host disabled in mid-drag still ends it.
        m_bDragging = false;
        if (m_pParent != nullptr) m_pParent->NeedParentUpdate();
        if (GetManager() != nullptr) GetManager()->SendNotify(this, L"dragend");
      }
      return;
    case uifw::UIEVENT_MOUSEMOVE:
      if (m_bDragging) OnDragMove(event.ptMouse);
      return;
    case uifw::UIEVENT_SETCURSOR:
      SetDragCursor(event.ptMouse);
      return;
    default:
      break;
  }
  // Focus changes arrive here after their repaint, along with every type not handled above; mouse
  // presses, releases, moves and set-cursor events do not.
  CContainerExUI::DoEvent(event);
}

}  // namespace uiext
