// CChildLayoutUI: a container whose content is built from a second markup document when the
// control is initialised.
#include "uiframework/layout/child_layout.h"

#include "uiframework/core/layout_builder.h"

namespace uifw {

namespace {

int CountAncestors(const CControlUI& control) {
  int count = 0;
  for (const CControlUI* parent = control.GetParent(); parent != nullptr;
       parent = parent->GetParent()) {
    ++count;
  }
  return count;
}

}  // namespace

CChildLayoutUI::CChildLayoutUI() = default;

CChildLayoutUI::~CChildLayoutUI() = default;

CControlUI* CChildLayoutUI::CreateControl() { return new CChildLayoutUI(); }

LPCTSTR CChildLayoutUI::GetClass() const { return L"ChildLayoutUI"; }

LPVOID CChildLayoutUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ChildLayout") == 0) return this;
  return CControlUI::GetInterface(name);
}

void CChildLayoutUI::SetChildLayoutXML(CUIString pXML) { m_pstrXMLFile = pXML; }

void CChildLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"xmlfile") == 0) {
    SetChildLayoutXML(pstrValue != nullptr ? pstrValue : L"");
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CChildLayoutUI::Init() {
  if (m_pstrXMLFile.IsEmpty()) return;
  // The builder stays alive while its tree is added, so that a document which includes itself
  // through child layouts stops at the nesting bound, keeping what was built.
  CLayoutBuilder builder;
  if (!builder.CanNest() || CountAncestors(*this) >= CLayoutBuilder::kMaxDepth) return;
  CControlUI* root = builder.Create(m_pstrXMLFile.GetData(), nullptr, nullptr, m_pManager, nullptr);
  if (root == nullptr) {
    RemoveAll();
    return;
  }
  if (!Add(root)) delete root;
}

}  // namespace uifw
