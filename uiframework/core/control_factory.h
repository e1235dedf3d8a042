// CControlFactory: the process-wide registry from control class names to their creators.
#pragma once

#include <map>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;

// Makes a new control with its defaults; null when memory runs out. The caller owns the control.
typedef CControlUI* (*CreateClass)();

class CControlFactory {
 public:
  CControlFactory(const CControlFactory&) = delete;
  CControlFactory& operator=(const CControlFactory&) = delete;
  virtual ~CControlFactory();

  // Made on first use (safe against concurrent first calls) and never destroyed.
  static CControlFactory* GetInstance();

  // Names match without case; the first creator registered under a name stays.
  void RegisterControl(const CUIString& class_name, CreateClass creator);
  // Null for a name that is not registered.
  CControlUI* CreateControl(const CUIString& class_name) const;

 private:
  CControlFactory();

  static CUIString Lowered(const CUIString& class_name);

  std::map<CUIString, CreateClass> m_mapControl;
};

}  // namespace uifw
