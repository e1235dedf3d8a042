// Fonts from memory: the bytes go into an anonymous in-memory file that fontconfig and FreeType
// open by its /proc path; the file stays open for the life of the process. The same bytes added
// again are the file added before: they cost neither memory nor faces twice. The faces a file
// brings are counted before any library enumerates them.
#include "fonts/font_memory.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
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

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// FreeType's answer to a negative face index, which reads headers only: -1 tells the faces of
// the file, -(i + 1) the named instances of face i as well.
FacePtr ProbeFace(FT_Library library, const void* data, size_t size, FT_Long index) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                         index, &face) != 0) {
    return nullptr;
  }
  return FacePtr(face);
}

uint32_t ReadU32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

LeadingFaces FitFontFaces(const void* data, size_t size, int room) {
  LeadingFaces fit;
  if (data == nullptr || size == 0 || size > LONG_MAX) return fit;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return fit;
  const LibraryPtr owned(library);
  const FacePtr file = ProbeFace(library, data, size, -1);
  // Bytes that hold no font bring no faces: there is nothing to cut.
  if (!file) {
    fit.whole = true;
    return fit;
  }
  const FT_Long file_faces = file->num_faces;
  while (fit.file_faces < file_faces) {
    const FacePtr face = ProbeFace(library, data, size, -(FT_Long{fit.file_faces} + 1));
    const int instances = face ? static_cast<int>((face->style_flags >> 16) & 0x7FFF) : 0;
    // A variable face is also listed in its default and variable forms.
    const int faces = instances > 0 ? instances + 2 : 1;
    if (faces > room - fit.faces) break;
    fit.faces += faces;
    ++fit.file_faces;
  }
  fit.whole = fit.file_faces == file_faces;
  return fit;
}

bool KeepLeadingFaces(std::span<unsigned char> bytes, int faces) {
  if (bytes.size() < 12 || faces < 0 || std::memcmp(bytes.data(), "ttcf", 4) != 0) return false;
  unsigned char* count = bytes.data() + 8;
  if (ReadU32(count) <= static_cast<uint32_t>(faces)) return false;
  count[0] = static_cast<unsigned char>(faces >> 24);
  count[1] = static_cast<unsigned char>(faces >> 16);
  count[2] = static_cast<unsigned char>(faces >> 8);
  count[3] = static_cast<unsigned char>(faces);
  return true;
}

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
