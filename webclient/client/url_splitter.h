// The URL splitter of WinINet, looked up among the modules already loaded in the process.
#pragma once

#include <wininet.h>

using UrlSplitter = BOOL (*)(LPCSTR url, DWORD url_length, DWORD flags,
                             URL_COMPONENTSA* components);

// InternetCrackUrlA when "Wininet.dll" is loaded (it is not loaded here); null otherwise.
UrlSplitter FindUrlSplitter();
