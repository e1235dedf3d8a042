// COptionUI: a button with a selected state, optionally one of a named group of the window in
// which selecting one option deselects the others.
#include "uiframework/control/option.h"

#include "uiframework/control/attribute_value.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Keeps a button's selected state and, when a group name is set, a group in which one option at a
// time is picked. A click goes through Activate to Selected and on to ChangeSelected, which
// records the option with the paint manager, deselects the members recorded before it and sends
// the notification. The painting overrides use the selected pictures, colours and font while the
// option is selected and otherwise hand over to the button. Group membership is held by the paint
// manager under the group's name, so the option has to leave before its name changes or it is
// deleted.
COptionUI::COptionUI() = default;

COptionUI::~COptionUI() { LeaveGroup(); }

CControlUI* COptionUI::CreateControl() { return new COptionUI(); }

LPCTSTR COptionUI::GetClass() const { return L"OptionUI"; }

LPVOID COptionUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Option") == 0) return this;
  return CButtonUI::GetInterface(name);
}

// Does nothing until both a manager and a name are there, so SetGroup and SetManager may come in
// either order; whichever completes the pair joins. An option that is already selected is recorded
// at once, so that the next selection in the group finds it and deselects it.
void COptionUI::JoinGroup() {
  if (m_pManager == nullptr || m_sGroupName.IsEmpty()) return;
  // Under a new manager the entry in the old manager's list has to go first, because
  // m_pGroupManager remembers only one manager.
  if (m_pGroupManager != m_pManager) LeaveGroup();
  m_pManager->AddOptionGroup(m_sGroupName.GetData(), this);
  m_pGroupManager = m_pManager;
  if (m_bSelected) m_pGroupManager->MarkOptionSelected(m_sGroupName.GetData(), this);
}

// Works through m_pGroupManager rather than m_pManager, which may be null or another manager by
// now. Calling it without having joined is harmless.
void COptionUI::LeaveGroup() {
  if (m_pGroupManager != nullptr && !m_sGroupName.IsEmpty()) {
    m_pGroupManager->RemoveOptionGroup(m_sGroupName.GetData(), this);
  }
  m_pGroupManager = nullptr;
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CControlUI::SetManager(manager, parent, init);
  if (init) JoinGroup();
}

void COptionUI::SetGroup(LPCTSTR pStrGroupName) {
  const bool empty = pStrGroupName == nullptr || *pStrGroupName == L'\0';
  if (!empty && m_sGroupName == pStrGroupName) return;
  // Has to run while m_sGroupName still holds the old name, since the entry is removed by that
  // name.
  LeaveGroup();
  m_sGroupName = empty ? L"" : pStrGroupName;
  JoinGroup();
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
  ChangeSelected(bSelected, bTriggerEvent, 0);
}

void COptionUI::ChangeSelected(bool bSelected, bool bTriggerEvent, WPARAM notify_param) {
  // Asking for the state the option already has ends here, with no repaint and no notification.
  // This also ends a click on the selected member of a group.
  if (m_bSelected == bSelected) return;
  m_bSelected = bSelected;
  if (m_bSelected) {
    m_uButtonState |= ButtonStateSelected;
    if (m_pGroupManager != nullptr) {
      m_pGroupManager->MarkOptionSelected(m_sGroupName.GetData(), this);
    }
  } else {
    m_uButtonState &= ~ButtonStateSelected;
  }
  if (m_pManager != nullptr) {
    if (!m_sGroupName.IsEmpty()) {
      // A grouped option that is deselected stops here without a notification. With A selected and
      // B clicked, B is recorded, A is deselected silently, and then B alone sends
      // "selectchanged". Without a group, deselecting does notify.
      if (!m_bSelected) {
        Invalidate();
        return;
      }
      // Deselecting an option that is not selected changes nothing, so only the members
      // recorded as selected are visited.
      LPCTSTR group = m_sGroupName.GetData();
      for (CControlUI* control : m_pManager->TakeSelectedOptions(group, this)) {
        if (auto* option = static_cast<COptionUI*>(control->GetInterface(L"Option"))) {
          option->Selected(false, bTriggerEvent);
        }
      }
    }
    if (bTriggerEvent) m_pManager->SendNotify(this, L"selectchanged", notify_param);
  }
  Invalidate();
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  // In a group a click can only select; without one it toggles.
  Selected(m_sGroupName.IsEmpty() ? !m_bSelected : true, true);
  return true;
}

void COptionUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  // Both branches replace the whole state word, so hot and pushed bits do not outlive the change.
  // Disabling drops the selected bit as well, which is why enabling rebuilds it from m_bSelected.
  if (!enable) {
    m_uButtonState = ButtonStateDisabled;
  } else {
    m_uButtonState = m_bSelected ? ButtonStateSelected : 0;
  }
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"group")) {
    SetGroup(pstrValue);
  } else if (is(L"selected")) {
    // Notifies as a click would, provided the option already has a manager.
    Selected(ParseBoolValue(pstrValue), true);
  } else if (is(L"selectedimage")) {
    SetSelectedImage(pstrValue);
  } else if (is(L"selectedhotimage")) {
    SetSelectedHotImage(pstrValue);
  } else if (is(L"selectedpushedimage")) {
    SetSelectedPushedImage(pstrValue);
  } else if (is(L"selectedforeimage")) {
    SetSelectedForeImage(pstrValue);
  } else if (is(L"selecteddisimage")) {
    SetSelectedDisabledImage(pstrValue);
  } else if (is(L"selectedstateimage")) {
    SetSelectedStateImage(pstrValue);
  } else if (is(L"selectedstatecount")) {
    SetSelectedStateCount(ParseIntValue(pstrValue));
  } else if (is(L"selectedbkcolor")) {
    SetSelectedBkColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"selectedtextcolor")) {
    SetSelectedTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"selectedfont")) {
    SetSelectedFont(ParseIntValue(pstrValue));
  } else {
    CButtonUI::SetAttribute(pstrName, pstrValue);
  }
}

void COptionUI::SetSelectedImage(LPCTSTR pStrImage) { StoreImage(m_sSelectedImage, pStrImage); }
void COptionUI::SetSelectedHotImage(LPCTSTR pStrImage) {
  StoreImage(m_sSelectedHotImage, pStrImage);
}
void COptionUI::SetSelectedPushedImage(LPCTSTR pStrImage) {
  StoreImage(m_sSelectedPushedImage, pStrImage);
}
void COptionUI::SetSelectedForeImage(LPCTSTR pStrImage) {
  StoreImage(m_sSelectedForeImage, pStrImage);
}
void COptionUI::SetSelectedDisabledImage(LPCTSTR pStrImage) {
  StoreImage(m_sSelectedDisabledImage, pStrImage);
}
LPCTSTR COptionUI::GetSelectedStateImage() { return m_sSelectedStateImage.GetData(); }
void COptionUI::SetSelectedStateImage(LPCTSTR pStrImage) {
  StoreImage(m_sSelectedStateImage, pStrImage);
}

void COptionUI::SetSelectedStateCount(int nCount) {
  m_nSelectedStateCount = nCount;
  Invalidate();
}

void COptionUI::SetSelectedFont(int index) {
  m_iSelectedFont = index;
  Invalidate();
}

SIZE COptionUI::EstimateSize(SIZE szAvailable) {
  if (m_bSelected && m_iSelectedFont != -1) {
    return EstimateSizeWithFont(szAvailable, m_iSelectedFont);
  }
  return CLabelUI::EstimateSize(szAvailable);
}

void COptionUI::PaintBkColor(HDC hDC) {
  // A selected option without a selected colour (0) gets no fill at all; the button's own
  // background is not used in its place.
  if (!m_bSelected) {
    CButtonUI::PaintBkColor(hDC);
    return;
  }
  if (m_dwSelectedBkColor != 0) {
    CDrawEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
  }
}

void COptionUI::PaintStatusImage(HDC hDC) {
  if (!m_bSelected) {
    CButtonUI::PaintStatusImage(hDC);
    return;
  }
  // Cuts the strip into separate pictures once: filling m_sSelectedImage makes this condition
  // false at later paints. A count of 1 gives only the base picture, 2 uses the second cell for
  // both hot and pushed, and 3 gives pushed the third cell.
  if (!m_sSelectedStateImage.IsEmpty() && m_nSelectedStateCount > 0 && m_sSelectedImage.IsEmpty()) {
    CUIString cells[kMaxStateCells];
    if (CutStateCells(m_pManager, m_sSelectedStateImage, m_nSelectedStateCount, cells)) {
      m_sSelectedImage = cells[0];
      if (m_nSelectedStateCount >= 2) m_sSelectedHotImage = m_sSelectedPushedImage = cells[1];
      if (m_nSelectedStateCount >= 3) m_sSelectedPushedImage = cells[2];
    }
  }

  const CUIString* image = nullptr;
  // The first state that is set and has a picture wins. An option both pushed and hot shows the
  // pushed picture, or the hot one when no pushed picture was given.
  if ((m_uButtonState & ButtonStatePushed) != 0 && !m_sSelectedPushedImage.IsEmpty()) {
    image = &m_sSelectedPushedImage;
  } else if ((m_uButtonState & ButtonStateHot) != 0 && !m_sSelectedHotImage.IsEmpty()) {
    image = &m_sSelectedHotImage;
  } else if ((m_uButtonState & ButtonStateDisabled) != 0 && !m_sSelectedDisabledImage.IsEmpty()) {
    image = &m_sSelectedDisabledImage;
  }
  DrawStateImage(*this, hDC, image, m_sSelectedImage);
}

void COptionUI::PaintForeImage(HDC hDC) {
  // When the selected picture is missing or cannot be drawn, the button's fore image is painted
  // instead.
  if (m_bSelected && !m_sSelectedForeImage.IsEmpty() &&
      DrawImage(hDC, m_sSelectedForeImage.GetData())) {
    return;
  }
  CButtonUI::PaintForeImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
  // Tests the state bit, not m_bSelected as the other painters do. Disabling drops that bit, so
  // the text is then painted the button's way.
  if ((m_uButtonState & ButtonStateSelected) == 0) {
    CButtonUI::PaintText(hDC);
    return;
  }
  // The selected colour serves this paint only; the option's own text colour comes back after.
  const DWORD own_text_color = m_dwTextColor;
  if (m_dwSelectedTextColor != 0) m_dwTextColor = m_dwSelectedTextColor;
  TakeDefaultTextColors();
  const CUIString text = GetText();
  if (!text.IsEmpty()) {
    DrawLabelText(hDC, text, IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor,
                  m_iSelectedFont != -1 ? m_iSelectedFont : m_iFont);
  }
  m_dwTextColor = own_text_color;
}

}  // namespace uifw
