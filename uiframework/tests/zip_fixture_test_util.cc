// Builds zip archives for the tests with the minizip writer, and a temporary folder to hold them.
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "uiframework/tests/zip_fixture.h"

namespace uifw {

namespace {

// Traditional PKWARE encryption, written here because the system's zip writer produces headers
// that no reader accepts.
class Encryptor {
 public:
  explicit Encryptor(const char* password) {
    for (const char* p = password; *p != '\0'; ++p) Update(static_cast<unsigned char>(*p));
  }
  unsigned char Encrypt(unsigned char plain) {
    uint32_t t = (keys_[2] & 0xFFFF) | 2;
    unsigned char cipher = plain ^ static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xFF);
    Update(plain);
    return cipher;
  }

 private:
  void Update(unsigned char c) {
    const z_crc_t* table = get_crc_table();
    keys_[0] = table[(keys_[0] ^ c) & 0xFF] ^ (keys_[0] >> 8);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = table[(keys_[2] ^ (keys_[1] >> 24)) & 0xFF] ^ (keys_[2] >> 8);
  }

  uint32_t keys_[3] = {305419896u, 591751049u, 878082192u};
};

std::string Deflate(const std::string& data) {
  z_stream stream = {};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
               Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The entry's bytes as stored: compressed unless stored, encrypted behind a 12-byte header whose
// last byte repeats the CRC's high byte.
std::string EncryptedPayload(const ZipFixtureEntry& entry, uLong crc) {
  std::string plain = "0123456789";
  plain += static_cast<char>((crc >> 16) & 0xFF);
  plain += static_cast<char>((crc >> 24) & 0xFF);
  plain += entry.stored ? entry.data : Deflate(entry.data);
  Encryptor encryptor(entry.password);
  for (char& c : plain) c = static_cast<char>(encryptor.Encrypt(static_cast<unsigned char>(c)));
  return plain;
}

}  // namespace

bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipFixtureEntry& entry : entries) {
    zip_fileinfo info = {};
    info.dosDate = entry.dos_date;
    info.external_fa = entry.external_attributes;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                      static_cast<uInt>(entry.data.size()));
    const void* extra = entry.extra.empty() ? nullptr : entry.extra.data();
    uInt extra_size = static_cast<uInt>(entry.extra.size());
    bool raw = entry.password != nullptr;
    std::string payload = raw ? EncryptedPayload(entry, crc) : entry.data;
    ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, extra, extra_size, extra,
                                       extra_size, nullptr, entry.stored ? 0 : Z_DEFLATED,
                                       entry.stored ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0,
                                       -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                       entry.version_made_by, raw ? 1 : 0, 0) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zip, payload.data(), static_cast<unsigned>(payload.size())) == ZIP_OK;
    ok = ok && (raw ? zipCloseFileInZipRaw64(zip, entry.data.size(), crc)
                    : zipCloseFileInZip(zip)) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::vector<BYTE> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "uifw-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace uifw
