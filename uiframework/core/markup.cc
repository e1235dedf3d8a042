// CXmlMarkup and CXmlNode: the framework's in-place XML parser and its element handles.
#include "uiframework/core/markup.h"

#include <locale.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <vector>

#include "uiframework/core/resource_file.h"
#include "uiframework/utils/text_convert.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

namespace {

constexpr int kElementGrowth = 500;
// The text buffer ends in two zeros, so that a scan that steps past the last string's zero still
// reads a zero.
constexpr size_t kTextPadding = 2;

// Returned for a missing attribute or an index out of range, so the result can be read as text.
// Null is kept for a handle without an owner.
LPCTSTR const kEmptyText = L"";

// Zero is not whitespace, so skipping stops at the end of the text. Control characters from 1 to
// 32 all count as blanks.
bool IsWhitespace(TCHAR ch) { return ch > 0 && ch <= L' '; }

void SkipWhitespace(LPCTSTR& p) {
  while (IsWhitespace(*p)) ++p;
}

// A second overload is needed because a writable pointer cannot bind to a reference to a read-only
// one.
void SkipWhitespace(LPTSTR& p) {
  while (IsWhitespace(*p)) ++p;
}

// Letters and digits of any script count, so that names may be written in CJK.
bool IsIdentifierChar(TCHAR ch) {
  if (ch == L'_' || ch == L':') return true;
  // Below 0x80 only letters and digits pass, so a '-' or '.' ends a name.
  if (ch < 0x80) return std::iswalnum(static_cast<wint_t>(ch)) != 0;
  // Created once and kept for the life of the process. An explicit locale makes the answer
  // independent of the locale the program has set.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  // Without that locale, characters from 0x80 up are all accepted rather than refused.
  if (unicode == static_cast<locale_t>(0)) return true;
  return iswalnum_l(static_cast<wint_t>(ch), unicode) != 0;
}

// May move nothing at all; the callers check what stands at the new position.
void SkipIdentifier(LPTSTR& p) {
  while (*p != L'\0' && IsIdentifierChar(*p)) ++p;
}

// Element records hold 32-bit offsets into the text.
bool FitsOffsets(size_t length) { return length <= static_cast<size_t>(INT32_MAX) - kTextPadding; }

// Decodes UTF-16 code units (surrogate pairs combined, lone surrogates as U+FFFD).
std::wstring DecodeUtf16(const BYTE* bytes, size_t size, bool big_endian) {
  // An odd last byte is dropped.
  size_t units = size / 2;
  std::wstring text;
  text.reserve(units + 1);
  auto unit_at = [&](size_t i) -> uint32_t {
    uint32_t a = bytes[i * 2], b = bytes[i * 2 + 1];
    return big_endian ? (a << 8) | b : (b << 8) | a;
  };
  for (size_t i = 0; i < units; ++i) {
    uint32_t unit = unit_at(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      uint32_t low = unit_at(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For the pair D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        text.push_back(static_cast<TCHAR>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    // Reached by a high surrogate with no low one after it and by a low one standing alone. The
    // unit after it is still decoded on its own.
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    text.push_back(static_cast<TCHAR>(unit));
  }
  return text;
}

LPCTSTR ResourceFileMessage(ResourceFileError error) {
  switch (error) {
    case ResourceFileError::kNone:
      break;
    case ResourceFileError::kOpenFile:
      return L"Error opening file";
    case ResourceFileError::kEmpty:
      return L"File is empty";
    case ResourceFileError::kTooLarge:
      return L"File too large";
    case ResourceFileError::kReadFile:
      return L"Could not read file";
    case ResourceFileError::kOpenZip:
      return L"Error opening zip file";
    case ResourceFileError::kNoZipItem:
      return L"Could not find ziped file";
    case ResourceFileError::kUnzip:
      return L"Could not unzip file";
  }
  // Reached for kNone and for a value outside the enumeration.
  return L"";
}

}  // namespace

// One pass over the text. Nesting is kept on an explicit stack of levels instead of the call
// stack, so that deeply nested input cannot exhaust it.
class CXmlMarkup::Parser {
 public:
  // The parser writes terminators into this buffer and keeps pointers to it, so the string must
  // not be resized during the pass.
  explicit Parser(CXmlMarkup& markup) : markup_(markup), text_(markup.m_strXML.data()) {}

  bool Parse();

 private:
  // The children of `parent` being read; the other fields belong to the parent element.
  struct Level {
    // Index of the element whose children are read; 0 on the bottom level, which has no element.
    int parent;
    // The child finished last on this level, 0 before the first one.
    int prev;
    // Where the parent's decoded text ends; the terminator is written when its end tag is found.
    LPTSTR data_end;
    // Where the parent's name ends; terminated once the element is closed.
    LPTSTR name_end;
  };

  // ReserveElement may move the array, so a reference from here must not be used after the next
  // reservation.
  XMLELEMENT& Element(int index) { return markup_.m_pElements[index]; }
  int32_t Offset(LPCTSTR p) const { return static_cast<int32_t>(p - text_); }
  bool Fail(LPCTSTR message, LPCTSTR location) { return markup_.Failed(message, location); }
  // The character after p, or p itself at the end of the text.
  static LPCTSTR After(LPCTSTR p) { return *p == L'\0' ? p : p + 1; }

  bool ParseAttributes(LPTSTR& p);
  void ParseData(LPTSTR& p, LPTSTR& dest, TCHAR end);
  // Reads the end tag of the element whose children `level` held, then ends its name.
  bool CloseElement(LPTSTR& p, const Level& level);

  CXmlMarkup& markup_;
  LPTSTR text_;
};

bool CXmlMarkup::Parser::Parse() {
  // Takes index 0 out of use, so that 0 can mean "no element" in the links; the first real element
  // gets 1.
  if (markup_.ReserveElement() < 0) return Fail(L"Out of memory", nullptr);
  LPTSTR p = text_;
  std::vector<Level> levels;
  levels.push_back(Level{0, 0, nullptr, nullptr});
  SkipWhitespace(p);
  for (;;) {
    bool level_done = false;
    Level& level = levels.back();
    // The text may end while top-level elements, or the children of element 1, are being read.
    // Deeper down, an end of text is an error.
    if (*p == L'\0' && level.parent <= 1) {
      level_done = true;
    } else {
      SkipWhitespace(p);
      if (*p != L'<') return Fail(L"Expected start tag", p);
      if (p[1] == L'/') {
        level_done = true;
      } else {
        *p++ = L'\0';
        SkipWhitespace(p);
        if (*p == L'!' || *p == L'?') {
          // Comments, declarations and processing instructions make no element.
          TCHAR closer = *p == L'!' ? L'-' : L'?';
          while (*p != L'\0' && !(p[0] == closer && p[1] == L'>')) ++p;
          // Without a closing mark the pointer stays on the final zero.
          if (*p != L'\0') p += 2;
          SkipWhitespace(p);
          continue;
        }
        int pos = markup_.ReserveElement();
        if (pos < 0) return Fail(L"Out of memory", nullptr);
        XMLELEMENT& element = Element(pos);
        element.iStart = Offset(p);
        element.iParent = level.parent;
        element.iChild = element.iNext = 0;
        // The first child hangs on its parent, later ones on the sibling before them. The first
        // top-level element needs no link, because it is found by its index.
        if (level.prev != 0) {
          Element(level.prev).iNext = pos;
        } else if (level.parent != 0) {
          Element(level.parent).iChild = pos;
        }
        SkipIdentifier(p);
        if (*p == L'\0') return Fail(L"Error parsing element name", p);
        // Not terminated yet: in an element without attributes this character is the '>' or '/'
        // that still has to be read.
        LPTSTR name_end = p;
        if (!ParseAttributes(p)) return false;
        SkipWhitespace(p);
        if (p[0] == L'/' && p[1] == L'>') {
          // The '/' is overwritten with a zero below, so the element's data reads as empty text.
          // This position also bounds the attribute scan of MapAttributes.
          Element(pos).iData = Offset(p);
          *p = L'\0';
          p += 2;
        } else if (p[0] == L'>') {
          ++p;
          Element(pos).iData = Offset(p);
          // The text is decoded in place; `dest` falls behind `p` once an entity has been
          // shortened.
          LPTSTR dest = p;
          ParseData(p, dest, L'<');
          if (*p == L'\0' && level.parent <= 1) {
            // The text may end inside an open element at the top two levels.
            *name_end = L'\0';
            level_done = true;
          } else {
            if (*p != L'<') return Fail(L"Expected end-tag start", p);
            Level children{pos, 0, dest, name_end};
            // Anything but an end tag means child elements, so a new level is opened. An element
            // with text alone is closed right here without one.
            if (p[1] != L'/') {
              levels.push_back(children);
              SkipWhitespace(p);
              continue;
            }
            if (!CloseElement(p, children)) return false;
          }
        } else {
          return Fail(L"Expected start-tag closing", p);
        }
        if (!level_done) {
          *name_end = L'\0';
          SkipWhitespace(p);
          levels.back().prev = pos;
          continue;
        }
      }
    }
    // Copied, because removing the level destroys the original.
    Level done = levels.back();
    levels.pop_back();
    // The bottom level was finished, so the whole text has been read.
    if (levels.empty()) return true;
    if (!CloseElement(p, done)) return false;
    SkipWhitespace(p);
    // The element just closed becomes the previous sibling on the level above, and the next
    // element there is linked to it.
    levels.back().prev = done.parent;
  }
}

bool CXmlMarkup::Parser::CloseElement(LPTSTR& p, const Level& level) {
  // Also called when the text ended inside the top levels. There is no end tag then, and only the
  // name is terminated.
  if (p[0] == L'<' && p[1] == L'/') {
    *level.data_end = L'\0';
    *p = L'\0';
    p += 2;
    SkipWhitespace(p);
    LPCTSTR name = text_ + Element(level.parent).iStart;
    // Measured with the saved pointer, since the name may have no terminator yet.
    size_t name_length = static_cast<size_t>(level.name_end - name);
    if (std::wcsncmp(p, name, name_length) != 0) return Fail(L"Unmatched closing tag", p);
    p += name_length;
    SkipWhitespace(p);
    // The comparison above covers only the length of the open name. An end tag "ab" for an element
    // "a" passes it and is refused here, at the 'b'.
    if (*p != L'>') return Fail(L"Unmatched closing tag", After(p));
    ++p;
  }
  *level.name_end = L'\0';
  return true;
}

bool CXmlMarkup::Parser::ParseAttributes(LPTSTR& p) {
  // Without attributes the pointer must stay on the closing mark, which the zero written below
  // would otherwise erase.
  if (p[0] == L'>' || (p[0] == L'/' && p[1] == L'>')) return true;
  *p++ = L'\0';
  for (;;) {
    SkipWhitespace(p);
    // An end of text is accepted here too; Parse then reports the missing closing of the start
    // tag.
    if (*p == L'\0' || *p == L'/' || *p == L'>') return true;
    SkipIdentifier(p);
    // Terminated only after the '=' has been seen, because in b="1" the two are the same
    // character.
    LPTSTR name_end = p;
    SkipWhitespace(p);
    if (*p != L'=') return Fail(L"Error while parsing attributes", p);
    *p++ = L' ';
    *name_end = L'\0';
    SkipWhitespace(p);
    // Values must stand in double quotes; a single quote is an error.
    if (*p != L'"') return Fail(L"Expected attribute value", After(p));
    ++p;
    LPTSTR dest = p;
    ParseData(p, dest, L'"');
    if (*p == L'\0') return Fail(L"Error while parsing attribute string", p);
    *dest = L'\0';
    // Keeps the buffer a run of zero-terminated strings separated by blanks.
    if (p != dest) *p = L' ';
    ++p;
  }
}

void CXmlMarkup::Parser::ParseData(LPTSTR& p, LPTSTR& dest, TCHAR end) {
  static constexpr struct {
    const wchar_t* name;
    TCHAR ch;
  } kEntities[] = {
      {L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''},
  };
  // `dest` cannot overtake `p`, since an entity of at least four characters is replaced by one.
  while (*p != L'\0' && *p != end) {
    if (*p != L'&') {
      *dest++ = *p++;
      continue;
    }
    ++p;
    // An '&' that begins none of the known entities stays as it is, and the characters after it
    // are read as ordinary text.
    TCHAR decoded = L'&';
    for (const auto& entity : kEntities) {
      size_t length = std::wcslen(entity.name);
      if (std::wcsncmp(p, entity.name, length) == 0) {
        decoded = entity.ch;
        p += length;
        break;
      }
    }
    *dest++ = decoded;
  }
  // For the text a&lt;b the result a<b takes positions 0 to 2, position 3 is left for the caller's
  // terminator, and 4 to 5 become blanks that later scans skip.
  for (LPTSTR fill = dest + 1; fill < p; ++fill) *fill = L' ';
}

CXmlMarkup::CXmlMarkup(LPCTSTR xml) : m_pElements(nullptr), m_nElements(0), m_nReservedElements(0) {
  m_szErrorMsg[0] = m_szErrorXML[0] = L'\0';
  if (xml != nullptr) Load(xml);
}

CXmlMarkup::~CXmlMarkup() { Release(); }

void CXmlMarkup::Release() {
  // Swapping with an empty string gives the memory back, which clearing need not do. Handles and
  // texts taken from the document are invalid afterwards.
  std::wstring().swap(m_strXML);
  std::free(m_pElements);
  m_pElements = nullptr;
  m_nElements = m_nReservedElements = 0;
}

bool CXmlMarkup::Load(LPCTSTR xml) {
  // A null text loads like an empty one: the parse succeeds and GetRoot returns an invalid node.
  if (xml == nullptr) xml = kEmptyText;
  const size_t length = std::wcslen(xml);
  std::wstring text;
  // Room for the extra zero that ParseText appends, so the buffer need not be allocated twice.
  text.reserve(length + 1);
  text.assign(xml, length);
  return Load(std::move(text));
}

bool CXmlMarkup::Load(std::wstring&& xml) {
  // The text ends at its first zero, as a zero-terminated one does.
  xml.resize(std::wcslen(xml.c_str()));
  return ParseText(std::move(xml));
}

bool CXmlMarkup::LoadFromMem(const BYTE* bytes, DWORD size, int encoding) {
  if (bytes == nullptr) size = 0;
  std::wstring text;
  if (encoding == XMLFILE_ENCODING_UNICODE) {
    // Without a byte-order mark the units are read as little-endian, the Windows order.
    bool big_endian = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    bool has_mark = big_endian || (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE);
    size_t skip = has_mark ? 2 : 0;
    text = DecodeUtf16(bytes + skip, size - skip, big_endian);
  } else {
    const bool ansi = encoding == XMLFILE_ENCODING_ANSI;
    size_t skip =
        (!ansi && size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    text = MultiByteToWide(ansi ? CP_ACP : CP_UTF8, reinterpret_cast<const char*>(bytes) + skip,
                           size - skip);
    // An empty result from bytes that were there means the conversion failed. A file holding just
    // a byte-order mark is valid empty text.
    if (text.empty() && size > skip) {
      Release();
      return Failed(L"Error converting text");
    }
  }
  return ParseText(std::move(text));
}

bool CXmlMarkup::LoadFromFile(LPCTSTR file, int encoding) {
  // Done before reading, so a failed read does not leave the previous document in place.
  Release();
  std::vector<BYTE> bytes;
  ResourceFileError error = ReadResourceFile(file, kMaxFileSize, &bytes);
  if (error != ResourceFileError::kNone) return Failed(ResourceFileMessage(error));
  return LoadFromMem(bytes.data(), static_cast<DWORD>(bytes.size()), encoding);
}

bool CXmlMarkup::ParseText(std::wstring text) {
  Release();
  if (!FitsOffsets(text.size())) return Failed(L"Out of memory");
  // The text's own terminator and one more zero.
  text.push_back(L'\0');
  m_strXML = std::move(text);
  std::wmemset(m_szErrorMsg, L'\0', std::size(m_szErrorMsg));
  std::wmemset(m_szErrorXML, L'\0', std::size(m_szErrorXML));
  if (Parser(*this).Parse()) return true;
  // Drops the half-built elements. The error texts survive because Failed copied them out of the
  // buffer.
  Release();
  return false;
}

int CXmlMarkup::ReserveElement() {
  if (m_nElements >= m_nReservedElements) {
    // Grows by half plus 500: from 0 to 500, then 1250, then 2375. The sum is made in 64 bits so
    // that it cannot overflow before the check.
    int64_t capacity = int64_t{m_nReservedElements} / 2 + m_nReservedElements + kElementGrowth;
    if (capacity > INT_MAX / static_cast<int64_t>(sizeof(XMLELEMENT))) return -1;
    void* grown = std::realloc(m_pElements, static_cast<size_t>(capacity) * sizeof(XMLELEMENT));
    // A failed realloc leaves the old block untouched and still owned by m_pElements, so Release
    // frees it.
    if (grown == nullptr) return -1;
    m_pElements = static_cast<XMLELEMENT*>(grown);
    m_nReservedElements = static_cast<int>(capacity);
  }
  // The new record is not cleared; the caller has to fill in its fields.
  return m_nElements++;
}

bool CXmlMarkup::Failed(LPCTSTR message, LPCTSTR location) {
  // A message that is too long is cut without a terminator, so the last character is set by hand.
  std::wcsncpy(m_szErrorMsg, message, std::size(m_szErrorMsg) - 1);
  m_szErrorMsg[std::size(m_szErrorMsg) - 1] = L'\0';
  std::wcsncpy(m_szErrorXML, location == nullptr ? kEmptyText : location,
               std::size(m_szErrorXML) - 1);
  m_szErrorXML[std::size(m_szErrorXML) - 1] = L'\0';
  return false;
}

CXmlNode CXmlMarkup::GetRoot() {
  // Record 0 is the placeholder, so a document with a root has at least two.
  if (m_nElements < 2) return CXmlNode();
  return CXmlNode(this, 1);
}

CXmlNode::CXmlNode() : m_iPos(0), m_nAttributes(0), m_pOwner(nullptr) {}

// A handle is a pointer to the markup and an index, so it stays usable while the markup lives and
// is not loaded again.
CXmlNode::CXmlNode(CXmlMarkup* owner, int pos) : m_iPos(pos), m_nAttributes(0), m_pOwner(owner) {}

LPCTSTR CXmlNode::GetName() const {
  if (m_pOwner == nullptr) return nullptr;
  return m_pOwner->m_strXML.c_str() + m_pOwner->m_pElements[m_iPos].iStart;
}

CXmlNode CXmlNode::GetChild() const {
  if (m_pOwner == nullptr) return CXmlNode();
  int child = m_pOwner->m_pElements[m_iPos].iChild;
  return child == 0 ? CXmlNode() : CXmlNode(m_pOwner, child);
}

CXmlNode CXmlNode::GetSibling() const {
  if (m_pOwner == nullptr) return CXmlNode();
  int next = m_pOwner->m_pElements[m_iPos].iNext;
  return next == 0 ? CXmlNode() : CXmlNode(m_pOwner, next);
}

CXmlNode CXmlNode::GetParent() const {
  if (m_pOwner == nullptr) return CXmlNode();
  int parent = m_pOwner->m_pElements[m_iPos].iParent;
  return parent == 0 ? CXmlNode() : CXmlNode(m_pOwner, parent);
}

bool CXmlNode::HasChildren() const {
  return m_pOwner != nullptr && m_pOwner->m_pElements[m_iPos].iChild != 0;
}

void CXmlNode::MapAttributes() const {
  // The positions are kept in the handle after the first scan; an element without attributes is
  // simply scanned again.
  if (m_nAttributes > 0) return;
  LPCTSTR text = m_pOwner->m_strXML.c_str();
  const CXmlMarkup::XMLELEMENT& element = m_pOwner->m_pElements[m_iPos];
  LPCTSTR p = text + element.iStart;
  LPCTSTR end = text + element.iData;
  // Steps over the name and its terminator. Without attributes this already reaches the data, and
  // the loop does not run.
  p += std::wcslen(p) + 1;
  while (p < end) {
    SkipWhitespace(p);
    ULONG name = static_cast<ULONG>(p - text);
    p += std::wcslen(p) + 1;
    SkipWhitespace(p);
    // The parser leaves the opening quote in the buffer, so it marks a real value. The '>' after
    // the last value has no quote behind it, and the scan ends without counting it.
    if (*p != L'"') return;
    ++p;
    m_aAttributes[m_nAttributes * 2] = name;
    m_aAttributes[m_nAttributes * 2 + 1] = static_cast<ULONG>(p - text);
    // Attributes beyond the limit are left out, so lookups do not see them.
    if (++m_nAttributes >= kMaxAttributes) return;
    p += std::wcslen(p) + 1;
  }
}

int CXmlNode::GetAttributeCount() const {
  if (m_pOwner == nullptr) return 0;
  MapAttributes();
  return m_nAttributes;
}

bool CXmlNode::HasAttributes() const { return GetAttributeCount() > 0; }

LPCTSTR CXmlNode::GetAttributeName(int index) const {
  if (m_pOwner == nullptr) return nullptr;
  // Asking for the count also fills the position table, which has to happen before it is read
  // below.
  if (index < 0 || index >= GetAttributeCount()) return kEmptyText;
  return m_pOwner->m_strXML.c_str() + m_aAttributes[index * 2];
}

LPCTSTR CXmlNode::GetAttributeValue(int index) const {
  if (m_pOwner == nullptr) return nullptr;
  if (index < 0 || index >= GetAttributeCount()) return kEmptyText;
  return m_pOwner->m_strXML.c_str() + m_aAttributes[index * 2 + 1];
}

// The first of several equal names wins. Without an owner the count is 0, so the loop does not
// touch the null pointer.
int CXmlNode::FindAttribute(LPCTSTR name) const {
  int count = GetAttributeCount();
  for (int i = 0; i < count; ++i) {
    if (CompareNoCaseAscii(m_pOwner->m_strXML.c_str() + m_aAttributes[i * 2], name) == 0) return i;
  }
  return -1;
}

bool CXmlNode::HasAttribute(LPCTSTR name) const {
  return m_pOwner != nullptr && FindAttribute(name) >= 0;
}

LPCTSTR CXmlNode::GetAttributeValue(LPCTSTR name) const {
  if (m_pOwner == nullptr) return nullptr;
  int index = FindAttribute(name);
  // A missing attribute and an empty one look the same here; HasAttribute tells them apart.
  return index < 0 ? kEmptyText : GetAttributeValue(index);
}

bool CXmlNode::GetAttributeValue(LPCTSTR name, LPTSTR buffer, SIZE_T size) const {
  if (m_pOwner == nullptr) return false;
  int index = FindAttribute(name);
  // The buffer keeps its contents when the attribute is missing, so callers can preset a default.
  if (index < 0) return false;
  // A value of `size` characters or more is cut and gets no terminator, so the buffer needs one
  // zeroed character beyond `size`, as in BuildInclude.
  std::wcsncpy(buffer, GetAttributeValue(index), size);
  return true;
}

}  // namespace uifw
