// The executable's folder, UI languages, the control-tree walk and DIB to GDI+ copies.
#include "uiextension/views/ui_util.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/stringprintf.h"
#include "base/strings/sys_string_conversions.h"
#include "uiframework/core/markup.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/resource_file.h"

namespace uiext {
namespace {

// The target of /proc/self/exe, however long; empty when it cannot be read.
std::string ReadExecutablePath() {
  std::string path(256, '\0');
  while (true) {
    // readlink adds no terminating null and cuts a long target without an error, so a result that
    // fills the whole buffer counts as cut. A target of exactly 256 bytes is therefore read again
    // into 512.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return std::string();
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    // The name may have been cut: try again with room to spare.
    path.resize(path.size() * 2);
  }
}

// A language file's text without the UTF-8 byte-order mark, which would make the catalog take
// the text for a file name.
std::wstring LanguageFileText(const std::vector<BYTE>& bytes) {
  // The view takes its length from the vector, as file bytes carry no terminating null.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return cr_base::SysUTF8ToWide(cr_base::StringPiece(text.data(), text.size()));
}

}  // namespace

const std::wstring& GetExeDirectory() {
  static std::wstring directory;
  // An empty result is not treated as final: after a failed read the next call tries again.
  if (!directory.empty()) return directory;
  directory = cr_base::SysUTF8ToWide(ReadExecutablePath());
  const size_t separator = directory.find_last_of(L"/\\");
  // Cuts the file name together with its separator: "/opt/app/run" becomes "/opt/app".
  if (separator != std::wstring::npos) directory.resize(separator);
  return directory;
}

bool IsValidLanguageCode(const std::wstring& code) {
  if (code.empty() || code.size() > kMaxLanguageCodeLength) return false;
  for (wchar_t c : code) {
    const bool ascii_alnum =
        (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
    // Dots and slashes are refused, so a code such as "../x" cannot lead out of the language
    // folder.
    if (!ascii_alnum && c != L'-' && c != L'_') return false;
  }
  return true;
}

int CharsetForLanguage(const std::wstring& code) {
  static constexpr struct {
    const wchar_t* code;
    int charset;
  } kCharsets[] = {
      {L"arabic", 178}, {L"fr", 238}, {L"de", 238}, {L"it", 238}, {L"ja", 128}, {L"ru", 204},
  };
  for (const auto& entry : kCharsets) {
    // No case folding and no prefix match: "ru" gives 204, while "RU" and "ru-RU" fall through to
    // 1.
    if (code == entry.code) return entry.charset;
  }
  return 1;
}

void LoadUiLanguage(const std::wstring& code) {
  uifw::CResourceCatalog* catalog = uifw::CResourceCatalog::GetInstance();
  // The old texts go first, whatever follows, so a refused code or a missing file does not leave
  // the previous language's texts in place.
  catalog->ReleaseTexts();
  catalog->SetLanguage(code.c_str());
  if (IsValidLanguageCode(code)) {
    const std::wstring beside_exe =
        GetExeDirectory() + cr_base::StringPrintf(L"\\language\\%ls.xml", code.c_str());
    // Read as a markup file is: a regular file of a bounded size, else missing.
    std::vector<BYTE> bytes;
    // Only kOpenFile leads to the fallback under the resource folder. With any other result the
    // file beside the executable is the one used.
    if (uifw::ReadPlainFile(beside_exe.c_str(), uifw::CXmlMarkup::kMaxFileSize, &bytes) !=
        uifw::ResourceFileError::kOpenFile) {
      catalog->LoadLanguage(LanguageFileText(bytes).c_str());
    } else {
      catalog->LoadLanguage(cr_base::StringPrintf(L"language\\%ls.xml", code.c_str()).c_str());
    }
  }
  // Runs for a refused code too, which then gets the default of 1.
  catalog->SetCharset(CharsetForLanguage(code));
}

void ForEachChildControl(uifw::CContainerUI* container,
                         const std::function<void(uifw::CControlUI*)>& visit) {
  for (int index = 0; index < container->GetCount(); ++index) {
    uifw::CControlUI* child = container->GetItemAt(index);
    if (child == nullptr) continue;
    visit(child);
    // The child is used again after its visit, so a visit must not destroy the control it is
    // given. Asking for the container only now means that children added by the visit are walked
    // as well.
    if (auto* inner = static_cast<uifw::CContainerUI*>(child->GetInterface(L"Container"))) {
      ForEachChildControl(inner, visit);
    }
  }
}

Gdiplus::Status HBitmapToGdiplusBitmap(HBITMAP bitmap, Gdiplus::PixelFormat format,
                                       std::unique_ptr<Gdiplus::Bitmap>* out) {
  BITMAP record = {};
  if (GetObjectW(bitmap, sizeof(record), &record) == 0) return Gdiplus::GenericError;
  // Only a 32-bit DIB section carries pixels that can be copied row for row.
  if (record.bmBits == nullptr || record.bmBitsPixel != 32 || record.bmWidth <= 0 ||
      record.bmHeight == 0) {
    return Gdiplus::InvalidParameter;
  }
  const INT width = record.bmWidth;
  // The sign of a DIB's height only tells the row order, so the size of the copy uses the absolute
  // value.
  const INT height = record.bmHeight < 0 ? -record.bmHeight : record.bmHeight;
  std::unique_ptr<Gdiplus::Bitmap> copy(new Gdiplus::Bitmap(width, height, format));
  if (!copy) return Gdiplus::OutOfMemory;
  if (copy->GetLastStatus() != Gdiplus::Ok) return copy->GetLastStatus();
  const Gdiplus::Rect area(0, 0, width, height);
  Gdiplus::BitmapData locked = {};
  Gdiplus::Status status = copy->LockBits(&area, Gdiplus::ImageLockModeWrite, format, &locked);
  if (status != Gdiplus::Ok) return status;
  // One memcpy covers all rows, which works only if both sides have the same row length. A 32-bit
  // source 10 pixels wide has 40 bytes a row; a 24-bit `format` would have 32 and is refused.
  if (locked.Stride != record.bmWidthBytes) {
    copy->UnlockBits(&locked);
    return Gdiplus::InvalidParameter;
  }
  const uint64_t bytes = static_cast<uint64_t>(locked.Stride) * static_cast<uint64_t>(height);
  std::memcpy(locked.Scan0, record.bmBits, bytes);
  // Unlocking hands the written pixels to the bitmap and can fail, so `out` is assigned only after
  // it.
  status = copy->UnlockBits(&locked);
  if (status != Gdiplus::Ok) return status;
  *out = std::move(copy);
  return Gdiplus::Ok;
}

}  // namespace uiext
