// CControlFactory: the process-wide registry from control class names to their creators.
#include "uiframework/core/control_factory.h"

#include "uiframework/control/activex.h"
#include "uiframework/control/button.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/color_palette.h"
#include "uiframework/control/combo.h"
#include "uiframework/control/combo_box.h"
#include "uiframework/control/container.h"
#include "uiframework/control/control.h"
#include "uiframework/control/date_time.h"
#include "uiframework/control/edit.h"
#include "uiframework/control/fade_button.h"
#include "uiframework/control/flash.h"
#include "uiframework/control/gif_anim.h"
#include "uiframework/control/group_box.h"
#include "uiframework/control/hot_key.h"
#include "uiframework/control/ip_address.h"
#include "uiframework/control/ip_address_ex.h"
#include "uiframework/control/label.h"
#include "uiframework/control/list.h"
#include "uiframework/control/list_container_element.h"
#include "uiframework/control/list_container_header_item.h"
#include "uiframework/control/list_ex.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/control/list_text_element.h"
#include "uiframework/control/list_text_ext_element.h"
#include "uiframework/control/menu.h"
#include "uiframework/control/menu_element.h"
#include "uiframework/control/option.h"
#include "uiframework/control/progress.h"
#include "uiframework/control/rich_edit.h"
#include "uiframework/control/ring.h"
#include "uiframework/control/roll_text.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/control/slider.h"
#include "uiframework/control/text.h"
#include "uiframework/control/tree_node.h"
#include "uiframework/control/tree_view.h"
#include "uiframework/control/web_browser.h"
#include "uiframework/layout/animation_tab_layout.h"
#include "uiframework/layout/child_layout.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/tab_layout.h"
#include "uiframework/layout/tile_layout.h"
#include "uiframework/layout/vertical_layout.h"

namespace uifw {

// The built-in control classes, in the framework's registration order.
CControlFactory::CControlFactory() {
  // RegisterControl stores the names in lower case, so this entry is kept as "cbuttonui" in the
  // case of CButtonUI. The "C" in front and "UI" behind matter: CreateControlForElement adds
  // exactly these to an element name, so a class named otherwise can be created only by its full
  // name.
  RegisterControl(L"CControlUI", &CControlUI::CreateControl);
  RegisterControl(L"CContainerUI", &CContainerUI::CreateControl);
  RegisterControl(L"CButtonUI", &CButtonUI::CreateControl);
  RegisterControl(L"CComboUI", &CComboUI::CreateControl);
  RegisterControl(L"CEditUI", &CEditUI::CreateControl);
  RegisterControl(L"CLabelUI", &CLabelUI::CreateControl);
  RegisterControl(L"CListUI", &CListUI::CreateControl);
  RegisterControl(L"CListHeaderUI", &CListHeaderUI::CreateControl);
  RegisterControl(L"CListHeaderItemUI", &CListHeaderItemUI::CreateControl);
  RegisterControl(L"CListLabelElementUI", &CListLabelElementUI::CreateControl);
  RegisterControl(L"CListTextElementUI", &CListTextElementUI::CreateControl);
  RegisterControl(L"CListContainerElementUI", &CListContainerElementUI::CreateControl);
  RegisterControl(L"COptionUI", &COptionUI::CreateControl);
  RegisterControl(L"CCheckBoxUI", &CCheckBoxUI::CreateControl);
  RegisterControl(L"CProgressUI", &CProgressUI::CreateControl);
  RegisterControl(L"CRichEditUI", &CRichEditUI::CreateControl);
  RegisterControl(L"CScrollBarUI", &CScrollBarUI::CreateControl);
  RegisterControl(L"CTextUI", &CTextUI::CreateControl);
  RegisterControl(L"CTreeNodeUI", &CTreeNodeUI::CreateControl);
  RegisterControl(L"CTreeViewUI", &CTreeViewUI::CreateControl);
  RegisterControl(L"CChildLayoutUI", &CChildLayoutUI::CreateControl);
  RegisterControl(L"CHorizontalLayoutUI", &CHorizontalLayoutUI::CreateControl);
  RegisterControl(L"CTabLayoutUI", &CTabLayoutUI::CreateControl);
  RegisterControl(L"CTileLayoutUI", &CTileLayoutUI::CreateControl);
  RegisterControl(L"CVerticalLayoutUI", &CVerticalLayoutUI::CreateControl);
  RegisterControl(L"CRollTextUI", &CRollTextUI::CreateControl);
  RegisterControl(L"CRingUI", &CRingUI::CreateControl);
  RegisterControl(L"CAnimationTabLayoutUI", &CAnimationTabLayoutUI::CreateControl);
  RegisterControl(L"CFadeButtonUI", &CFadeButtonUI::CreateControl);
  RegisterControl(L"CGifAnimUI", &CGifAnimUI::CreateControl);
  RegisterControl(L"CIPAddressUI", &CIPAddressUI::CreateControl);
  RegisterControl(L"CIPAddressExUI", &CIPAddressExUI::CreateControl);
  RegisterControl(L"CGroupBoxUI", &CGroupBoxUI::CreateControl);
  RegisterControl(L"CColorPaletteUI", &CColorPaletteUI::CreateControl);
  RegisterControl(L"CMenuUI", &CMenuUI::CreateControl);
  RegisterControl(L"CMenuElementUI", &CMenuElementUI::CreateControl);
  RegisterControl(L"CSliderUI", &CSliderUI::CreateControl);
  RegisterControl(L"CComboBoxUI", &CComboBoxUI::CreateControl);
  RegisterControl(L"CDateTimeUI", &CDateTimeUI::CreateControl);
  RegisterControl(L"CHotKeyUI", &CHotKeyUI::CreateControl);
  RegisterControl(L"CListExUI", &CListExUI::CreateControl);
  RegisterControl(L"CListContainerHeaderItemUI", &CListContainerHeaderItemUI::CreateControl);
  RegisterControl(L"CListTextExtElementUI", &CListTextExtElementUI::CreateControl);
  RegisterControl(L"CActiveXUI", &CActiveXUI::CreateControl);
  // The creator must be the class's own static function. A derived control that declares none
  // would still compile here, because the name would resolve to the one inherited from its base,
  // and the entry would then build a plain base object.
  RegisterControl(L"CWebBrowserUI", &CWebBrowserUI::CreateControl);
  RegisterControl(L"CFlashUI", &CFlashUI::CreateControl);
}

CControlFactory::~CControlFactory() = default;

CControlFactory* CControlFactory::GetInstance() {
  // The instance is created on first use, and the language makes that initialization happen once
  // even with several threads. It is never deleted, so code that runs during program exit can
  // still use it. This covers only the creation: the map itself has no lock here.
  static CControlFactory* const instance = new CControlFactory();
  return instance;
}

void CControlFactory::RegisterControl(const CUIString& class_name, CreateClass creator) {
  std::wstring key(class_name.GetData());
  // Keys are folded when stored and names when looked up, in Create. Both must use the same
  // function, or registered classes would no longer be found.
  for (wchar_t& c : key) c = ToLowerAscii(c);
  // emplace keeps an entry that already exists, so the first registration of a name wins.
  // Registering "cbuttonui" after the constructor has run does not replace the built-in button.
  m_mapControl.emplace(std::move(key), creator);
}

CControlUI* CControlFactory::CreateControl(const CUIString& class_name) const {
  return CreateControl(class_name.GetData());
}

CControlUI* CControlFactory::CreateControl(LPCTSTR class_name) const {
  // A wstring_view cannot be built from a null pointer, so null becomes an empty name. Prefix and
  // suffix are empty, so the caller has to give the full class name: "CButtonUI" is found,
  // "Button" is not.
  return Create({}, class_name != nullptr ? class_name : L"", {});
}

CControlUI* CControlFactory::CreateControlForElement(LPCTSTR element_name) const {
  // Turns a markup element name into a class name: "Button" becomes "C" + "Button" + "UI" and is
  // looked up as "cbuttonui". A full class name does not work here, since "CButtonUI" would become
  // "ccbuttonuiui".
  return Create(L"C", element_name != nullptr ? element_name : L"", L"UI");
}

// Joins and folds the three parts in one buffer and looks the result up once. It returns null for
// an unknown name, and otherwise whatever the creator returns, which may also be null.
CControlUI* CControlFactory::Create(std::wstring_view prefix, std::wstring_view name,
                                    std::wstring_view suffix) const {
  // Names up to this length are built on the stack, which avoids a heap allocation for each
  // element created.
  constexpr size_t kShortName = 64;
  const size_t length = prefix.size() + name.size() + suffix.size();
  wchar_t short_name[kShortName];
  std::wstring long_name;
  wchar_t* lowered = short_name;
  // Exactly 64 characters still fit, because the view below carries its length and no terminating
  // zero is written. For "Button" the length is 1 + 6 + 2 = 9; from 65 on the string is used.
  if (length > kShortName) {
    long_name.resize(length);
    lowered = long_name.data();
  }
  // The write position moves on through all three parts, so together they fill exactly the
  // computed length. The start stays in lowered for the lookup.
  wchar_t* out = lowered;
  for (std::wstring_view part : {prefix, name, suffix}) {
    for (wchar_t c : part) *out++ = ToLowerAscii(c);
  }
  // The view points into one of the two local buffers, so it is good only for this lookup and must
  // not be kept.
  auto it = m_mapControl.find(std::wstring_view(lowered, length));
  // A null creator can be registered, since RegisterControl does not test for it. It is treated
  // here like an unknown name instead of being called.
  if (it == m_mapControl.end() || it->second == nullptr) return nullptr;
  return it->second();
}

}  // namespace uifw
