// Face metrics from a font file's own tables, with FreeType for what the tables do not cover.
#include "fonts/font_file_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "fonts/font_files.h"

namespace platform_fonts {
namespace {

// Works out a face's metrics from its font file and remembers the result. ReadFontFileMetrics
// looks in a cache keyed by path and index; on a first request it tries ReadSfntMetrics, which
// finds the face's table directory and decodes big-endian fields from it, and then
// ReadFreeTypeMetrics if that yields nothing. The direct reader gives up with nullopt whenever a
// required table or field cannot be read, which is what hands the face over to FreeType. Two locks
// are involved, taken in a fixed order: the cache's first, then the one around the shared FreeType
// library.
constexpr uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

// The bytes FreeType reads of each table, by OS/2 version for that table.
constexpr uint64_t kHeadBytes = 54;
constexpr uint64_t kHheaBytes = 36;
constexpr uint64_t kPostBytes = 32;
constexpr uint64_t kOs2Bytes = 78;
constexpr uint64_t kOs2Version1Bytes = 86;
constexpr uint64_t kOs2Version2Bytes = 96;
constexpr uint64_t kOs2Version5Bytes = 100;
// The units per em FreeType accepts.
constexpr uint16_t kMinUnitsPerEm = 16;
constexpr uint16_t kMaxUnitsPerEm = 16384;
// Table directories beyond this many entries are not fonts anyone ships.
constexpr uint16_t kMaxTables = 512;

// A font file read in place: big-endian fields at offsets checked against its size.
class SfntFile {
 public:
  explicit SfntFile(const std::string& path) : bytes_(FontFileBytes(path)) {}

  // `count` bytes at `offset`; false when the file ends before them.
  bool Read(uint64_t offset, uint64_t count, std::vector<uint8_t>* bytes) const {
    // The count is compared with what remains after the offset, so no sum can wrap around. In a
    // 100-byte file, 4 bytes at 96 pass and 4 bytes at 97 fail.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    bytes->assign(bytes_.begin() + static_cast<ptrdiff_t>(offset),
                  bytes_.begin() + static_cast<ptrdiff_t>(offset + count));
    return true;
  }

 private:
  const std::span<const unsigned char> bytes_;
};

// Most significant byte first: 0x03 0xE8 gives 1000. Nothing here checks the range, so the caller
// must already have read at least `at` + 2 bytes.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Reinterprets the same 16 bits as two's complement, so 0xFF38 is -200, as descenders usually
// need.
int16_t S16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int16_t>(U16(bytes, at));
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

// The offset of each table of the face whose directory starts at `offset`.
std::map<uint32_t, uint32_t> TableOffsets(const SfntFile& file, uint64_t offset) {
  std::vector<uint8_t> bytes;
  if (!file.Read(offset, 12, &bytes)) return {};
  const uint32_t version = U32(bytes, 0);
  // An unknown version gives an empty map, which the caller sees as missing required tables.
  if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) return {};
  const uint16_t count = U16(bytes, 4);
  if (count > kMaxTables || !file.Read(offset + 12, uint64_t{count} * 16, &bytes)) return {};
  std::map<uint32_t, uint32_t> tables;
  // Each 16-byte record holds its tag at byte 0 and its offset at byte 8. The offset counts from
  // the start of the file, even inside a collection. With a repeated tag, emplace keeps the first
  // record.
  for (size_t i = 0; i < count; ++i) tables.emplace(U32(bytes, i * 16), U32(bytes, i * 16 + 8));
  return tables;
}

// The OS/2 fields, or nothing when the table is missing or shorter than its version needs
// (FreeType then treats it as missing).
std::optional<FontFileMetrics::Os2> ReadOs2(const SfntFile& file, uint64_t offset) {
  std::vector<uint8_t> bytes;
  // The version is known only after a read, so the shortest layout is read first and the full
  // length for that version is checked below.
  if (!file.Read(offset, kOs2Bytes, &bytes)) return std::nullopt;
  FontFileMetrics::Os2 os2;
  os2.version = U16(bytes, 0);
  os2.average_width = S16(bytes, 2);
  os2.first_char = U16(bytes, 64);
  os2.last_char = U16(bytes, 66);
  os2.typo_ascender = S16(bytes, 68);
  os2.win_ascent = U16(bytes, 74);
  os2.win_descent = U16(bytes, 76);
  const uint64_t needed = os2.version >= 5   ? kOs2Version5Bytes
                          : os2.version >= 2 ? kOs2Version2Bytes
                          : os2.version >= 1 ? kOs2Version1Bytes
                                             : kOs2Bytes;
  // This second read also refills the buffer: a version 3 table brings 96 bytes, which makes
  // offsets 90 and 92 below valid. With only the first 78 they would lie past the end.
  if (!file.Read(offset, needed, &bytes)) return std::nullopt;
  if (os2.version >= 2) {
    os2.default_char = U16(bytes, 90);
    os2.break_char = U16(bytes, 92);
  }
  return os2;
}

// FreeType's library for the faces it opens, with its lock (an FT_Library is not thread-safe).
class LockedLibrary {
 public:
  // The lock is held for as long as this object lives, so it must outlive every use of the library
  // and of faces opened from it.
  LockedLibrary() : lock_(Mutex()) {}
  FT_Library get() const { return Library(); }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static FT_Library Library() {
    // Initialised once, on first use. A failure is kept as null, so later callers get null too and
    // no retry happens.
    static FT_Library const library = [] {
      FT_Library created = nullptr;
      return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return library;
  }
  std::lock_guard<std::mutex> lock_;
};

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

}  // namespace

std::optional<FontFileMetrics> ReadSfntMetrics(const std::string& path, int index) {
  // Named instances of variable fonts (index above 0xFFFF) have metrics of their own.
  if (index < 0 || index > 0xFFFF) return std::nullopt;
  const SfntFile file(path);
  std::vector<uint8_t> bytes;
  if (!file.Read(0, 12, &bytes)) return std::nullopt;
  uint64_t directory = 0;
  // A collection has a 12-byte header followed by one 4-byte directory offset per face: the offset
  // for index 2 is at byte 20. Any other file starts with its own directory and has only face 0.
  if (U32(bytes, 0) == Tag("ttcf")) {
    const uint32_t faces = U32(bytes, 8);
    if (static_cast<uint32_t>(index) >= faces ||
        !file.Read(12 + uint64_t{4} * static_cast<uint32_t>(index), 4, &bytes)) {
      return std::nullopt;
    }
    directory = U32(bytes, 0);
  } else if (index != 0) {
    return std::nullopt;
  }
  const std::map<uint32_t, uint32_t> tables = TableOffsets(file, directory);
  const auto head = tables.find(Tag("head"));
  const auto hhea = tables.find(Tag("hhea"));
  const bool outlines =
      tables.contains(Tag("glyf")) || tables.contains(Tag("CFF ")) || tables.contains(Tag("CFF2"));
  if (head == tables.end() || hhea == tables.end() || !outlines || !tables.contains(Tag("maxp")) ||
      !tables.contains(Tag("hmtx"))) {
    return std::nullopt;
  }

  FontFileMetrics metrics;
  if (!file.Read(head->second, kHeadBytes, &bytes)) return std::nullopt;
  metrics.units_per_em = U16(bytes, 18);
  if (metrics.units_per_em < kMinUnitsPerEm || metrics.units_per_em > kMaxUnitsPerEm) {
    return std::nullopt;
  }
  if (!file.Read(hhea->second, kHheaBytes, &bytes)) return std::nullopt;
  metrics.ascender = S16(bytes, 4);
  metrics.descender = S16(bytes, 6);
  metrics.line_gap = S16(bytes, 8);
  metrics.max_advance = U16(bytes, 10);
  // A missing or short post table does not reject the face; fixed_pitch just keeps its initial
  // value.
  if (const auto post = tables.find(Tag("post"));
      post != tables.end() && file.Read(post->second, kPostBytes, &bytes)) {
    metrics.fixed_pitch = U32(bytes, 12) != 0;
  }
  // OS/2 is optional as well: the metrics are still returned, with os2 empty.
  if (const auto os2 = tables.find(Tag("OS/2")); os2 != tables.end()) {
    metrics.os2 = ReadOs2(file, os2->second);
  }
  return metrics;
}

std::optional<FontFileMetrics> ReadFreeTypeMetrics(const std::string& path, int index) {
  // Declared before the face so that it is destroyed after it: FT_Done_Face changes the library's
  // state and must run while the lock is still held.
  const LockedLibrary library;
  FT_Face raw_face = nullptr;
  if (!library.get() || path.empty() ||
      FT_New_Face(library.get(), path.c_str(), index, &raw_face) != 0) {
    return std::nullopt;
  }
  FacePtr face(raw_face);
  FontFileMetrics metrics;
  metrics.units_per_em = face->units_per_EM;
  metrics.fixed_pitch = FT_IS_FIXED_WIDTH(face.get());
  // The raw hhea values are preferred, as in ReadSfntMetrics, because FreeType may fill
  // face->ascender and face->descender from OS/2 when hhea's are zero. Without an hhea table those
  // fields are all there is, and line_gap keeps its initial value.
  if (const auto* hhea =
          static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HHEA))) {
    metrics.ascender = hhea->Ascender;
    metrics.descender = hhea->Descender;
    metrics.line_gap = hhea->Line_Gap;
    metrics.max_advance = hhea->advance_Width_Max;
  } else {
    metrics.ascender = face->ascender;
    metrics.descender = face->descender;
    metrics.max_advance = static_cast<uint16_t>(face->max_advance_width);
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone is not
  // enough.
  if (os2 && os2->version != 0xFFFF) {
    metrics.os2 = FontFileMetrics::Os2{};
    FontFileMetrics::Os2& out = *metrics.os2;
    out.version = os2->version;
    out.win_ascent = os2->usWinAscent;
    out.win_descent = os2->usWinDescent;
    out.average_width = os2->xAvgCharWidth;
    out.typo_ascender = os2->sTypoAscender;
    out.first_char = os2->usFirstCharIndex;
    out.last_char = os2->usLastCharIndex;
    if (os2->version >= 2) {
      out.default_char = os2->usDefaultChar;
      out.break_char = os2->usBreakChar;
    }
  }
  return metrics;
}

// The mutex stays held while a file is read, so simultaneous requests for one face read it once,
// but requests for other faces wait too. Failures are cached like successes, and a file replaced
// at the same path keeps its first answer until the process ends.
std::optional<FontFileMetrics> ReadFontFileMetrics(const std::string& path, int index) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, std::optional<FontFileMetrics>> read;
  const std::lock_guard<std::mutex> lock(mutex);
  auto [entry, added] = read.try_emplace({path, index});
  if (added) {
    entry->second = ReadSfntMetrics(path, index);
    if (!entry->second) entry->second = ReadFreeTypeMetrics(path, index);
  }
  return entry->second;
}

}  // namespace platform_fonts
