// CControlFactory: the process-wide registry from control class names to their creators.
#include "uiframework/core/control_factory.h"

namespace uifw {

// The built-in control classes register here as they are added to the framework.
CControlFactory::CControlFactory() = default;

CControlFactory::~CControlFactory() = default;

CControlFactory* CControlFactory::GetInstance() {
  static CControlFactory* const instance = new CControlFactory();
  return instance;
}

CUIString CControlFactory::Lowered(const CUIString& class_name) {
  CUIString lowered(class_name);
  lowered.MakeLower();
  return lowered;
}

void CControlFactory::RegisterControl(const CUIString& class_name, CreateClass creator) {
  m_mapControl.emplace(Lowered(class_name), creator);
}

CControlUI* CControlFactory::CreateControl(const CUIString& class_name) const {
  auto it = m_mapControl.find(Lowered(class_name));
  if (it == m_mapControl.end() || it->second == nullptr) return nullptr;
  return it->second();
}

}  // namespace uifw
