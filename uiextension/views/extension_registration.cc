// The extension control classes and the creators the control factory makes them with.
#include "uiextension/views/extension_registration.h"

#include "uiextension/views/bitmap_image_view/bitmap_image_view.h"
#include "uiextension/views/gradient_border/gradient_border_view.h"
#include "uiextension/views/ringex/ring_ex.h"
#include "uiextension/views/skiacontrol/draggable_host.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/vertical_layout.h"

namespace uiext {
namespace {

// Pairs a factory name with the function that makes the control. The name is a string literal and
// the creator a static function, so entries own nothing and stay valid for the whole run.
struct Registration {
  const wchar_t* class_name;
  uifw::CreateClass create;
};

// In registration order.
const Registration kRegistrations[] = {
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
    {L"CRingExUI", &CRingExUI::CreateControl},
    {L"CGradientBorderViewUI", &CGradientBorderViewUI::CreateControl},
    {L"CBitmapImageViewUI", &CBitmapImageViewUI::CreateControl},
    {L"CDragableHostUI", &CDragableHostUI::CreateControl},
    {L"CHBoxUI", &uifw::CHorizontalLayoutUI::CreateControl},
    {L"CHBoxExUI", &CHorizontalLayoutExUI::CreateControl},
    {L"CVBoxUI", &uifw::CVerticalLayoutUI::CreateControl},
    {L"CVBoxExUI", &CVerticalLayoutExUI::CreateControl},
};

}  // namespace

// Walks the table from top to bottom. Names needn't match the class they make: "CHBoxExUI" and
// "CHorizontalLayoutExUI" share one creator, and "CHBoxUI" and "CVBoxUI" lead to the framework's
// plain layouts. A new control needs only a new table row and the include for its class.
void RegisterExtensionControls() {
  uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
  for (const Registration& registration : kRegistrations) {
    // As the first creator of a name stays, a row repeating an earlier name would have no effect,
    // and neither would one whose name was registered elsewhere before this call.
    factory->RegisterControl(registration.class_name, registration.create);
  }
}

}  // namespace uiext
