// IncludedDocuments: the documents built inside one markup build, each loaded and parsed once.
#include "uiframework/core/included_documents.h"

#include <utility>

namespace uifw {

namespace {

// A resource type is a number below 65536 or a name.
std::wstring TypeText(LPCTSTR type) {
  if (type == nullptr) return std::wstring();
  if (IS_INTRESOURCE(type)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(type));
  return type;
}

}  // namespace

IncludedDocuments::Key IncludedDocuments::KeyOf(LPCTSTR xml, LPCTSTR type) {
  if (IS_INTRESOURCE(xml)) {
    return Key{true, std::to_wstring(reinterpret_cast<ULONG_PTR>(xml)), TypeText(type)};
  }
  // Text and file names are read without a type.
  return Key{false, xml, std::wstring()};
}

CXmlMarkup* IncludedDocuments::Get(const Key& key, const std::function<bool(CXmlMarkup&)>& load) {
  auto found = documents_.find(key);
  if (found != documents_.end()) return found->second.get();
  auto document = std::make_unique<CXmlMarkup>();
  if (!load(*document)) document.reset();
  return documents_.emplace(key, std::move(document)).first->second.get();
}

}  // namespace uifw
