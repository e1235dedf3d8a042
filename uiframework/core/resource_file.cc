// Reading one resource file through the process-wide settings: the resource folder or the zip.
#include "uiframework/core/resource_file.h"

#include <string>
#include <string_view>

#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/scoped_handle.h"
#include "uiframework/utils/text_convert.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

namespace {

std::string AnsiPassword() {
  return WideToMultiByte(CP_ACP, CPaintManagerUI::GetResourceZipPassword().GetData());
}

// Closes an archive opened for one read; the kept archive is left open.
class ZipForRead {
 public:
  ZipForRead() {
    if (CPaintManagerUI::IsCachedResourceZip()) {
      zip_ = CPaintManagerUI::GetResourceZipHandle();
    } else {
      CUIString path = CPaintManagerUI::GetResourcePath() + CPaintManagerUI::GetResourceZip();
      zip_ = OpenResourceZip(path.GetData());
      owned_ = true;
    }
  }
  ZipForRead(const ZipForRead&) = delete;
  ZipForRead& operator=(const ZipForRead&) = delete;
  ~ZipForRead() {
    if (owned_ && zip_ != nullptr) CloseZip(zip_);
  }

  HZIP get() const { return zip_; }

 private:
  HZIP zip_ = nullptr;
  bool owned_ = false;
};

// Finds the item of a resource name in the zip, without case.
bool FindResourceZipItem(const ZipForRead& zip, LPCTSTR name, int* index, ZIPENTRY* entry) {
  CUIString item(name);
  item.Replace(L"\\", L"/");
  return FindZipItem(zip.get(), item.GetData(), true, index, entry) == ZR_OK;
}

ResourceFileError ReadZipItem(LPCTSTR name, uint64_t max_size, std::vector<BYTE>* bytes) {
  ZipForRead zip;
  if (zip.get() == nullptr) return ResourceFileError::kOpenZip;
  int index = -1;
  ZIPENTRY entry;
  if (!FindResourceZipItem(zip, name, &index, &entry)) return ResourceFileError::kNoZipItem;
  if (entry.unc_size == 0) return ResourceFileError::kEmpty;
  if (entry.unc_size > max_size) return ResourceFileError::kTooLarge;
  bytes->resize(entry.unc_size);
  ZRESULT result = UnzipItem(zip.get(), index, bytes->data(), entry.unc_size);
  if (result != ZR_OK && result != ZR_MORE) {
    bytes->clear();
    return ResourceFileError::kUnzip;
  }
  return ResourceFileError::kNone;
}

}  // namespace

ResourceFileError ReadPlainFile(LPCTSTR path, uint64_t max_size, std::vector<BYTE>* bytes) {
  bytes->clear();
  ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return ResourceFileError::kOpenFile;
  DWORD high = 0;
  DWORD low = GetFileSize(file.get(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return ResourceFileError::kReadFile;
  uint64_t size = (uint64_t{high} << 32) | low;
  if (size == 0) return ResourceFileError::kEmpty;
  if (size > max_size || size > UINT32_MAX) return ResourceFileError::kTooLarge;
  bytes->resize(static_cast<size_t>(size));
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes->data(), static_cast<DWORD>(size), &read, nullptr) ||
      read != size) {
    bytes->clear();
    return ResourceFileError::kReadFile;
  }
  return ResourceFileError::kNone;
}

HZIP OpenResourceZip(LPCTSTR path) {
  std::string password = AnsiPassword();
  return OpenZip(path, password.empty() ? nullptr : password.c_str());
}

HZIP OpenResourceZip(const void* memory, unsigned int length) {
  std::string password = AnsiPassword();
  return OpenZip(memory, length, password.empty() ? nullptr : password.c_str());
}

bool IsNameInsideResourceFolder(LPCTSTR name) {
  auto is_separator = [](TCHAR c) { return c == L'/' || c == L'\\'; };
  if (is_separator(name[0])) return false;
  const bool drive_letter =
      ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) &&
      name[1] == L':';
  if (drive_letter) return false;
  int64_t depth = 0;
  for (LPCTSTR part = name; *part != L'\0';) {
    LPCTSTR end = part;
    while (*end != L'\0' && !is_separator(*end)) ++end;
    const std::wstring_view component(part, static_cast<size_t>(end - part));
    if (component == L"..") {
      if (--depth < 0) return false;
    } else if (!component.empty() && component != L".") {
      ++depth;
    }
    part = *end != L'\0' ? end + 1 : end;
  }
  return true;
}

bool ResourceFileExists(LPCTSTR name) {
  if (name == nullptr || !IsNameInsideResourceFolder(name)) return false;
  if (CPaintManagerUI::GetResourceZip().IsEmpty()) {
    CUIString path = CPaintManagerUI::GetResourcePath() + name;
    return ScopedHandle(CreateFileW(path.GetData(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
        .IsValid();
  }
  ZipForRead zip;
  int index = -1;
  ZIPENTRY entry;
  return zip.get() != nullptr && FindResourceZipItem(zip, name, &index, &entry);
}

ResourceFileError ReadResourceFile(LPCTSTR name, uint64_t max_size, std::vector<BYTE>* bytes) {
  bytes->clear();
  if (name == nullptr) name = L"";
  const bool zip = !CPaintManagerUI::GetResourceZip().IsEmpty();
  if (!IsNameInsideResourceFolder(name)) {
    return zip ? ResourceFileError::kNoZipItem : ResourceFileError::kOpenFile;
  }
  if (!zip) {
    CUIString path = CPaintManagerUI::GetResourcePath() + name;
    return ReadPlainFile(path.GetData(), max_size, bytes);
  }
  return ReadZipItem(name, max_size, bytes);
}

}  // namespace uifw
