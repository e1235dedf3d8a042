// Reading one resource file through the process-wide settings: the resource folder or the zip.
#include "uiframework/core/resource_file.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

bool IsSeparator(TCHAR c) { return c == L'/' || c == L'\\'; }

bool HasDriveLetter(LPCTSTR name) {
  return ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) &&
         name[1] == L':';
}

// A path's parts after its "." and ".." steps, and how many ".." steps climbed above its start.
struct NormalPath {
  std::vector<std::wstring> parts;
  size_t climbs = 0;
};

// Adds the parts of `text` to `path`; a ".." above an absolute path's root stays at the root.
NormalPath Normalize(std::wstring_view text, NormalPath path, bool rooted = false) {
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::wstring_view part = text.substr(0, end);
    text.remove_prefix(end < text.size() ? end + 1 : end);
    if (part.empty() || part == L".") continue;
    if (part != L"..") {
      path.parts.emplace_back(part);
    } else if (!path.parts.empty()) {
      path.parts.pop_back();
    } else if (!rooted) {
      ++path.climbs;
    }
  }
  return path;
}

// The parts of the resource folder from the root, taken from the working folder when it is not
// absolute itself; nothing when the working folder is unknown.
std::optional<std::vector<std::wstring>> AbsoluteResourceFolder() {
  const CUIString& folder = CPaintManagerUI::GetResourcePath();
  NormalPath path;
  if (folder.IsEmpty() || !IsSeparator(folder.GetAt(0))) {
    std::error_code error;
    const std::string working = std::filesystem::current_path(error).string();
    if (error) return std::nullopt;
    path = Normalize(MultiByteToWide(CP_UTF8, working.data(), working.size()), path, true);
  }
  return Normalize(folder.GetData(), path, true).parts;
}

// The file at `path` open for reading, or no handle unless it is a regular file: a FIFO, a
// device or a folder is missing, and is found so without waiting on it.
ScopedHandle OpenRegularFile(LPCTSTR path) {
  ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.IsValid() && GetFileType(file.get()) != FILE_TYPE_DISK) file.reset();
  return file;
}

// Opens the regular file at `path` and tells its size.
ResourceFileError OpenPlainFile(LPCTSTR path, ScopedHandle* file, uint64_t* size) {
  *file = OpenRegularFile(path);
  if (!file->IsValid()) return ResourceFileError::kOpenFile;
  DWORD high = 0;
  DWORD low = GetFileSize(file->get(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return ResourceFileError::kReadFile;
  *size = (uint64_t{high} << 32) | low;
  return *size == 0 ? ResourceFileError::kEmpty : ResourceFileError::kNone;
}

// Reads exactly `count` bytes from where the file stands.
ResourceFileError ReadPlainBytes(HANDLE file, BYTE* out, uint64_t count) {
  constexpr uint64_t kMaxCall = uint64_t{1} << 30;
  while (count > 0) {
    const DWORD part = static_cast<DWORD>(std::min(count, kMaxCall));
    DWORD read = 0;
    if (!ReadFile(file, out, part, &read, nullptr) || read != part) {
      return ResourceFileError::kReadFile;
    }
    out += part;
    count -= part;
  }
  return ResourceFileError::kNone;
}

}  // namespace

// The item being read in an archive (closed when the read ends, unless it is the kept one).
class ResourceFileReader::Zip {
 public:
  Zip(LPCTSTR name, ResourceFileError* error, uint64_t* size) {
    if (zip_.get() == nullptr) {
      *error = ResourceFileError::kOpenZip;
      return;
    }
    ZIPENTRY entry;
    if (!FindResourceZipItem(zip_, name, &index_, &entry)) {
      *error = ResourceFileError::kNoZipItem;
      return;
    }
    *size = entry.unc_size;
    if (*size == 0) *error = ResourceFileError::kEmpty;
  }
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;

  ResourceFileError Read(BYTE* out, uint64_t count) {
    // The reader tells no count: what an item that ends early leaves unwritten reads as zeros.
    std::fill(out, out + count, BYTE{0});
    if (ended_) return ResourceFileError::kNone;
    const ZRESULT result = UnzipItem(zip_.get(), index_, out, static_cast<unsigned int>(count));
    ended_ = result == ZR_OK;
    return ended_ || result == ZR_MORE ? ResourceFileError::kNone : ResourceFileError::kUnzip;
  }

 private:
  ZipForRead zip_;
  int index_ = -1;
  bool ended_ = false;
};

ResourceFileReader::ResourceFileReader(LPCTSTR name) {
  const bool zip = !CPaintManagerUI::GetResourceZip().IsEmpty();
  const std::optional<std::wstring> resolved = ResolveResourceName(name);
  if (!resolved) {
    error_ = zip ? ResourceFileError::kNoZipItem : ResourceFileError::kOpenFile;
  } else if (zip) {
    zip_ = std::make_unique<Zip>(resolved->c_str(), &error_, &size_);
  } else {
    CUIString path = CPaintManagerUI::GetResourcePath() + resolved->c_str();
    error_ = OpenPlainFile(path.GetData(), &file_, &size_);
  }
}

ResourceFileReader::~ResourceFileReader() = default;

ResourceFileError ResourceFileReader::Read(BYTE* out, uint64_t count) {
  if (error_ != ResourceFileError::kNone) return error_;
  if (count > size_ - read_) return error_ = ResourceFileError::kTooLarge;
  if (count == 0) return ResourceFileError::kNone;
  // Zip directory sizes stay below 4 GiB, the most an item is read at a call.
  error_ = zip_ ? zip_->Read(out, count) : ReadPlainBytes(file_.get(), out, count);
  read_ += count;
  return error_;
}

ResourceFileError ReadPlainFile(LPCTSTR path, uint64_t max_size, std::vector<BYTE>* bytes) {
  bytes->clear();
  ScopedHandle file;
  uint64_t size = 0;
  const ResourceFileError error = OpenPlainFile(path, &file, &size);
  if (error != ResourceFileError::kNone) return error;
  if (size > max_size || size > UINT32_MAX) return ResourceFileError::kTooLarge;
  bytes->resize(static_cast<size_t>(size));
  if (ReadPlainBytes(file.get(), bytes->data(), size) != ResourceFileError::kNone) {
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

std::optional<std::wstring> ResolveResourceName(LPCTSTR name) {
  if (name == nullptr) name = L"";
  if (IsSeparator(name[0]) || HasDriveLetter(name)) return std::nullopt;
  const NormalPath path = Normalize(name, {});
  std::vector<std::wstring> parts = path.parts;
  if (path.climbs > 0) {
    // Out of the folder and perhaps back: the name must come back in through the folder's own
    // last parts.
    const std::optional<std::vector<std::wstring>> absolute = AbsoluteResourceFolder();
    if (!absolute) return std::nullopt;
    const std::vector<std::wstring>& folder = *absolute;
    const size_t out = std::min(path.climbs, folder.size());
    if (parts.size() <= out) return std::nullopt;
    for (size_t i = 0; i < out; ++i) {
      if (CompareNoCaseAscii(parts[i].c_str(), folder[folder.size() - out + i].c_str()) != 0) {
        return std::nullopt;
      }
    }
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(out));
  }
  std::wstring resolved;
  for (const std::wstring& part : parts) {
    if (!resolved.empty()) resolved += L'/';
    resolved += part;
  }
  return resolved;
}

std::optional<ResourceFileId> IdentifyResourceFile(LPCTSTR name) {
  const std::optional<std::wstring> resolved = ResolveResourceName(name);
  if (!resolved) return std::nullopt;
  const CUIString& archive = CPaintManagerUI::GetResourceZip();
  if (archive.IsEmpty()) {
    CUIString path = CPaintManagerUI::GetResourcePath() + resolved->c_str();
    const ScopedHandle file = OpenRegularFile(path.GetData());
    BY_HANDLE_FILE_INFORMATION information;
    if (!file.IsValid() || !GetFileInformationByHandle(file.get(), &information)) {
      return std::nullopt;
    }
    return ResourceFileId{std::wstring(), information.dwVolumeSerialNumber,
                          uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
  }
  ZipForRead zip;
  int index = -1;
  ZIPENTRY entry;
  if (zip.get() == nullptr || !FindResourceZipItem(zip, resolved->c_str(), &index, &entry)) {
    return std::nullopt;
  }
  return ResourceFileId{archive.GetData(), 0, static_cast<uint64_t>(index)};
}

ResourceFileError ReadResourceFile(LPCTSTR name, uint64_t max_size, std::vector<BYTE>* bytes) {
  bytes->clear();
  ResourceFileReader reader(name);
  if (reader.error() != ResourceFileError::kNone) return reader.error();
  if (reader.size() > max_size || reader.size() > UINT32_MAX) return ResourceFileError::kTooLarge;
  bytes->resize(static_cast<size_t>(reader.size()));
  const ResourceFileError error = reader.Read(bytes->data(), reader.size());
  if (error != ResourceFileError::kNone) bytes->clear();
  return error;
}

}  // namespace uifw
