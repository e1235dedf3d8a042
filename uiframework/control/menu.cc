// CMenuUI: item routing and the menu's size.
#include "uiframework/control/menu.h"

#include <algorithm>
#include <new>

#include "uiframework/control/list_header.h"
#include "uiframework/control/saturate.h"

namespace uifw {

namespace {

// Hides the sub-items inside an item that joins a menu.
void HideSubItems(CControlUI* pItem) {
  // An item that is no container has nothing to hide. Children that are not menu elements keep
  // their visibility, since they belong to the item's own content.
  auto* container = static_cast<CContainerUI*>(pItem->GetInterface(L"Container"));
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i) {
    CControlUI* child = container->GetItemAt(i);
    if (IsMenuElement(child)) child->SetInternVisible(false);
  }
}

}  // namespace

bool IsMenuElement(CControlUI* pControl) {
  return pControl != nullptr && pControl->GetInterface(L"MenuElement") != nullptr;
}

CMenuUI::CMenuUI() { GetHeader()->SetVisible(false); }

CMenuUI::~CMenuUI() = default;

CControlUI* CMenuUI::CreateControl() { return new (std::nothrow) CMenuUI(); }

LPCTSTR CMenuUI::GetClass() const { return L"MenuUI"; }

LPVOID CMenuUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Menu") == 0) return static_cast<CMenuUI*>(this);
  return CListUI::GetInterface(name);
}

SIZE CMenuUI::EstimateSize(SIZE szAvailable) {
  // Summed in 64 bits and clamped only on return, so many tall items cannot wrap the height.
  long long height = 0;
  int width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* item = GetItemAt(i);
    if (!item->IsVisible()) continue;
    const SIZE size = item->EstimateSize(szAvailable);
    height += size.cy;
    width = std::max<int>(width, size.cx);
  }
  const int scale = m_pManager != nullptr ? m_pManager->GetDpiScaler()->GetScale() : 100;
  // SetFixedWidth takes an unscaled width, while the estimates are in scaled pixels. At a scale of
  // 150, a widest item of 225 gives 225 * 100 / 150 = 150, which scales back to 225.
  const int unscaled = MulDiv(width, 100, scale);
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* item = GetItemAt(i);
    if (!item->IsVisible()) continue;
    // An unchanged width asks for no new layout.
    if (item->GetFixedWidth() != Scaled(unscaled)) item->SetFixedWidth(unscaled);
  }
  return SIZE{width, SaturatedInt(height)};
}

int CMenuUI::GetItemIndex(CControlUI* pControl) const {
  // A control that is no menu element, null included, gets -1 here without reaching the list's own
  // lookup.
  if (!IsMenuElement(pControl)) return -1;
  return CListUI::GetItemIndex(pControl);
}

bool CMenuUI::SetItemIndex(CControlUI* pControl, int iIndex) {
  if (!IsMenuElement(pControl)) return false;
  return CListUI::SetItemIndex(pControl, iIndex);
}

bool CMenuUI::Add(CControlUI* pControl) {
  if (!IsMenuElement(pControl)) return false;
  // Both ways of adding hide the sub-items first, so they are not shown inside the item;
  // ShowSubItems reveals them when the item's sub-menu is about to open.
  HideSubItems(pControl);
  return CListUI::Add(pControl);
}

bool CMenuUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!IsMenuElement(pControl)) return false;
  HideSubItems(pControl);
  return CListUI::AddAt(pControl, iIndex);
}

bool CMenuUI::Remove(CControlUI* pControl) {
  if (!IsMenuElement(pControl)) return false;
  return CListUI::Remove(pControl);
}

}  // namespace uifw
