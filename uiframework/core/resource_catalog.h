// CResourceCatalog: the process-wide language texts by id and the index of images and markup.
#pragma once

#include <windows.h>

#include "uiframework/core/markup.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/utils/string_ptr_map.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CResourceCatalog {
 public:
  // Made on first use (safe against concurrent first calls) and never destroyed.
  static CResourceCatalog* GetInstance();

  CResourceCatalog(const CResourceCatalog&) = delete;
  CResourceCatalog& operator=(const CResourceCatalog&) = delete;

  // The language text of an id, else the text-query interface's answer, else the id itself.
  CUIString GetText(LPCTSTR id, LPCTSTR type = nullptr);
  // Markup text (starting with '<') or a file of the resource folder or zip with <Text id= value=/>
  // children under its root. 1 on success, 0 on failure.
  int LoadLanguage(LPCTSTR text_or_file);
  // A module resource id (below 0x10000) of the given type, markup text or a file holding
  // <Image id= path=/> and <Xml id= path=/> elements. 1 on success, 0 on failure.
  int LoadResource(LPCTSTR name_or_id, LPCTSTR type);
  // Registers the index elements below `root`; 0 for an invalid element.
  int ParseResourceIndex(const CXmlNode& root);
  LPCTSTR GetImagePath(LPCTSTR id);
  LPCTSTR GetXmlPath(LPCTSTR id);
  void ReleaseTexts();

  void SetLanguage(LPCTSTR name) { m_sLanguage = name; }
  LPCTSTR GetLanguage() const { return m_sLanguage.GetData(); }
  void SetCharset(int charset) { m_nCharset = charset; }
  int GetCharset() const { return m_nCharset; }
  // The catalog starts without one; the interface must outlive its use.
  void SetTextQueryInterface(IQueryControlText* query) { m_pQuerypInterface = query; }

 private:
  CResourceCatalog();

  // Stores a copy of `path` unless the id is registered already.
  static void RegisterPath(CUIStringPtrMap& table, const CXmlNode& element);

  // Values are owned CUIString objects.
  CUIStringPtrMap m_mTextResourceHashMap;
  IQueryControlText* m_pQuerypInterface;
  CUIStringPtrMap m_mImageHashMap;
  CUIStringPtrMap m_mXmlHashMap;
  CXmlMarkup m_xml;
  CUIString m_sLanguage;
  int m_nCharset;
};

}  // namespace uifw
