// Font collections and variable fonts made at test time from an installed font file.
#include "platform/fonts/tests/font_collection_test_util.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform_fonts {
namespace {

// Builds two kinds of font file in memory from the bytes of a single-face font: a collection whose
// entries all point at that face, and a variable font with a weight axis. Both builders edit the
// big-endian table directory, a 12-byte header and then 16 bytes per table, through the small
// helpers here. Wherever the tables move, the offset in each record must move by the same amount.
// Input too short for its header or directory gives an empty string, as does a negative count.
uint32_t ReadU32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

void WriteU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Stores the low 16 bits, high byte first; the casts drop the rest, so 0x12345 is stored as 23 45.
void AppendU16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value >> 8);
  bytes += static_cast<char>(value);
}

void AppendU32(std::string& bytes, uint32_t value) {
  AppendU16(bytes, value >> 16);
  AppendU16(bytes, value & 0xFFFF);
}

size_t TableCount(const std::string& font) {
  return static_cast<size_t>(static_cast<unsigned char>(font[4])) << 8 |
         static_cast<unsigned char>(font[5]);
}

// The font library takes a collection only when every face listed could have a header of 28
// bytes and its offset.
constexpr size_t kBytesPerListedFace = 32;

}  // namespace

std::string FontCollection(const std::string& font, int faces) {
  if (font.size() < 12 || faces <= 0) return "";
  const size_t tables =
      static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  if (font.size() < 12 + 16 * tables) return "";
  // The header takes 12 bytes and a 4-byte offset per face: 24 bytes for three faces.
  const size_t header = (12 + 4 * static_cast<size_t>(faces) + 3) & ~size_t{3};
  std::string shifted = font;
  for (size_t i = 0; i < tables; ++i) {
    const size_t offset = 12 + 16 * i + 8;
    // Table offsets count from the start of the whole file, even inside a collection, so each
    // grows by the header put in front.
    WriteU32(shifted, offset, ReadU32(shifted, offset) + static_cast<uint32_t>(header));
  }
  std::string collection(header, '\0');
  collection.replace(0, 4, "ttcf");
  WriteU32(collection, 4, 0x00010000);
  WriteU32(collection, 8, static_cast<uint32_t>(faces));
  for (int i = 0; i < faces; ++i)
    WriteU32(collection, 12 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(header));
  collection += shifted;
  const size_t needed = kBytesPerListedFace * static_cast<size_t>(faces) + header;
  // For 100 faces the header is 412 bytes and the least size 3612; a shorter collection gets zeros
  // at its end, which no table record points to.
  if (collection.size() < needed) collection.resize(needed, '\0');
  return collection;
}

std::string VariableFont(const std::string& font, int instances) {
  if (font.size() < 12 || instances < 0) return "";
  const size_t tables = TableCount(font);
  if (font.size() < 12 + 16 * tables) return "";
  // The variations table: one axis (weight 100 to 900, default 400), then the instances.
  constexpr uint32_t kDefaultWeight = 400 << 16;
  std::string fvar;
  AppendU32(fvar, 0x00010000);
  AppendU16(fvar, 16);  // the axes' offset
  AppendU16(fvar, 2);
  AppendU16(fvar, 1);  // axes
  AppendU16(fvar, 20);
  AppendU16(fvar, static_cast<uint32_t>(instances));
  AppendU16(fvar, 8);
  fvar += "wght";
  AppendU32(fvar, 100 << 16);
  AppendU32(fvar, kDefaultWeight);
  AppendU32(fvar, 900 << 16);
  AppendU16(fvar, 0);
  AppendU16(fvar, 256);
  for (int i = 0; i < instances; ++i) {
    AppendU16(fvar, 2);  // the name of the regular style
    AppendU16(fvar, 0);
    // Each instance takes 8 bytes, the size declared above, so two instances make a table of 16 +
    // 20 + 2 * 8 = 52 bytes.
    AppendU32(fvar, kDefaultWeight);
  }
  // One more table record moves every table 16 bytes on; the new table goes at the end.
  std::string variable = font.substr(0, 12);
  variable[4] = static_cast<char>((tables + 1) >> 8);
  variable[5] = static_cast<char>(tables + 1);
  std::vector<std::string> records;
  for (size_t i = 0; i < tables; ++i) {
    std::string record = font.substr(12 + 16 * i, 16);
    WriteU32(record, 8, ReadU32(record, 8) + 16);
    records.push_back(record);
  }
  // Rounded up to a multiple of four, where the new table starts: a 1001-byte font grows to 1017
  // with the extra record and is padded to 1020.
  const size_t end = (font.size() + 16 + 3) & ~size_t{3};
  std::string record = "fvar";
  AppendU32(record, 0);
  AppendU32(record, static_cast<uint32_t>(end));
  AppendU32(record, static_cast<uint32_t>(fvar.size()));
  records.push_back(record);
  // A record begins with its tag, so sorting the raw bytes gives the tag order that a font
  // directory must have.
  std::sort(records.begin(), records.end());
  for (const std::string& r : records) variable += r;
  variable += font.substr(12 + 16 * tables);
  variable.resize(end, '\0');
  return variable + fvar;
}

}  // namespace platform_fonts
