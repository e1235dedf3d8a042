// CVerticalLayoutUI: places its children one below the other from top to bottom.
#include "uiframework/layout/vertical_layout.h"

#include <new>

#include "uiframework/control/attribute_value.h"

namespace uifw {

// Runs children down the vertical axis, with a separator that can take events and paint on top.
// Layout has two steps, storing the rectangle in the base control and then calling
// ArrangeBoxLayout for the vertical axis. Attributes, control flags, event handling and
// post-painting all meet in m_separator, whose thickness and immediate mode are set through this
// class.
CVerticalLayoutUI::CVerticalLayoutUI() = default;

CVerticalLayoutUI::~CVerticalLayoutUI() = default;

// Allocation failure yields null instead of an exception, so callers have to check the result.
CControlUI* CVerticalLayoutUI::CreateControl() { return new (std::nothrow) CVerticalLayoutUI(); }

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"VerticalLayout") == 0) return this;
  return CContainerUI::GetInterface(name);
}

UINT CVerticalLayoutUI::GetControlFlags() const { return m_separator.GetControlFlags(*this); }

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Stores the rectangle that the arranging step and the separator's later calls with m_rcItem
  // depend on, so it cannot move below the next line.
  CControlUI::SetPos(rc, bNeedInvalidate);
  ArrangeBoxLayout(*this, LayoutAxis::kVertical);
}

void CVerticalLayoutUI::DoEvent(ControlEvent& event) {
  // The separator is asked first; the container handles just what it declines.
  if (!m_separator.DoEvent(*this, m_rcItem, m_cxyFixed, event)) CContainerUI::DoEvent(event);
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // A missing name is dropped here, before any comparison, and does not reach the base class.
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  if (CompareNoCaseAscii(pstrName, L"sepheight") == 0) {
    SetSepHeight(ParseIntValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"sepimm") == 0) {
    SetSepImmMode(ParseBoolValue(pstrValue));
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CVerticalLayoutUI::DoPostPaint(HDC hDC, const RECT& /*rcPaint*/) {
  m_separator.DoPostPaint(hDC);
}

void CVerticalLayoutUI::SetSepHeight(int iHeight) { m_separator.SetSize(iHeight); }

int CVerticalLayoutUI::GetSepHeight() const { return m_separator.GetSize(); }

void CVerticalLayoutUI::SetSepImmMode(bool bImmediately) {
  m_separator.SetImmMode(*this, bImmediately);
}

bool CVerticalLayoutUI::IsSepImmMode() const { return m_separator.IsImmMode(); }

RECT CVerticalLayoutUI::GetThumbRect(bool bUseNew) const {
  return m_separator.GetThumbRect(m_rcItem, bUseNew);
}

UINT CVerticalLayoutUI::GetSepButtonState() const { return m_separator.GetButtonState(); }

}  // namespace uifw
