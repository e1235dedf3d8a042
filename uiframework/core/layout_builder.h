// CLayoutBuilder: builds a tree of controls from a markup document, handing the document's
// resources and window settings to the window's paint manager.
#pragma once

#include <windows.h>

#include "uiframework/core/build_budget.h"
#include "uiframework/core/included_documents.h"
#include "uiframework/core/markup.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;
class CPaintManagerUI;

// A markup text or file name, or a numeric resource id below 65536.
class STRINGorID {
 public:
  STRINGorID(LPCTSTR text) : m_lpstr(text) {}
  STRINGorID(UINT id) : m_lpstr(MAKEINTRESOURCEW(id)) {}

  LPCTSTR m_lpstr;
};

// A plug-in creator of the paint manager's list: a control for an element name, or null.
typedef CControlUI* (*LPCREATECONTROL)(LPCTSTR pstrType);

class CLayoutBuilder {
 public:
  // Documents built inside one another (Include, ChildLayout) on one thread; a document that
  // includes itself stops there.
  static constexpr int kMaxNesting = 16;
  // Element levels below the root; deeper elements are skipped.
  static constexpr int kMaxDepth = 256;

  CLayoutBuilder();
  CLayoutBuilder(const CLayoutBuilder&) = delete;
  CLayoutBuilder& operator=(const CLayoutBuilder&) = delete;
  ~CLayoutBuilder();

  // Loads the markup (text starting with '<', a file of the resource folder or zip, or a module
  // resource of `type`) and builds it. The first control built under the root, or null; the
  // caller owns it unless `pParent` took it. A document built inside another is loaded once for
  // the whole outermost build, and its characters count against that build's budget each time.
  CControlUI* Create(STRINGorID xml, LPCTSTR type = nullptr,
                     IDialogBuilderCallback* pCallback = nullptr,
                     CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  // As Create, for markup already loaded.
  CControlUI* BuildFromMarkup(IDialogBuilderCallback* pCallback = nullptr,
                              CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  // Builds the children of `pRoot` into `pParent`; the first control built, or null.
  CControlUI* ParseNode(CXmlNode* pRoot, CControlUI* pParent, CPaintManagerUI* pManager);

  CXmlMarkup* GetMarkup() { return &m_xml; }
  // False when this builder sits too deep inside other builders of this thread to build.
  bool CanNest() const { return m_nNesting <= kMaxNesting; }

 private:
  // Reads the markup into `markup`.
  static bool Load(STRINGorID xml, LPCTSTR type, CXmlMarkup& markup);
  // The document to build inside the outermost build, counted against its budget; null when it
  // cannot be loaded or the budget is spent.
  CXmlMarkup* LoadIncluded(STRINGorID xml, LPCTSTR type);
  // The resource elements under the root, and the Window root's attributes.
  void ApplyResources(CXmlNode& root, CPaintManagerUI* pManager);
  void ApplyWindowAttributes(CXmlNode& root, CPaintManagerUI* pManager);
  void BuildInclude(CXmlNode& node, CControlUI* pParent, CPaintManagerUI* pManager);
  CControlUI* CreateControl(LPCTSTR pstrClass) const;

  CXmlMarkup m_xml;
  // The document being built: m_xml, or one the outermost build keeps.
  CXmlMarkup* m_pDocument;
  IDialogBuilderCallback* m_pCallback = nullptr;
  // The resource type of a markup loaded from a module resource, for its Include elements:
  // a numeric type or m_sType's text; null for markup from text or a file.
  LPCTSTR m_pstrtype = nullptr;
  CUIString m_sType;
  // 1 for the outermost builder alive on this thread, one more for each builder inside it.
  int m_nNesting;
  // The outermost builder's budget and documents, which the builders inside it share.
  BuildBudget m_budget;
  BuildBudget* m_pBudget;
  IncludedDocuments m_documents;
  IncludedDocuments* m_pDocuments;
  // The element level being built.
  int m_nDepth = 0;
};

}  // namespace uifw
