// CHorizontalLayoutUI: places its children side by side from left to right.
#include "uiframework/layout/horizontal_layout.h"

#include <new>

#include "uiframework/control/attribute_value.h"

namespace uifw {

// Stacks children along the horizontal axis and adds a separator that reacts to events and paints
// over the result. SetPos stores the rectangle through the base control, then leaves the placing
// to ArrangeBoxLayout. The m_separator member is the shared state: attributes configure it, it
// supplies the control flags, sees events before the container does and draws in the post-paint
// step.
CHorizontalLayoutUI::CHorizontalLayoutUI() = default;

CHorizontalLayoutUI::~CHorizontalLayoutUI() = default;

CControlUI* CHorizontalLayoutUI::CreateControl() {
  return new (std::nothrow) CHorizontalLayoutUI();
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
  // The pointer leaves as a void*, so a caller must cast it back to exactly CHorizontalLayoutUI.
  if (CompareNoCaseAscii(name, L"HorizontalLayout") == 0) return this;
  return CContainerUI::GetInterface(name);
}

UINT CHorizontalLayoutUI::GetControlFlags() const { return m_separator.GetControlFlags(*this); }

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Must come first: ArrangeBoxLayout receives no rectangle, just this control, so the new one has
  // to be stored before the children are placed.
  CControlUI::SetPos(rc, bNeedInvalidate);
  ArrangeBoxLayout(*this, LayoutAxis::kHorizontal);
}

void CHorizontalLayoutUI::DoEvent(ControlEvent& event) {
  // An event the separator reports as handled stops here and the container does not see it.
  if (!m_separator.DoEvent(*this, m_rcItem, m_cxyFixed, event)) CContainerUI::DoEvent(event);
}

void CHorizontalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A null value becomes empty text, so the parsers and the base class get a valid pointer.
  if (pstrValue == nullptr) pstrValue = L"";
  if (CompareNoCaseAscii(pstrName, L"sepwidth") == 0) {
    SetSepWidth(ParseIntValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"sepimm") == 0) {
    SetSepImmMode(ParseBoolValue(pstrValue));
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CHorizontalLayoutUI::DoPostPaint(HDC hDC, const RECT& /*rcPaint*/) {
  m_separator.DoPostPaint(hDC);
}

void CHorizontalLayoutUI::SetSepWidth(int iWidth) { m_separator.SetSize(iWidth); }

int CHorizontalLayoutUI::GetSepWidth() const { return m_separator.GetSize(); }

void CHorizontalLayoutUI::SetSepImmMode(bool bImmediately) {
  m_separator.SetImmMode(*this, bImmediately);
}

bool CHorizontalLayoutUI::IsSepImmMode() const { return m_separator.IsImmMode(); }

RECT CHorizontalLayoutUI::GetThumbRect(bool bUseNew) const {
  return m_separator.GetThumbRect(m_rcItem, bUseNew);
}

UINT CHorizontalLayoutUI::GetSepButtonState() const { return m_separator.GetButtonState(); }

}  // namespace uifw
