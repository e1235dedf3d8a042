// Fonts from memory: the bytes go into an anonymous in-memory file that fontconfig and FreeType
// open by its /proc path; the file stays open for the life of the process. The same bytes added
// again are the file added before: they cost neither memory nor faces twice.
#include "fonts/font_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_config.h"

namespace platform_fonts {
namespace {

int ApplicationFontCount(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
  return fonts ? fonts->nfont : 0;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A font file made from bytes, known by their hash until they are compared.
struct AddedFont {
  size_t size;
  size_t hash;
  int fd;
  int faces;
};

// Whether the file at `fd` holds exactly the `size` bytes at `data`.
bool Holds(int fd, const unsigned char* data, size_t size) {
  std::vector<unsigned char> chunk(size_t{1} << 16);
  for (size_t offset = 0; offset < size;) {
    const size_t wanted = std::min(chunk.size(), size - offset);
    const ssize_t got = pread(fd, chunk.data(), wanted, static_cast<off_t>(offset));
    if (got <= 0 || std::memcmp(chunk.data(), data + offset, static_cast<size_t>(got)) != 0) {
      return false;
    }
    offset += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

int AddFontBytes(const void* data, size_t size) {
  if (!data || size == 0) return 0;
  static std::mutex mutex;
  static std::vector<AddedFont>* const added = new std::vector<AddedFont>;
  std::lock_guard<std::mutex> lock(mutex);
  const auto* bytes = static_cast<const unsigned char*>(data);
  const size_t hash =
      std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes), size));
  for (const AddedFont& font : *added) {
    if (font.size == size && font.hash == hash && Holds(font.fd, bytes, size)) return font.faces;
  }
  const int fd = memfd_create("skinshot-font", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (!WriteAll(fd, bytes, size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  FcConfig* config = FontConfig();
  // The configuration takes only the mapped families of the system's fonts; a font the process
  // adds itself is always taken.
  const std::string accept =
      "<fontconfig><selectfont><acceptfont><pattern><patelt name=\"file\"><string>" + path +
      "</string></patelt></pattern></acceptfont></selectfont></fontconfig>";
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(accept.c_str()), FcTrue);
  const int before = ApplicationFontCount(config);
  FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
  const int faces = ApplicationFontCount(config) - before;
  // Without faces nothing refers to the file, so it can go.
  if (faces <= 0) {
    close(fd);
    return 0;
  }
  added->push_back({size, hash, fd, faces});
  return faces;
}

}  // namespace platform_fonts
