// CControlFactory: the process-wide registry from control class names to their creators.
#pragma once

#include <map>
#include <string>
#include <string_view>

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
  CControlUI* CreateControl(LPCTSTR class_name) const;
  // The control of a markup element: its class name is "C" + element name + "UI".
  CControlUI* CreateControlForElement(LPCTSTR element_name) const;

 private:
  CControlFactory();

  // Looks up prefix + name + suffix without case; markup asks once per element, so a short name
  // is put together on the stack.
  CControlUI* Create(std::wstring_view prefix, std::wstring_view name,
                     std::wstring_view suffix) const;

  // Keys are the names in ASCII lower case.
  std::map<std::wstring, CreateClass, std::less<>> m_mapControl;
};

}  // namespace uifw
