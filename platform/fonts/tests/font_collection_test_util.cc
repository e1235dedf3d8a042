// Font collections made at test time from an installed font file.
#include "platform/fonts/tests/font_collection_test_util.h"

#include <cstdint>

namespace platform_fonts {
namespace {

uint32_t ReadU32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

void WriteU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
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
  const size_t header = (12 + 4 * static_cast<size_t>(faces) + 3) & ~size_t{3};
  std::string shifted = font;
  for (size_t i = 0; i < tables; ++i) {
    const size_t offset = 12 + 16 * i + 8;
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
  if (collection.size() < needed) collection.resize(needed, '\0');
  return collection;
}

}  // namespace platform_fonts
