// Font files mapped once, and the file openers of FreeType and HarfBuzz served from the mappings.
#include "fonts/font_files.h"

#include <fcntl.h>
#include <ft2build.h>
#include <hb.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "fonts/next_definition.h"

namespace platform_fonts {
namespace {

// What tells one file at a path from another put there later.
struct FileIdentity {
  std::string path;
  dev_t device;
  ino_t inode;
  off_t size;
  int64_t modified_ns;

  auto operator<=>(const FileIdentity&) const = default;
};

class FileMapping {
 public:
  FileMapping(void* data, size_t size) : data_(data), size_(size) {}
  ~FileMapping() { munmap(data_, size_); }
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  std::span<const unsigned char> bytes() const {
    return {static_cast<const unsigned char*>(data_), size_};
  }

 private:
  void* const data_;
  const size_t size_;
};

// Faces made from a mapping may live until the process ends, so the mappings are never undone.
struct MappedFiles {
  std::mutex mutex;
  std::map<FileIdentity, std::unique_ptr<FileMapping>> files;
};

MappedFiles& Files() {
  static MappedFiles* const files = new MappedFiles;
  return *files;
}

std::unique_ptr<FileMapping> MapFile(const std::string& path, size_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  return std::make_unique<FileMapping>(data, size);
}

}  // namespace

std::span<const unsigned char> FontFileBytes(const std::string& path) {
  struct stat info = {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return {};
  const FileIdentity identity{path, info.st_dev, info.st_ino, info.st_size,
                              info.st_mtim.tv_sec * int64_t{1000000000} + info.st_mtim.tv_nsec};
  MappedFiles& files = Files();
  std::lock_guard<std::mutex> lock(files.mutex);
  auto [entry, added] = files.files.try_emplace(identity);
  if (added) entry->second = MapFile(path, static_cast<size_t>(info.st_size));
  return entry->second ? entry->second->bytes() : std::span<const unsigned char>();
}

}  // namespace platform_fonts

// Pango and Cairo open font files by name through these two; both read the shared mapping, and a
// file that cannot be mapped goes to the library's own opener, which reports it as it would.
extern "C" FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index,
                                FT_Face* face) {
  const std::span<const unsigned char> bytes =
      path ? platform_fonts::FontFileBytes(path) : std::span<const unsigned char>();
  if (bytes.empty() || bytes.size() > LONG_MAX) {
    using Open = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);
    static const Open open_file = platform_fonts::NextDefinition<Open>("FT_New_Face");
    return open_file(library, path, index, face);
  }
  return FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, face);
}

extern "C" hb_blob_t* hb_blob_create_from_file(const char* path) {
  const std::span<const unsigned char> bytes =
      path ? platform_fonts::FontFileBytes(path) : std::span<const unsigned char>();
  if (bytes.empty() || bytes.size() > UINT_MAX) {
    using Open = hb_blob_t* (*)(const char*);
    static const Open open_file = platform_fonts::NextDefinition<Open>("hb_blob_create_from_file");
    return open_file(path);
  }
  return hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<unsigned int>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                        nullptr);
}
