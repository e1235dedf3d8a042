// CCheckBoxUI: an option that can toggle itself on a button press and reports "checkclick".
#include "uiframework/control/check_box.h"

#include "uiframework/control/attribute_value.h"

namespace uifw {

// Toggles the selection on the press instead of waiting for the release, provided automatic
// checking is on. DoEvent goes through Selected, which passes the new state on as 1 or 0, and then
// tells the manager.
CCheckBoxUI::CCheckBoxUI() = default;

CCheckBoxUI::~CCheckBoxUI() = default;

CControlUI* CCheckBoxUI::CreateControl() { return new CCheckBoxUI(); }

LPCTSTR CCheckBoxUI::GetClass() const { return L"CheckBoxUI"; }

LPVOID CCheckBoxUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"CheckBox") == 0) return this;
  return COptionUI::GetInterface(name);
}

void CCheckBoxUI::Selected(bool bSelected, bool bTriggerEvent) {
  ChangeSelected(bSelected, bTriggerEvent, bSelected ? 1 : 0);
}

void CCheckBoxUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<COptionUI>(*this, m_pParent, event)) return;
  if (m_bAutoCheck && (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) &&
      ::PtInRect(&m_rcItem, event.ptMouse) && IsEnabled()) {
    // The state changes before "checkclick" is sent, so a listener that asks IsChecked gets the
    // new value. The return keeps the same press from the option's own handling.
    Selected(!IsSelected(), true);
    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"checkclick");
    Invalidate();
    return;
  }
  COptionUI::DoEvent(event);
}

void CCheckBoxUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"EnableAutoCheck") == 0) {
    SetAutoCheck(ParseBoolValue(pstrValue));
  }
  // Every attribute goes on to the option, this one included.
  COptionUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace uifw
