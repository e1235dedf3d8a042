// Builds zip archives for the tests with the minizip writer; reads and writes whole files.
#include <zip.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "uiframework/tests/zip_fixture.h"

namespace uifw {

// Turns a list of entries held in memory into a zip archive on disk, so that a test decides the
// names, attributes, extra fields and dates a reader will meet. Entries are written in list order,
// which fixes their order in the archive. Two helpers load and store whole files as raw bytes.
ZipFixtureEntry ZipEntry(std::string name, std::string data) {
  ZipFixtureEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipFixtureEntry& entry : entries) {
    zip_fileinfo info = {};
    info.dosDate = entry.dos_date;
    info.external_fa = entry.external_attributes;
    const void* extra = entry.extra.empty() ? nullptr : entry.extra.data();
    uInt extra_size = static_cast<uInt>(entry.extra.size());
    // Once a step fails, ok skips the remaining ones. Method 0 stores the data as it is; the
    // negative window bits select raw deflate without a zlib header, as the zip format needs.
    ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, extra, extra_size, extra,
                                       extra_size, nullptr, entry.stored ? 0 : Z_DEFLATED,
                                       entry.stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                       entry.version_made_by, 0, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, entry.data.data(),
                                   static_cast<unsigned>(entry.data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs after a failure too and releases the handle.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::vector<BYTE> ReadFileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, so callers check for that.
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace uifw
