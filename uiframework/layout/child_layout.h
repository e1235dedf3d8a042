// CChildLayoutUI: a container whose content is built from a second markup document when the
// control is initialised.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

class CChildLayoutUI : public CContainerUI {
 public:
  CChildLayoutUI();
  ~CChildLayoutUI() override;

  LPCTSTR GetClass() const override;
  // Answers "ChildLayout" and the base control's names, not the container's: walks by interface
  // treat it as a leaf.
  LPVOID GetInterface(LPCTSTR name) override;
  // Builds the document and appends its tree; a missing document empties the layout.
  void Init() override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  static CControlUI* CreateControl();

  // Markup text starting with '<' or a file name; built at the next Init.
  void SetChildLayoutXML(CUIString pXML);
  const CUIString& GetChildLayoutXML() const { return m_pstrXMLFile; }

 private:
  CUIString m_pstrXMLFile;
};

}  // namespace uifw
