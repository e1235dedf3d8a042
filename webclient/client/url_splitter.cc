// FindUrlSplitter.
#include "webclient/client/url_splitter.h"

UrlSplitter FindUrlSplitter() {
  // Only a module that is already loaded counts: the client never loads it itself.
  HMODULE module = GetModuleHandleA("Wininet.dll");
  if (module == nullptr) return nullptr;
  return reinterpret_cast<UrlSplitter>(
      reinterpret_cast<void*>(GetProcAddress(module, "InternetCrackUrlA")));
}
