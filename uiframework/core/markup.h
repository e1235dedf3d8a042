// CXmlMarkup and CXmlNode: the framework's in-place XML parser and its element handles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace uifw {

class CXmlMarkup;

// A light handle on one element of a loaded document; must not outlive the document.
class CXmlNode {
 public:
  // Attributes beyond this count are not visible through a node.
  static constexpr int kMaxAttributes = 64;

  CXmlNode();

  bool IsValid() const { return m_pOwner != nullptr; }
  LPCTSTR GetName() const;
  CXmlNode GetChild() const;
  CXmlNode GetSibling() const;
  // Invalid for a top-level element.
  CXmlNode GetParent() const;
  bool HasChildren() const;
  bool HasAttributes() const;
  // Names compare without case.
  bool HasAttribute(LPCTSTR name) const;
  int GetAttributeCount() const;
  // An empty text (not null) for an index out of range.
  LPCTSTR GetAttributeName(int index) const;
  LPCTSTR GetAttributeValue(int index) const;
  // The first attribute of that name; an empty text when there is none.
  LPCTSTR GetAttributeValue(LPCTSTR name) const;
  // Copies at most `size` characters and zero-fills the rest of them (the caller keeps one more,
  // zeroed, character); false when there is no such attribute.
  bool GetAttributeValue(LPCTSTR name, LPTSTR buffer, SIZE_T size) const;

 private:
  friend class CXmlMarkup;
  CXmlNode(CXmlMarkup* owner, int pos);

  // Locates the attributes on first use; an element without any is looked at again each time.
  void MapAttributes() const;
  int FindAttribute(LPCTSTR name) const;

  int m_iPos;
  mutable int m_nAttributes;
  // Pairs of text offsets: attribute name, attribute value.
  mutable ULONG m_aAttributes[kMaxAttributes * 2];
  CXmlMarkup* m_pOwner;
};

class CXmlMarkup {
 public:
  enum Encoding {
    XMLFILE_ENCODING_UTF8 = 0,
    XMLFILE_ENCODING_UNICODE = 1,
    XMLFILE_ENCODING_ANSI = 2,
  };
  // Files and zip items above this size are refused.
  static constexpr uint64_t kMaxFileSize = 4 * 1024 * 1024;

  explicit CXmlMarkup(LPCTSTR xml = nullptr);
  CXmlMarkup(const CXmlMarkup&) = delete;
  CXmlMarkup& operator=(const CXmlMarkup&) = delete;
  ~CXmlMarkup();

  bool Load(LPCTSTR xml);
  // The same, taking the text: with room for one more character it is parsed where it lies.
  bool Load(std::wstring&& xml);
  bool LoadFromMem(const BYTE* bytes, DWORD size, int encoding = XMLFILE_ENCODING_UTF8);
  // Reads a file of the resource folder or an item of the resource zip.
  bool LoadFromFile(LPCTSTR file, int encoding = XMLFILE_ENCODING_UTF8);
  void Release();
  bool IsValid() const { return m_nElements > 1; }
  // Characters of the parsed text; 0 when nothing is loaded.
  size_t GetTextLength() const { return m_strXML.empty() ? 0 : m_strXML.size() - 1; }

  CXmlNode GetRoot();

  // Written by every failed parse or load; empty after a successful parse.
  LPCTSTR GetLastErrorMessage() const { return m_szErrorMsg; }
  LPCTSTR GetLastErrorLocation() const { return m_szErrorXML; }

 private:
  friend class CXmlNode;

  struct XMLELEMENT {
    int32_t iStart;
    int32_t iChild;
    int32_t iNext;
    int32_t iParent;
    int32_t iData;
  };

  class Parser;

  // Takes the text and parses it in place.
  bool ParseText(std::wstring text);
  // Returns the index of a new record, or -1 when the array cannot grow.
  int ReserveElement();
  bool Failed(LPCTSTR message, LPCTSTR location = nullptr);

  // The text parsed in place, followed by two zeros.
  std::wstring m_strXML;
  XMLELEMENT* m_pElements;
  int m_nElements;
  int m_nReservedElements;
  TCHAR m_szErrorMsg[100];
  TCHAR m_szErrorXML[50];
};

}  // namespace uifw
