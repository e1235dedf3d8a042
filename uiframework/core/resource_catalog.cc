// CResourceCatalog: the process-wide language texts by id and the index of images and markup.
#include "uiframework/core/resource_catalog.h"

#include <cstdint>
#include <memory>

#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// Loads language texts and an index of image and markup paths from XML, and answers lookups by id.
// Both loaders parse through the one shared m_xml and copy what they need into hash tables, so the
// entries do not depend on the parsed document. The tables hold raw pointers to heap strings; a
// string is released to a table only once Insert has taken it. A text loaded again replaces the
// old one, while a path keeps its first value.
constexpr int kDefaultCharset = 1;

CUIString* TextAt(const CUIStringPtrMap& table, LPCTSTR id) {
  return static_cast<CUIString*>(table.Find(id));
}

// A resource id is an integer carried in the pointer, with nothing above the low 16 bits: 101
// shifts to 0, a real string address does not. Null passes too, so LoadResource rules it out
// first.
bool IsResourceId(LPCTSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Reads an element's own `id` and the attribute `other`; the last occurrence of each wins.
bool ReadIdAnd(const CXmlNode& element, LPCTSTR other, CUIString* id, CUIString* value) {
  bool has_id = false;
  bool has_other = false;
  for (int i = 0; i < element.GetAttributeCount(); ++i) {
    LPCTSTR name = element.GetAttributeName(i);
    if (CompareNoCaseAscii(name, L"id") == 0) {
      *id = element.GetAttributeValue(i);
      has_id = true;
    } else if (CompareNoCaseAscii(name, other) == 0) {
      *value = element.GetAttributeValue(i);
      has_other = true;
    }
  }
  return has_id && has_other;
}

}  // namespace

CResourceCatalog* CResourceCatalog::GetInstance() {
  static CResourceCatalog* const instance = new CResourceCatalog();
  return instance;
}

CResourceCatalog::CResourceCatalog() : m_pQuerypInterface(nullptr), m_nCharset(kDefaultCharset) {}

CUIString CResourceCatalog::GetText(LPCTSTR id, LPCTSTR type) {
  if (id == nullptr) return CUIString();
  if (CUIString* text = TextAt(m_mTextResourceHashMap, id)) return *text;
  if (m_pQuerypInterface != nullptr) {
    LPCTSTR answer = m_pQuerypInterface->QueryControlText(id, type);
    if (answer != nullptr) {
      auto text = std::make_unique<CUIString>(answer);
      // The answer is kept under its id, so the interface is not asked for it again. If Insert
      // fails, the caller still gets a copy and the unique_ptr frees the string.
      if (m_mTextResourceHashMap.Insert(id, text.get())) return *text.release();
      return *text;
    }
  }
  return CUIString(id);
}

int CResourceCatalog::LoadLanguage(LPCTSTR text_or_file) {
  if (text_or_file == nullptr) return 0;
  bool loaded =
      text_or_file[0] == L'<' ? m_xml.Load(text_or_file) : m_xml.LoadFromFile(text_or_file);
  if (!loaded) return 0;
  CXmlNode root = m_xml.GetRoot();
  if (!root.IsValid()) return 0;
  for (CXmlNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
    if (CompareNoCaseAscii(node.GetName(), L"Text") != 0 || !node.HasAttributes()) continue;
    CUIString id;
    CUIString value;
    if (!ReadIdAnd(node, L"value", &id, &value)) continue;
    // A repeated id overwrites the stored string in place, so a second language file replaces the
    // texts it names and leaves the others as they were.
    if (CUIString* text = TextAt(m_mTextResourceHashMap, id.GetData())) {
      *text = value;
      continue;
    }
    auto text = std::make_unique<CUIString>(value);
    if (m_mTextResourceHashMap.Insert(id.GetData(), text.get())) text.release();
  }
  return 1;
}

int CResourceCatalog::LoadResource(LPCTSTR name_or_id, LPCTSTR type) {
  if (name_or_id == nullptr) return 0;
  bool loaded = false;
  if (IsResourceId(name_or_id)) {
    HINSTANCE module = CPaintManagerUI::GetResourceInstance();
    HRSRC resource = FindResourceW(module, name_or_id, type);
    if (resource == nullptr) return 0;
    // The global-scope prefix is needed, since inside this class the plain name means the member
    // function. The loaded data belongs to the module and needs no freeing.
    HGLOBAL data = ::LoadResource(module, resource);
    if (data == nullptr) return 0;
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
    DWORD size = SizeofResource(module, resource);
    loaded = bytes != nullptr && m_xml.LoadFromMem(bytes, size);
  } else if (name_or_id[0] == L'<') {
    loaded = m_xml.Load(name_or_id);
  } else {
    loaded = m_xml.LoadFromFile(name_or_id);
  }
  if (!loaded) return 0;
  return ParseResourceIndex(m_xml.GetRoot());
}

void CResourceCatalog::RegisterPath(CUIStringPtrMap& table, const CXmlNode& element) {
  CUIString id;
  CUIString path;
  if (!ReadIdAnd(element, L"path", &id, &path)) return;
  // The first path of an id wins. Stored paths are not changed afterwards, so pointers handed out
  // by GetImagePath and GetXmlPath are not invalidated by a later index.
  if (table.Find(id.GetData()) != nullptr) return;
  auto text = std::make_unique<CUIString>(path);
  if (table.Insert(id.GetData(), text.get())) text.release();
}

int CResourceCatalog::ParseResourceIndex(const CXmlNode& root) {
  if (!root.IsValid()) return 0;
  // Walks the tree without recursion: markup files may nest deeply.
  int depth = 1;
  CXmlNode node = root.GetChild();
  while (node.IsValid()) {
    if (node.HasChildren()) {
      node = node.GetChild();
      ++depth;
      continue;
    }
    if (node.HasAttributes()) {
      if (CompareNoCaseAscii(node.GetName(), L"Image") == 0) {
        RegisterPath(m_mImageHashMap, node);
      } else if (CompareNoCaseAscii(node.GetName(), L"Xml") == 0) {
        RegisterPath(m_mXmlHashMap, node);
      }
    }
    // After a last sibling, climbs until an ancestor has a next one. Depth 1 is the level of the
    // root's own children, so the climb stops there and the walk never continues beside or above
    // the root.
    while (!node.GetSibling().IsValid() && depth > 1) {
      node = node.GetParent();
      --depth;
    }
    node = node.GetSibling();
  }
  return 1;
}

LPCTSTR CResourceCatalog::GetImagePath(LPCTSTR id) {
  CUIString* path = TextAt(m_mImageHashMap, id);
  return path == nullptr ? nullptr : path->GetData();
}

LPCTSTR CResourceCatalog::GetXmlPath(LPCTSTR id) {
  CUIString* path = TextAt(m_mXmlHashMap, id);
  return path == nullptr ? nullptr : path->GetData();
}

void CResourceCatalog::ReleaseTexts() {
  // The strings go first, because RemoveAll drops the table's pointers to them. The image and
  // markup paths stay.
  m_mTextResourceHashMap.ForEach(
      [](LPCTSTR, LPVOID data) { delete static_cast<CUIString*>(data); });
  m_mTextResourceHashMap.RemoveAll();
}

}  // namespace uifw
