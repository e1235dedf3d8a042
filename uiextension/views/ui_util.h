// The helpers the renderer calls around the framework: the executable's folder, UI languages,
// the control-tree walk and the copy of a DIB section into a GDI+ bitmap.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "uiframework/control/container.h"

namespace uiext {

// The folder of the running executable, without a trailing separator; computed on the first
// call that finds it unknown and kept until the process ends. Empty when it cannot be read.
const std::wstring& GetExeDirectory();

// The longest language code that names a language file.
constexpr size_t kMaxLanguageCodeLength = 32;

// True for a code that may become part of a file name: 1 to 32 letters, digits, '-' or '_'.
bool IsValidLanguageCode(const std::wstring& code);

// The font character set of a language code (compared exactly); 1 for codes without one.
int CharsetForLanguage(const std::wstring& code);

// Replaces the catalog's UI texts by those of "language\<code>.xml" beside the executable or,
// when that file is missing, under the resource folder, and sets the language's character set.
// A code that cannot name a file loads no texts.
void LoadUiLanguage(const std::wstring& code);

// Calls `visit` for every control below `container`, depth first, parents before children;
// the container itself is not visited. A visit may add or remove children of the control
// being walked: the count is read again before every step.
void ForEachChildControl(uifw::CContainerUI* container,
                         const std::function<void(uifw::CControlUI*)>& visit);

// Copies a 32-bit DIB section into a new GDI+ bitmap of `format`; `out` changes only on Ok.
Gdiplus::Status HBitmapToGdiplusBitmap(HBITMAP bitmap, Gdiplus::PixelFormat format,
                                       std::unique_ptr<Gdiplus::Bitmap>* out);

}  // namespace uiext
