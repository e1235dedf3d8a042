// CComboBoxUI: a combo drawn from one arrow image of five state cells side by side, which paints
// its selected item itself in the rest of the box.
#include "uiframework/control/combo_box.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/button.h"
#include "uiframework/control/list_interfaces.h"
#include "uiframework/control/saturate.h"

namespace uifw {

CComboBoxUI::CComboBoxUI() = default;

CComboBoxUI::~CComboBoxUI() = default;

CControlUI* CComboBoxUI::CreateControl() { return new (std::nothrow) CComboBoxUI(); }

LPCTSTR CComboBoxUI::GetClass() const { return L"ComboBoxUI"; }

void CComboBoxUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"arrowimage") == 0) {
    SetArrowImage(pstrValue != nullptr ? pstrValue : L"");
  } else {
    CComboUI::SetAttribute(pstrName, pstrValue);
  }
}

int CComboBoxUI::GetArrowCell() {
  m_uButtonState = WithFocusAndEnabledBits(*this, m_uButtonState);
  if ((m_uButtonState & kStateDisabled) != 0) return kArrowDisabled;
  if ((m_uButtonState & kStatePushed) != 0) return kArrowPushed;
  if ((m_uButtonState & kStateHot) != 0) return kArrowHot;
  if ((m_uButtonState & kStateFocused) != 0) return kArrowFocused;
  return kArrowNormal;
}

CUIString CComboBoxUI::MakeArrowModifier(int cell) {
  CUIString modifier = m_sArrowImage;
  const int source = modifier.Find(L"source");
  // Without a source rectangle there are no cells to cut.
  if (source < 0) return CUIString();
  const int open = modifier.Find(L'\'', source + 7);
  const int close = open < 0 ? -1 : modifier.Find(L'\'', open + 1);
  if (close < 0) return CUIString();

  int rc[4] = {0, 0, 0, 0};
  ParseIntList(modifier.GetData() + open + 1, rc, 4);
  m_nArrowWidth = SaturatedInt((static_cast<long long>(rc[2]) - rc[0]) / kArrowCells);
  const long long cell_left = rc[0] + static_cast<long long>(cell) * m_nArrowWidth;
  const RECT cut = SaturatedRect(cell_left, rc[1], cell_left + m_nArrowWidth, rc[3]);

  CUIString cells;
  cells.FormatShort(L"source='%d,%d,%d,%d'", cut.left, cut.top, cut.right, cut.bottom);
  return modifier.Left(source) + cells + modifier.Mid(close + 1);
}

RECT CComboBoxUI::GetArrowRect() const {
  const long long border = GetBorderSize();
  const long long right = static_cast<long long>(m_rcItem.right) - m_rcItem.left - border;
  const long long bottom = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top - border;
  return SaturatedRect(right - Scaled(m_nArrowWidth), border, right, bottom);
}

void CComboBoxUI::PaintStatusImage(HDC hDC) {
  if (m_sArrowImage.IsEmpty()) {
    CComboUI::PaintStatusImage(hDC);
    return;
  }
  const CUIString modifier = MakeArrowModifier(GetArrowCell());
  if (modifier.IsEmpty()) return;
  DrawImageOnPixels(hDC, m_sArrowImage.GetData(), GetArrowRect(), modifier.GetData());
}

void CComboBoxUI::PaintText(HDC hDC) {
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  rc.right = SaturatedInt(static_cast<long long>(rc.right) - Scaled(m_nArrowWidth));
  if (m_iCurSel < 0) return;
  CControlUI* item = GetItemAt(m_iCurSel);
  if (item == nullptr) return;
  if (auto* list_item = static_cast<IListItemUI*>(item->GetInterface(L"ListItem"))) {
    list_item->DrawItemText(hDC, rc);
    return;
  }
  // Any other control is painted whole in the text area for the moment. Its paint walk sets the
  // rectangle its painters fill; a bare DoPaint would fill the one of its last paint.
  const RECT saved = item->GetPos();
  item->SetPos(rc, true);
  item->Paint(hDC, rc, nullptr);
  item->SetPos(saved, true);
}

}  // namespace uifw
