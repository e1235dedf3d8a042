// CLayoutBuilder: builds a tree of controls from a markup document, handing the document's
// resources and window settings to the window's paint manager.
#include "uiframework/core/layout_builder.h"

#include <cwchar>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/container.h"
#include "uiframework/control/control.h"
#include "uiframework/control/tree_node.h"
#include "uiframework/control/tree_view.h"
#include "uiframework/core/control_factory.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/shadow.h"

namespace uifw {

namespace {

// Builders alive on this thread, the outermost counting 1.
thread_local int g_builders = 0;
// The budget and documents of the outermost builder alive on this thread.
thread_local BuildBudget* g_budget = nullptr;
// Points into the outermost builder, so it holds only while that builder lives; its destructor
// sets the pointer back to null.
thread_local IncludedDocuments* g_documents = nullptr;

// Longest text read from an Include attribute.
constexpr int kMaxIncludeValue = 499;

// ASCII letter case is ignored, so "image" and "Image" name the same element or attribute.
bool IsName(LPCTSTR name, LPCTSTR expected) { return CompareNoCaseAscii(name, expected) == 0; }

// ParseNode passes over these names because ApplyResources handles them as children of the root.
// Deeper in the tree they are skipped too, and there they have no effect.
bool IsResourceElement(LPCTSTR name) {
  return IsName(name, L"Image") || IsName(name, L"Font") || IsName(name, L"Default") ||
         IsName(name, L"Style") || IsName(name, L"Import");
}

// A hexadecimal ARGB value with an optional leading '#'.
DWORD ParseHexColor(LPCTSTR value) {
  // "#FF102030" and "FF102030" both give 0xFF102030.
  if (*value == L'#') ++value;
  // Parsing stops at the first character that is no hexadecimal digit, and empty text gives 0,
  // which is what AddImage passes for a missing mask.
  return static_cast<DWORD>(std::wcstoul(value, nullptr, 16));
}

// The attributes of one resource element, the later of two equal names winning.
class ElementAttributes {
 public:
  // Holds a reference, so the node must outlive this reader. The texts it returns belong to the
  // document, not to the reader.
  explicit ElementAttributes(CXmlNode& node) : node_(node) {}

  // The value of the last attribute of that name; null when there is none.
  LPCTSTR Find(LPCTSTR name) const {
    LPCTSTR found = nullptr;
    // The scan runs to the end instead of stopping at the first match, which is what lets the last
    // of two equal names win. CXmlNode's own lookup by name returns the first.
    for (int i = 0; i < node_.GetAttributeCount(); ++i) {
      if (IsName(node_.GetAttributeName(i), name)) found = node_.GetAttributeValue(i);
    }
    return found;
  }
  // A missing attribute becomes empty text, so callers can test the first character without a null
  // check.
  LPCTSTR Text(LPCTSTR name) const {
    LPCTSTR value = Find(name);
    return value != nullptr ? value : L"";
  }
  bool Bool(LPCTSTR name) const { return ParseBoolValue(Text(name)); }
  // The fallback stands in for a missing attribute only; one that is present but empty still goes
  // through ParseIntValue.
  int Int(LPCTSTR name, int fallback) const {
    LPCTSTR value = Find(name);
    return value != nullptr ? ParseIntValue(value) : fallback;
  }

 private:
  CXmlNode& node_;
};

void AddImage(CXmlNode& node, CPaintManagerUI* manager) {
  const ElementAttributes attributes(node);
  LPCTSTR name = attributes.Text(L"name");
  if (*name == L'\0') return;
  // A missing restype and an empty one both become a null type below, meaning the image is not
  // named by a module resource type.
  LPCTSTR type = attributes.Text(L"restype");
  // Read on first use: markup may name many images that nothing draws.
  manager->AddImageOnFirstUse(name, *type != L'\0' ? type : nullptr,
                              ParseHexColor(attributes.Text(L"mask")), false,
                              attributes.Bool(L"shared"));
}

void AddFont(CXmlNode& node, CPaintManagerUI* manager) {
  const ElementAttributes attributes(node);
  // A font without an id gets -1 and is dropped like one with a negative id, even when it is
  // marked as the default.
  const int id = attributes.Int(L"id", -1);
  if (id < 0) return;
  LPCTSTR face = attributes.Text(L"name");
  const int size = attributes.Int(L"size", 12);
  const bool bold = attributes.Bool(L"bold");
  const bool underline = attributes.Bool(L"underline");
  const bool italic = attributes.Bool(L"italic");
  const bool shared = attributes.Bool(L"shared");
  manager->AddFont(id, face, size, bold, underline, italic, shared);
  // The default font is registered in addition to the numbered one, from the same values, so a
  // single element can serve both lookups.
  if (attributes.Bool(L"default")) {
    manager->SetDefaultFont(face, size, bold, underline, italic, shared);
  }
}

// The value is an attribute list kept under an element name. ParseNode asks the manager for it by
// that name and applies it before the control's own attributes.
void AddDefault(CXmlNode& node, CPaintManagerUI* manager) {
  const ElementAttributes attributes(node);
  LPCTSTR name = attributes.Text(L"name");
  if (*name == L'\0') return;
  manager->AddDefaultAttributeList(name, attributes.Text(L"value"), attributes.Bool(L"shared"));
}

void AddStyle(CXmlNode& node, CPaintManagerUI* manager) {
  const ElementAttributes attributes(node);
  LPCTSTR name = attributes.Text(L"name");
  if (*name == L'\0') return;
  manager->AddStyle(name, attributes.Text(L"value"), attributes.Bool(L"shared"));
}

// A style given as item children: name="value" pairs, each followed by a blank.
void AddStyleFromItems(CXmlNode& node, CPaintManagerUI* manager) {
  // An item with name "width" and value "10" adds width="10" and a blank, so the collected list
  // has the same form as the value of a Style element.
  CUIString list;
  for (CXmlNode item = node.GetChild(); item.IsValid(); item = item.GetSibling()) {
    if (!IsName(item.GetName(), L"item")) continue;
    const ElementAttributes pair(item);
    LPCTSTR name = pair.Find(L"name");
    LPCTSTR value = pair.Find(L"value");
    // An item needs both attributes to count. An empty value is still a value and is kept.
    if (name == nullptr || value == nullptr) continue;
    list += name;
    list += L"=\"";
    list += value;
    list += L"\" ";
  }
  const ElementAttributes attributes(node);
  LPCTSTR name = attributes.Text(L"name");
  if (*name == L'\0') return;
  manager->AddStyle(name, list.GetData(), attributes.Bool(L"shared"));
}

void ImportFontFile(CXmlNode& node, CPaintManagerUI* manager) {
  // The text stays valid after the temporary reader is gone, because it points into the document's
  // buffer or to a literal.
  LPCTSTR file = ElementAttributes(node).Text(L"fontfile");
  if (*file != L'\0') manager->AddFontFile(file);
}

// One attribute of a Window root. `exact` names must be written in lower case.
struct WindowAttribute {
  LPCTSTR name;
  bool exact;
  // A plain function pointer, so the lambdas in the table must not capture anything; what they
  // need comes in through the two parameters.
  void (*apply)(CPaintManagerUI& manager, LPCTSTR value);
};

// Runs `apply` on the window's shadow, or does nothing when the manager has none, so the shadow
// entries of the table need no check of their own.
template <typename Apply>
void WithShadow(CPaintManagerUI& manager, Apply apply) {
  if (CShadowUI* shadow = manager.GetShadow()) apply(*shadow);
}

// Keeps the low eight bits: 255 stays 255, while 256 becomes 0.
BYTE ParseByte(LPCTSTR value) { return static_cast<BYTE>(ParseIntValue(value)); }

// ApplyWindowAttributes takes the first entry that matches, so a second entry with the same name
// would not be reached. Two names may share a setter, as "opacity" and "alpha" do, or "layered"
// and "bktrans".
const WindowAttribute kWindowAttributes[] = {
    {L"size", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       const SIZE size = ParseSizeValue(v);
       const CDpiScaler* scaler = m.GetDpiScaler();
       // The initial size is written in unscaled units and scaled here. The values of mininfo,
       // maxinfo and roundcorner go to the manager as they are written.
       m.SetInitSize(scaler->Scale(size.cx), scaler->Scale(size.cy));
     }},
    {L"sizebox", false, [](CPaintManagerUI& m, LPCTSTR v) { m.SetSizeBox(ParseRectValue(v)); }},
    {L"caption", false, [](CPaintManagerUI& m, LPCTSTR v) { m.SetCaptionRect(ParseRectValue(v)); }},
    {L"roundcorner", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       const SIZE size = ParseSizeValue(v);
       m.SetRoundCorner(size.cx, size.cy);
     }},
    {L"mininfo", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       const SIZE size = ParseSizeValue(v);
       m.SetMinInfo(size.cx, size.cy);
     }},
    {L"maxinfo", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       const SIZE size = ParseSizeValue(v);
       m.SetMaxInfo(size.cx, size.cy);
     }},
    {L"showdirty", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetShowUpdateRect(ParseBoolValue(v)); }},
    {L"opacity", false, [](CPaintManagerUI& m, LPCTSTR v) { m.SetOpacity(ParseByte(v)); }},
    {L"alpha", false, [](CPaintManagerUI& m, LPCTSTR v) { m.SetOpacity(ParseByte(v)); }},
    {L"layeredopacity", true,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetLayeredOpacity(ParseByte(v)); }},
    {L"layered", true, [](CPaintManagerUI& m, LPCTSTR v) { m.SetLayered(ParseBoolValue(v)); }},
    {L"bktrans", true, [](CPaintManagerUI& m, LPCTSTR v) { m.SetLayered(ParseBoolValue(v)); }},
    {L"layeredimage", true,
     [](CPaintManagerUI& m, LPCTSTR v) {
       // Naming a layered image switches layering on by itself, before the image is set.
       // Attributes are applied in document order, so a "layered" attribute written later still
       // has the last word.
       m.SetLayered(true);
       m.SetLayeredImage(v);
     }},
    {L"noactivate", true,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetNoActivate(ParseBoolValue(v)); }},
    {L"disabledfontcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetDefaultDisabledColor(ParseHexColor(v)); }},
    {L"defaultfontcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetDefaultFontColor(ParseHexColor(v)); }},
    {L"linkfontcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetDefaultLinkFontColor(ParseHexColor(v)); }},
    {L"linkhoverfontcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetDefaultLinkHoverFontColor(ParseHexColor(v)); }},
    {L"selectedcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetDefaultSelectedBkColor(ParseHexColor(v)); }},
    {L"shadowsize", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       // The inner lambda captures the value's pointer, which is fine because WithShadow calls it
       // before returning and keeps nothing.
       WithShadow(m, [v](CShadowUI& s) { s.SetSize(ParseIntValue(v)); });
     }},
    {L"shadowsharpness", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.SetSharpness(ParseIntValue(v)); });
     }},
    {L"shadowdarkness", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.SetDarkness(ParseIntValue(v)); });
     }},
    {L"shadowposition", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       // The size format is reused for an offset: the first number moves the shadow horizontally,
       // the second vertically.
       const SIZE offset = ParseSizeValue(v);
       WithShadow(m, [offset](CShadowUI& s) { s.SetPosition(offset.cx, offset.cy); });
     }},
    {L"shadowcolor", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.SetColor(ParseHexColor(v)); });
     }},
    {L"shadowcorner", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.SetShadowCorner(ParseRectValue(v)); });
     }},
    {L"shadowrect", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.SetShadowRect(ParseRectValue(v)); });
     }},
    {L"shadowimage", false,
     [](CPaintManagerUI& m, LPCTSTR v) { WithShadow(m, [v](CShadowUI& s) { s.SetImage(v); }); }},
    {L"showshadow", false,
     [](CPaintManagerUI& m, LPCTSTR v) {
       WithShadow(m, [v](CShadowUI& s) { s.ShowShadow(ParseBoolValue(v)); });
     }},
    {L"gdiplustext", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetUseGdiplusText(ParseBoolValue(v)); }},
    {L"textrenderinghint", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetGdiplusTextRenderingHint(ParseIntValue(v)); }},
    {L"tooltiphovertime", false,
     [](CPaintManagerUI& m, LPCTSTR v) { m.SetHoverTime(ParseIntValue(v)); }},
};

// Counts one element level for the lifetime of the scope.
class DepthScope {
 public:
  // ParseNode leaves through several returns; the destructor undoes the count on each of them.
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  // A copy would lower the depth a second time when it is destroyed, so copying is ruled out.
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
  ~DepthScope() { --depth_; }

 private:
  int& depth_;
};

}  // namespace

// The count is raised first, so the first builder on a thread gets 1 and publishes its budget and
// documents. A builder constructed while another is alive counts as nested from then on, whenever
// its Create is called.
CLayoutBuilder::CLayoutBuilder() : m_pDocument(&m_xml), m_nNesting(++g_builders) {
  if (m_nNesting == 1) {
    g_budget = &m_budget;
    g_documents = &m_documents;
  }
  // Taken from the thread's pointers by the outermost builder as well, so the rest of the code
  // uses one path for both cases.
  m_pBudget = g_budget;
  m_pDocuments = g_documents;
}

// Builders must be destroyed on the thread that made them, inner ones before the outermost: the
// inner ones hold pointers to its members.
CLayoutBuilder::~CLayoutBuilder() {
  if (m_nNesting == 1) {
    g_budget = nullptr;
    g_documents = nullptr;
  }
  --g_builders;
}

bool CLayoutBuilder::Load(STRINGorID xml, LPCTSTR type, CXmlMarkup& markup) {
  // Tested before the pointer is read, because a numeric id is not an address.
  if (!IS_INTRESOURCE(xml.m_lpstr)) {
    // The very first character decides: text with a blank before its '<' is taken for a file name.
    if (xml.m_lpstr[0] == L'<') return markup.Load(xml.m_lpstr);
    // A path registered in the catalog under this name goes before a file of the same name.
    LPCTSTR registered = CResourceCatalog::GetInstance()->GetXmlPath(xml.m_lpstr);
    return markup.LoadFromFile(registered != nullptr ? registered : xml.m_lpstr);
  }
  HINSTANCE instance = CPaintManagerUI::GetResourceInstance();
  HRSRC resource = ::FindResourceW(instance, xml.m_lpstr, type);
  if (resource == nullptr) return false;
  HGLOBAL loaded = ::LoadResource(instance, resource);
  if (loaded == nullptr) return false;
  const auto* bytes = static_cast<const BYTE*>(::LockResource(loaded));
  if (bytes == nullptr) return false;
  // The resource memory stays with the module and needs no freeing; the parser works on its own
  // decoded text.
  return markup.LoadFromMem(bytes, ::SizeofResource(instance, resource));
}

CXmlMarkup* CLayoutBuilder::LoadIncluded(STRINGorID xml, LPCTSTR type) {
  // Once the markup is spent nothing more is read.
  if (!m_pBudget->CanBuildDocument() || m_pBudget->IsMarkupSpent()) return nullptr;
  // Counted before the load, so a document that fails to load, or one that was loaded earlier,
  // uses up one of the allowed documents too.
  m_pBudget->CountDocument();
  CXmlMarkup* document =
      m_pDocuments->Get(IncludedDocuments::KeyOf(xml.m_lpstr, type),
                        [&xml, type](CXmlMarkup& markup) { return Load(xml, type, markup); });
  // The length is charged for a document already in memory as well, since building its controls
  // again costs the work again.
  if (document == nullptr || !m_pBudget->TakeMarkup(document->GetTextLength())) return nullptr;
  // The outermost builder's map owns the document through a pointer of its own, so its address
  // stays the same while further documents are added.
  return document;
}

CControlUI* CLayoutBuilder::Create(STRINGorID xml, LPCTSTR type, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
  // Resource id 0 turns into a null pointer, so it is refused here together with a null text.
  if (!CanNest() || xml.m_lpstr == nullptr) return nullptr;
  // The builder may be used again, and a type left from an earlier resource would make Include
  // sources read as numbers.
  m_pstrtype = nullptr;
  // A nested builder shares documents through the outermost one. The outermost parses into its own
  // m_xml, and here that document is charged to no budget.
  if (m_nNesting > 1) {
    m_pDocument = LoadIncluded(xml, type);
    if (m_pDocument == nullptr) return nullptr;
  } else {
    m_pDocument = &m_xml;
    if (!Load(xml, type, m_xml)) return nullptr;
  }
  // Include elements of a module resource name resources of its type.
  if (IS_INTRESOURCE(xml.m_lpstr)) {
    // A null type passes this test too. It leaves m_pstrtype null, and the Include sources are
    // then read as text or file names.
    if (IS_INTRESOURCE(type)) {
      m_pstrtype = type;
    } else {
      // A type given by name is kept in the builder's own string, so m_pstrtype does not depend on
      // the caller's text.
      m_sType = type;
      m_pstrtype = m_sType.GetData();
    }
  }
  return BuildFromMarkup(pCallback, pManager, pParent);
}

CControlUI* CLayoutBuilder::BuildFromMarkup(IDialogBuilderCallback* pCallback,
                                            CPaintManagerUI* pManager, CControlUI* pParent) {
  m_pCallback = pCallback;
  CXmlNode root = m_pDocument->GetRoot();
  // Empty markup parses without error but has no root element.
  if (!root.IsValid()) return nullptr;
  if (pManager != nullptr) {
    // Resources and window settings go in before the controls are built, because ParseNode already
    // asks the manager for default attribute lists. An included document takes the same path, so
    // its resources reach the same manager.
    ApplyResources(root, pManager);
    if (IsName(root.GetName(), L"Window") && pManager->GetPaintWindow() != nullptr) {
      ApplyWindowAttributes(root, pManager);
    }
  }
  // The root itself makes no control; its children become the controls.
  return ParseNode(&root, pParent, pManager);
}

void CLayoutBuilder::ApplyResources(CXmlNode& root, CPaintManagerUI* pManager) {
  // Only direct children of the root are looked at, so a resource element nested deeper is not
  // registered.
  for (CXmlNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
    LPCTSTR name = node.GetName();
    if (IsName(name, L"Image")) {
      AddImage(node, pManager);
    } else if (IsName(name, L"Font")) {
      AddFont(node, pManager);
    } else if (IsName(name, L"Default")) {
      AddDefault(node, pManager);
    } else if (IsName(name, L"Style")) {
      AddStyle(node, pManager);
    } else if (IsName(name, L"style2")) {
      AddStyleFromItems(node, pManager);
    } else if (IsName(name, L"Import")) {
      ImportFontFile(node, pManager);
    }
  }
}

void CLayoutBuilder::ApplyWindowAttributes(CXmlNode& root, CPaintManagerUI* pManager) {
  for (int i = 0; i < root.GetAttributeCount(); ++i) {
    LPCTSTR name = root.GetAttributeName(i);
    // A name that matches no entry is ignored. An attribute written twice is applied twice, the
    // later value coming last.
    for (const WindowAttribute& attribute : kWindowAttributes) {
      // "Opacity" finds its entry, while "Layered" finds none, because that entry asks for the
      // exact spelling.
      const bool match =
          attribute.exact ? std::wcscmp(name, attribute.name) == 0 : IsName(name, attribute.name);
      if (!match) continue;
      attribute.apply(*pManager, root.GetAttributeValue(i));
      break;
    }
  }
}

void CLayoutBuilder::BuildInclude(CXmlNode& node, CControlUI* pParent, CPaintManagerUI* pManager) {
  if (!node.HasAttributes()) return;
  // One zeroed character more than is ever copied: the copy below writes at most 499 characters
  // and adds no terminator to a longer value.
  TCHAR value[kMaxIncludeValue + 1] = {};
  int count = 1;
  // Without a count attribute the document is included once.
  if (node.GetAttributeValue(L"count", value, kMaxIncludeValue)) count = ParseIntValue(value);
  TCHAR source[kMaxIncludeValue + 1] = {};
  // A missing source, or a count of zero or less, builds nothing.
  if (!node.GetAttributeValue(L"source", source, kMaxIncludeValue) || count < 1) return;
  count = BuildBudget::ClampIncludeCount(count);
  for (int i = 0; i < count; ++i) {
    // Once the documents or the markup are spent the next repetitions would build nothing.
    if (!m_pBudget->CanBuildDocument() || m_pBudget->IsMarkupSpent()) return;
    // Constructed inside this build, so it shares the budget and the loaded documents, and a
    // repeated source is parsed once. It goes out of scope before the next repetition, so
    // repetitions do not add to the nesting.
    CLayoutBuilder builder;
    // The included controls join the level being built, not the one below it.
    builder.m_nDepth = m_nDepth - 1;
    // In a document loaded from a typed resource the source is a number: "120" means resource 120
    // of the same type, and the WORD cast keeps it below 65536. Elsewhere it is a file name or
    // markup. The nested builder adds its controls to pParent itself.
    CControlUI* built =
        m_pstrtype != nullptr
            ? builder.Create(static_cast<UINT>(static_cast<WORD>(ParseIntValue(source))),
                             m_pstrtype, m_pCallback, pManager, pParent)
            : builder.Create(source, nullptr, m_pCallback, pManager, pParent);
    // Without a parent nobody would hold what the included document built.
    if (pParent == nullptr) delete built;
    // Once a nested document is refused, the next repetitions are refused too.
    if (!builder.CanNest()) return;
  }
}

// Asks the built-in factory, then the plug-ins in list order, then the caller's callback; the
// first control wins. A null result makes ParseNode skip the element together with its children.
CControlUI* CLayoutBuilder::CreateControl(LPCTSTR pstrClass) const {
  CControlUI* control = CControlFactory::GetInstance()->CreateControlForElement(pstrClass);
  if (control != nullptr) return control;
  CUIPtrArray* plugins = CPaintManagerUI::GetPlugins();
  for (int i = 0; i < plugins->GetSize(); ++i) {
    auto create = reinterpret_cast<LPCREATECONTROL>(plugins->GetAt(i));
    if (create != nullptr && (control = create(pstrClass)) != nullptr) return control;
  }
  return m_pCallback != nullptr ? m_pCallback->CreateControl(pstrClass) : nullptr;
}

CControlUI* CLayoutBuilder::ParseNode(CXmlNode* pRoot, CControlUI* pParent,
                                      CPaintManagerUI* pManager) {
  // The first level runs at depth 0, so 256 levels are built. A refused level returns null, yet
  // the control whose children it held is still added.
  if (pRoot == nullptr || !pRoot->IsValid() || m_nDepth >= kMaxDepth) return nullptr;
  const DepthScope depth(m_nDepth);
  IContainerUI* container = nullptr;
  // Tells "not asked yet" from "asked, and the parent is no container", so the parent is queried
  // at most once for a level.
  bool container_looked_up = false;
  CControlUI* result = nullptr;
  for (CXmlNode node = pRoot->GetChild(); node.IsValid(); node = node.GetSibling()) {
    LPCTSTR class_name = node.GetName();
    if (IsResourceElement(class_name)) continue;
    if (IsName(class_name, L"Include")) {
      // The included controls land in pParent at the place of the Include element. They do not
      // become this level's result, so a level of nothing but Include elements returns null.
      BuildInclude(node, pParent, pManager);
      continue;
    }
    if (!m_pBudget->CanBuildControl()) continue;
    CControlUI* control = CreateControl(class_name);
    if (control == nullptr) continue;
    // Counted after creation, so element names that no creator knows use up no budget.
    m_pBudget->CountControl();
    // The subtree is complete before the control joins its parent and before its own attributes
    // are applied. The return value is not needed, since the children already belong to the
    // control.
    if (node.HasChildren()) ParseNode(&node, control, pManager);

    // The tree view a tree node joins; its nodes take their attributes as part of it.
    CTreeViewUI* tree_view = nullptr;
    if (pParent != nullptr) {
      auto* parent_node = static_cast<CTreeNodeUI*>(pParent->GetInterface(L"TreeNode"));
      auto* control_node = static_cast<CTreeNodeUI*>(control->GetInterface(L"TreeNode"));
      auto* parent_view = static_cast<CTreeViewUI*>(pParent->GetInterface(L"TreeView"));
      // The order of the cases matters: a tree node goes to a parent node or tree view first,
      // another control inside a tree node goes to that node's row, and the rest goes to the
      // container interface.
      if (control_node != nullptr && parent_node != nullptr) {
        // During recursion the parent node has not joined its own parent yet, so there may be no
        // tree view to find. The control is then set up below like one outside a tree.
        tree_view = parent_node->GetTreeView();
        if (!parent_node->Add(control_node)) {
          // A refused control was not taken over, so it is destroyed here and the next sibling is
          // tried.
          delete control;
          continue;
        }
      } else if (control_node != nullptr && parent_view != nullptr) {
        tree_view = parent_view;
        if (!parent_view->Add(control_node)) {
          delete control;
          continue;
        }
      } else if (parent_node != nullptr) {
        // Controls that are not nodes sit in the node's horizontal row, not among its child nodes.
        parent_node->GetTreeNodeHorizontal()->Add(control);
      } else {
        if (!container_looked_up) {
          container = static_cast<IContainerUI*>(pParent->GetInterface(L"IContainer"));
          container_looked_up = true;
        }
        if (container == nullptr) {
          // The parent cannot hold plain controls at all, so the level ends here instead of
          // failing again for the siblings.
          delete control;
          return nullptr;
        }
        if (!container->Add(control)) {
          delete control;
          continue;
        }
      }
    }

    // A parent already in a window has given the control its manager and parent: they are
    // restored once the attributes are applied.
    CPaintManagerUI* attached_manager = control->GetManager();
    CControlUI* attached_parent = control->GetParent();
    // While its attributes are applied the control holds pManager, so attribute code can reach the
    // window's manager even if the tree is not attached to a window yet.
    if (pManager != nullptr) {
      if (tree_view != nullptr) {
        control->SetManager(pManager, tree_view, true);
      } else {
        control->SetManager(pManager, nullptr, false);
      }
      // Defaults go in first, so that the attributes written on the element override them.
      if (LPCTSTR defaults = pManager->GetDefaultAttributeList(class_name)) {
        control->ApplyAttributeList(defaults);
      }
    }
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
      control->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
    }
    // Puts back what the control had before. Leaving pManager in place would make a detached
    // control look attached.
    if (pManager != nullptr) control->SetManager(attached_manager, attached_parent, false);

    // With a parent, this pointer is only a reference to a control the parent owns; without one,
    // the caller takes ownership.
    if (result == nullptr) {
      result = control;
    } else if (pParent == nullptr) {
      // Only the first control of a level without parent goes to the caller.
      delete control;
    }
  }
  return result;
}

}  // namespace uifw
