// IncludedDocuments: the documents built inside one markup build, each loaded and parsed once
// however often Include elements and child layouts repeat it.
#pragma once

#include <windows.h>

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "uiframework/core/markup.h"

namespace uifw {

class IncludedDocuments {
 public:
  // What names a document: a markup text or file name, or a module resource id and its type.
  struct Key {
    bool resource_id = false;
    std::wstring name;
    std::wstring type;

    auto operator<=>(const Key&) const = default;
  };
  static Key KeyOf(LPCTSTR xml, LPCTSTR type);

  // The document of `key`, loaded by `load` the first time it is asked for; null when it could
  // not be loaded, which is not tried again.
  CXmlMarkup* Get(const Key& key, const std::function<bool(CXmlMarkup&)>& load);

 private:
  std::map<Key, std::unique_ptr<CXmlMarkup>> documents_;
};

}  // namespace uifw
