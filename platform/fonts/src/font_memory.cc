// Fonts from memory: the bytes go into an anonymous in-memory file that fontconfig and FreeType
// open by its /proc path; the file stays open for the life of the process.
#include "fonts/font_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <string>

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

}  // namespace

int AddFontBytes(const void* data, size_t size) {
  if (!data || size == 0) return 0;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const int fd = memfd_create("skinshot-font", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (!WriteAll(fd, static_cast<const unsigned char*>(data), size)) {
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
  const int added = ApplicationFontCount(config) - before;
  // Without faces nothing refers to the file, so it can go.
  if (added <= 0) {
    close(fd);
    return 0;
  }
  return added;
}

}  // namespace platform_fonts
