// The Skia-painted forms of the framework controls and their registration.
#include "uiextension/views/skiacontrol/skia_control_instances.h"

#include <mutex>

#include "uiextension/views/skiacontrol/draggable_host.h"
#include "uiframework/core/control_factory.h"

namespace uiext {

template class SkiaControl<uifw::CControlUI, false>;
template class SkiaControl<uifw::CEditUI, true>;
template class SkiaControl<uifw::CRichEditUI, true>;
template class SkiaControl<uifw::CHorizontalLayoutUI, true>;
template class SkiaControl<uifw::CVerticalLayoutUI, true>;
template class SkiaControl<uifw::CContainerUI, false>;
template class SkiaControl<uifw::COptionUI, true>;
template class SkiaControl<uifw::CLabelUI, false>;
template class SkiaControl<uifw::CListHeaderUI, true>;
template class SkiaControl<uifw::CComboUI, false>;
template class SkiaControl<uifw::CTextUI, false>;
template class SkiaControl<uifw::CTabLayoutUI, false>;
template class SkiaControl<uifw::CProgressUI, false>;
template class SkiaControl<uifw::CListUI, true>;
template class SkiaControl<uifw::CListContainerElementUI, true>;
template class SkiaControl<uifw::CListLabelElementUI, false>;
template class SkiaControl<uifw::CTileLayoutUI, false>;
template class SkiaControl<uifw::CCheckBoxUI, true>;

void RegisterSkiaControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct Registration {
      LPCTSTR name;
      uifw::CreateClass creator;
    };
    static const Registration kRegistrations[] = {
        {L"CControlExUI", &CControlExUI::CreateControl},
        {L"CEditExUI", &CEditExUI::CreateControl},
        {L"CRichEditExUI", &CRichEditExUI::CreateControl},
        {L"CHorizontalLayoutExUI", &CHorizontalLayoutExUI::CreateControl},
        {L"CVerticalLayoutExUI", &CVerticalLayoutExUI::CreateControl},
        {L"CContainerExUI", &CContainerExUI::CreateControl},
        {L"COptionExUI", &COptionExUI::CreateControl},
        {L"CLabelExUI", &CLabelExUI::CreateControl},
        {L"CListHeaderExUI", &CListHeaderExUI::CreateControl},
        {L"CComboExUI", &CComboExUI::CreateControl},
        {L"CTextExUI", &CTextExUI::CreateControl},
        {L"CTabLayoutExUI", &CTabLayoutExUI::CreateControl},
        {L"CProgressExUI", &CProgressExUI::CreateControl},
        {L"CList2ExUI", &CList2ExUI::CreateControl},
        {L"CListContainerElementExUI", &CListContainerElementExUI::CreateControl},
        {L"CListLabelElementExUI", &CListLabelElementExUI::CreateControl},
        {L"CTileLayoutExUI", &CTileLayoutExUI::CreateControl},
        {L"CCheckBoxExUI", &CCheckBoxExUI::CreateControl},
        {L"CDragableHostUI", &CDragableHostUI::CreateControl},
        {L"CHBoxUI", &uifw::CHorizontalLayoutUI::CreateControl},
        {L"CHBoxExUI", &CHorizontalLayoutExUI::CreateControl},
        {L"CVBoxUI", &uifw::CVerticalLayoutUI::CreateControl},
        {L"CVBoxExUI", &CVerticalLayoutExUI::CreateControl},
    };
    uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
    for (const Registration& registration : kRegistrations) {
      factory->RegisterControl(uifw::CUIString(registration.name), registration.creator);
    }
  });
}

}  // namespace uiext
