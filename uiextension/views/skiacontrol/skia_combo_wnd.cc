// MyComboWnd: placement, the Skia list and the cursor clicks of the Skia combo's drop-down
// window, and the Skia combo's activation.
#include "uiextension/views/skiacontrol/skia_combo_wnd.h"

#include <stdint.h>
#include <wchar.h>

#include <algorithm>

#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/skia_layer_util.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/dpi_scaler.h"

namespace uiext {

namespace {

int ScaleBack(uifw::CPaintManagerUI* pm, int value) {
  return pm != nullptr ? DpiScale(pm, value) : value;
}

// The content height in markup units: the insets, the visible items' estimates and the padding
// between all items. Kept in 64 bits; markup sizes are untrusted.
int64_t ContentHeight(uifw::CComboUI* owner, SIZE available) {
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const RECT inset = owner->GetDropBoxInset();
  int64_t height = inset.top;
  const int count = owner->GetCount();
  for (int i = 0; i < count; ++i) {
    uifw::CControlUI* item = owner->GetItemAt(i);
    if (item == nullptr || !item->IsVisible()) continue;
    const SIZE size = item->EstimateSize(available);
    POINT point = {size.cx, size.cy};
    if (pm != nullptr) DpiScalePoint(pm, &point);
    height += point.y;
  }
  const int padding = ScaleBack(pm, owner->GetChildPadding());
  if (padding != 0 && count > 1) height += int64_t{count - 1} * padding;
  return height + inset.bottom;
}

// "dropboxoffset": two decimal numbers separated by one character, scaled by the DPI.
SIZE DropBoxOffset(uifw::CComboUI* owner) {
  LPCTSTR text = owner->GetCustomAttribute(L"dropboxoffset");
  if (text == nullptr || *text == L'\0') return SIZE{0, 0};
  wchar_t* end = nullptr;
  const long x = wcstol(text, &end, 10);
  // A text with one number has no second one to read past its end.
  const long y = *end != L'\0' ? wcstol(end + 1, nullptr, 10) : 0;
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const auto scale = [pm](long value) {
    const int v = uifw::SaturatedInt(value);
    return pm != nullptr ? pm->GetDpiScaler()->Scale(v) : v;
  };
  return SIZE{scale(x), scale(y)};
}

}  // namespace

RECT MyComboWnd::DropDownRect(uifw::CComboUI* owner) {
  const SIZE drop = owner->GetDropBoxSize();
  const RECT& combo = owner->GetPos();
  const SIZE available = {
      drop.cx > 0 ? drop.cx : uifw::SaturatedInt(int64_t{combo.right} - combo.left), drop.cy};

  // The height is reckoned in markup units, like the drop-box size, and placed in pixels.
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const int64_t content = std::max<int64_t>(ContentHeight(owner, available), 0);
  const int height_units =
      static_cast<int>(std::min<int64_t>(content, std::max<int64_t>(drop.cy, 0)));
  const int height = pm != nullptr ? pm->GetDpiScaler()->Scale(height_units) : height_units;
  RECT work;
  RECT rc = PlaceUnderCombo(owner, height, &work);
  const SIZE offset = DropBoxOffset(owner);
  ::OffsetRect(&rc, offset.cx, offset.cy);
  return rc;
}

void MyComboWnd::Init(uifw::CComboUI* owner) {
  // Made at markup size: taking the combo window's DPI at creation scales it to the rectangle.
  const RECT rc = DropDownRect(owner);
  uifw::CPaintManagerUI* pm = owner->GetManager();
  Open(owner, RECT{rc.left, rc.top, rc.left + ScaleBack(pm, rc.right - rc.left),
                   rc.top + ScaleBack(pm, rc.bottom - rc.top)});
}

uifw::CVerticalLayoutUI* MyComboWnd::CreateList() { return new CVerticalLayoutExUI(); }

void MyComboWnd::SetListSpacing(uifw::CVerticalLayoutUI* list) {
  list->SetInset(GetOwner()->GetDropBoxInset());
  list->SetChildPadding(ScaleBack(GetOwner()->GetManager(), GetOwner()->GetChildPadding()));
}

POINT MyComboWnd::MousePoint(LPARAM /*lParam*/) const {
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  return pt;
}

bool ActivateSkiaCombo(uifw::CComboUI* combo) {
  if (!combo->uifw::CControlUI::Activate()) return false;
  uifw::CPaintManagerUI* pm = combo->GetManager();
  if (pm != nullptr) pm->SendNotify(combo, L"predropdown", 0, 0, false);
  if (combo->GetDropDownWindow() != nullptr) return true;
  auto* window = new MyComboWnd();
  combo->SetDropDownWindow(window);
  window->Init(combo);
  if (pm != nullptr) pm->SendNotify(combo, L"dropdown", 0, 0, false);
  combo->Invalidate();
  return true;
}

}  // namespace uiext
