// The resource zip reader: open an archive (file or memory), find an item, read it, close.
#include "uiframework/core/zip_reader.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "uiframework/core/zip_library.h"
#include "uiframework/utils/scoped_handle.h"
#include "uiframework/utils/text_convert.h"

namespace uifw {

namespace {

// Names handed to the unzip layer are limited like Windows paths.
constexpr size_t kMaxItemNameBytes = 260;
// These bytes precede the data of an encrypted entry. They count towards its compressed size but
// not its uncompressed size.
constexpr int kEncryptionHeaderSize = 12;
constexpr int kCaseSensitive = 1;
constexpr int kCaseInsensitive = 2;
// Unix mode bits occupy the upper 16 bits of the external attributes, so the directory bit 0x4000
// appears here shifted left by 16.
constexpr DWORD kUnixDirectory = 0x40000000;
constexpr DWORD kUnixOwnerWrite = 0x00800000;
// FILETIME of the Unix epoch, in 100-nanosecond steps since 1601.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

// The input of the unzip layer: an open file or a block of memory.
class ZipStream {
 public:
  static ZRESULT OpenFile(LPCTSTR name, std::unique_ptr<ZipStream>* stream) {
    // Sharing for reading only: while the archive is open, others may read the file but cannot
    // open it for writing.
    ScopedHandle file(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return ZR_NOFILE;
    auto opened = std::unique_ptr<ZipStream>(new ZipStream());
    LONG high = 0;
    DWORD low = SetFilePointer(file.get(), 0, &high, FILE_CURRENT);
    // 0xFFFFFFFF is also a valid low half of a position, for example at 4 GB minus 1, so only
    // GetLastError tells failure from success.
    opened->can_seek_ = !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
    opened->start_ = opened->can_seek_ ? (uint64_t{static_cast<DWORD>(high)} << 32) | low : 0;
    opened->file_ = std::move(file);
    *stream = std::move(opened);
    return ZR_OK;
  }

  // The block is not copied: it must stay valid and unchanged until the archive is closed.
  static std::unique_ptr<ZipStream> OpenMemory(const void* memory, unsigned int length) {
    auto opened = std::unique_ptr<ZipStream>(new ZipStream());
    opened->memory_ = static_cast<const BYTE*>(memory);
    opened->length_ = length;
    opened->can_seek_ = true;
    return opened;
  }

  uLong Read(void* buffer, uLong size) {
    if (memory_ != nullptr) {
      uint64_t left = length_ - position_;
      // At the end of the block the count becomes 0, which the unzip layer sees as the end of its
      // input.
      uLong count = size < left ? size : static_cast<uLong>(left);
      std::memcpy(buffer, memory_ + position_, count);
      position_ += count;
      return count;
    }
    DWORD read = 0;
    // uLong can be wider than the DWORD ReadFile takes, so a larger request is cut down and simply
    // returns fewer bytes.
    DWORD wanted = size > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(size);
    // The flag is never reset, so Error keeps reporting the failure after later reads succeed.
    if (!ReadFile(file_.get(), buffer, wanted, &read, nullptr)) error_ = true;
    return read;
  }

  long Seek(ZPOS64_T offset, int origin) {
    int64_t distance = static_cast<int64_t>(offset);
    if (memory_ != nullptr) {
      int64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? static_cast<int64_t>(position_)
                     : origin == ZLIB_FILEFUNC_SEEK_END ? static_cast<int64_t>(length_)
                                                        : 0;
      int64_t target = base + distance;
      // A target equal to the length is allowed, as it is the position just past the last byte. A
      // failed seek leaves the position unchanged.
      if (target < 0 || target > static_cast<int64_t>(length_)) return -1;
      position_ = static_cast<uint64_t>(target);
      return 0;
    }
    if (!can_seek_) return 29;
    DWORD method;
    switch (origin) {
      case ZLIB_FILEFUNC_SEEK_SET:
        method = FILE_BEGIN;
        // Offsets count from where the file stood when it was opened. With start_ at 512, seeking
        // to 100 moves to 612, and Tell takes the 512 off again.
        distance += static_cast<int64_t>(start_);
        break;
      case ZLIB_FILEFUNC_SEEK_CUR:
        method = FILE_CURRENT;
        break;
      case ZLIB_FILEFUNC_SEEK_END:
        method = FILE_END;
        break;
      default:
        return 19;
    }
    // The distance is split into two halves so that offsets past 2 GB work: 0x100000010 becomes
    // high 1 and low 0x10. A negative distance from the end keeps its sign in the high half.
    LONG high = static_cast<LONG>(distance >> 32);
    DWORD low =
        SetFilePointer(file_.get(), static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
    return 0;
  }

  ZPOS64_T Tell() {
    if (memory_ != nullptr) return position_;
    if (!can_seek_) return 0;
    LONG high = 0;
    DWORD low = SetFilePointer(file_.get(), 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    return ((uint64_t{static_cast<DWORD>(high)} << 32) | low) - start_;
  }

  int Error() const { return error_ ? 1 : 0; }

 private:
  ZipStream() = default;

  ScopedHandle file_;
  bool can_seek_ = false;
  bool error_ = false;
  uint64_t start_ = 0;
  const BYTE* memory_ = nullptr;
  uint64_t length_ = 0;
  uint64_t position_ = 0;
};

// The unzip layer's callbacks over a ZipStream; the stream is handed in as the "path".
voidpf ZCALLBACK StreamOpen(voidpf, const void* stream, int) { return const_cast<void*>(stream); }
uLong ZCALLBACK StreamRead(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<ZipStream*>(stream)->Read(buffer, size);
}
// Archives are only read here; the slot exists because the callback table has one.
uLong ZCALLBACK StreamWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK StreamTell(voidpf, voidpf stream) {
  return static_cast<ZipStream*>(stream)->Tell();
}
long ZCALLBACK StreamSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  return static_cast<ZipStream*>(stream)->Seek(offset, origin);
}
// The reader owns the stream and closes it itself.
int ZCALLBACK StreamClose(voidpf, voidpf) { return 0; }
int ZCALLBACK StreamError(voidpf, voidpf stream) {
  return static_cast<ZipStream*>(stream)->Error();
}

// The traditional PKWARE decryption keys.
class PkwareKeys {
 public:
  PkwareKeys(const std::string& password, const z_crc_t* crc_table) : crc_table_(crc_table) {
    // The password is consumed byte by byte before any data, so the key state depends on every
    // character and its order.
    for (unsigned char c : password) Update(c);
  }

  unsigned char Decrypt(unsigned char c) {
    // Masking to 16 bits keeps the product below within 32 bits, and only its second byte is used.
    uint32_t t = (keys_[2] & 0xFFFF) | 2;
    unsigned char plain = c ^ static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xFF);
    // The keys advance with the plain byte, not the encrypted one. Each byte thus depends on those
    // before it, and an entry must be decrypted from its start without gaps.
    Update(plain);
    return plain;
  }

 private:
  void Update(unsigned char c) {
    keys_[0] = crc_table_[(keys_[0] ^ c) & 0xFF] ^ (keys_[0] >> 8);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = crc_table_[(keys_[2] ^ (keys_[1] >> 24)) & 0xFF] ^ (keys_[2] >> 8);
  }

  const z_crc_t* crc_table_;
  uint32_t keys_[3] = {305419896u, 591751049u, 878082192u};
};

FILETIME ToFileTime(uint64_t value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

FILETIME UnixTimeToFileTime(int64_t t) {
  // Seconds become 100-nanosecond steps before the epoch is added: t = 1 gives 116444736010000000.
  // Negative times, before 1970, work because the sum is formed as a signed value.
  return ToFileTime(static_cast<uint64_t>(t * 10000000 + static_cast<int64_t>(kUnixEpochFileTime)));
}

// MS-DOS date and time (local time, 2-second steps) to UTC.
FILETIME DosDateTimeToFileTime(DWORD dos) {
  std::tm local = {};
  // The year field counts from 1980 and tm_year from 1900, so 44 becomes 124, which is 2024. The
  // month goes from 1-based to 0-based, and a seconds field of 15 means 30.
  local.tm_year = static_cast<int>((dos >> 25) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((dos >> 21) & 0x0F) - 1;
  local.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
  local.tm_min = static_cast<int>((dos >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(dos & 0x1F) * 2;
  // Lets mktime work out whether daylight saving applied on that date.
  local.tm_isdst = -1;
  std::time_t t = std::mktime(&local);
  // A date that mktime cannot represent becomes the Unix epoch.
  return UnixTimeToFileTime(t == static_cast<std::time_t>(-1) ? 0 : t);
}

// Drops drive letters, leading separators and everything up to a "\..\"-like step, repeatedly.
std::wstring CleanItemName(std::wstring name) {
  static const wchar_t* const kParentSteps[] = {L"\\..\\", L"\\../", L"/../", L"/..\\"};
  // Each removal can expose another prefix, so the checks start over until none matches.
  // "C:\a\..\b.txt" loses "C:", then the leading backslash, then "a\..\", which leaves "b.txt".
  for (;;) {
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
      continue;
    }
    if (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) {
      name.erase(0, 1);
      continue;
    }
    size_t found = std::wstring::npos;
    for (const wchar_t* step : kParentSteps) {
      found = name.find(step);
      if (found != std::wstring::npos) {
        // The four characters of the step go along with everything before it.
        name.erase(0, found + 4);
        break;
      }
    }
    if (found == std::wstring::npos) return name;
  }
}

DWORD EntryAttributes(const unz_file_info64& info) {
  // The upper byte of the version names the system that made the entry, which decides how the
  // external attributes are read.
  DWORD host = (info.version >> 8) & 0xFF;
  DWORD external = static_cast<DWORD>(info.external_fa);
  if (host == 0 || host == 7 || host == 11 || host == 14) {
    return external & (kZipAttrReadOnly | kZipAttrHidden | kZipAttrSystem | kZipAttrDirectory |
                       kZipAttrArchive);
  }
  // Unix modes are translated: 0x41ED0000 has the directory and owner-write bits, giving archive
  // and directory; 0x81240000 has neither, giving archive and read-only.
  DWORD attr = kZipAttrArchive;
  if (external & kUnixDirectory) attr |= kZipAttrDirectory;
  if (!(external & kUnixOwnerWrite)) attr |= kZipAttrReadOnly;
  return attr;
}

// Reads the Unix times of an "UT" extra block over the MS-DOS ones.
void ReadExtendedTimes(const std::vector<unsigned char>& extra, ZIPENTRY* entry) {
  size_t pos = 0;
  // Each block is a two-byte id and a two-byte size, both little-endian, followed by that many
  // bytes. A block that claims more than is left ends the walk, and the times stay as they were.
  while (pos + 4 <= extra.size()) {
    unsigned id = extra[pos] | (extra[pos + 1] << 8);
    size_t size = extra[pos + 2] | (extra[pos + 3] << 8);
    size_t data = pos + 4;
    if (data + size > extra.size()) return;
    if (id == 0x5455 && size >= 1) {  // "UT"
      unsigned char flags = extra[data];
      size_t at = data + 1;
      // The order matters: flag bits 0, 1 and 2 announce these times, and the values are stored in
      // the same order.
      FILETIME* times[] = {&entry->mtime, &entry->atime, &entry->ctime};
      for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit))) continue;
        // The flags may announce times the block does not hold. With flags of 3 and a size of 5,
        // the modification time is read and the access time keeps its MS-DOS value.
        if (at + 4 > data + size) return;
        int32_t t = static_cast<int32_t>(extra[at] | (extra[at + 1] << 8) | (extra[at + 2] << 16) |
                                         (static_cast<uint32_t>(extra[at + 3]) << 24));
        *times[bit] = UnixTimeToFileTime(t);
        at += 4;
      }
      return;
    }
    pos = data + size;
  }
}

}  // namespace

// One item being read: raw bytes from the archive, decrypted when the entry is encrypted, then
// inflated or copied; the byte count and the CRC are checked against the entry. (The system's
// unzip layer is built without decryption, so the reader does this part itself.)
class ItemReader {
 public:
  enum class State { kMore, kEnd, kError };

  ItemReader(const ZipLibrary& zip, unzFile uf, const unz_file_info64& info)
      : zip_(zip), uf_(uf), info_(info) {}
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;
  ~ItemReader() {
    // The two flags record how far Open got, so a reader that failed halfway releases just what it
    // acquired.
    if (inflating_) zip_.inflate_end(&stream_);
    if (open_) zip_.close_current_file(uf_);
  }

  ZRESULT Open(const std::string* password) {
    int method = 0;
    int level = 0;
    // Stored and deflated entries are supported; others are turned away before anything is opened.
    if (info_.compression_method != 0 && info_.compression_method != Z_DEFLATED) return ZR_FLATE;
    // The final 1 asks for raw bytes, without inflating by the unzip layer, because decryption has
    // to come first.
    if (zip_.open_current_file(uf_, &method, &level, 1) != UNZ_OK) return ZR_CORRUPT;
    open_ = true;
    if (info_.flag & 1) {
      unsigned char header[kEncryptionHeaderSize];
      if (password == nullptr ||
          zip_.read_current_file(uf_, header, sizeof(header)) != kEncryptionHeaderSize) {
        return ZR_PASSWORD;
      }
      keys_ = std::make_unique<PkwareKeys>(*password, zip_.crc_table());
      unsigned char last = 0;
      // All header bytes must pass through Decrypt, although only the last is compared, since they
      // bring the keys to the state in which the data starts.
      for (unsigned char c : header) last = keys_->Decrypt(c);
      // The header's last byte repeats the high byte of the CRC (of the time, for entries whose
      // sizes follow their data).
      uLong check = (info_.flag & 8) ? (info_.dosDate >> 8) : (info_.crc >> 24);
      // One byte is compared, so a wrong password can pass here about once in 256 times; the CRC
      // test in Read then reports it as an error.
      if (last != static_cast<unsigned char>(check & 0xFF)) return ZR_PASSWORD;
    }
    if (info_.compression_method == Z_DEFLATED) {
      std::memset(&stream_, 0, sizeof(stream_));
      // Negative window bits select raw deflate data, as zip entries carry no zlib header or
      // trailer.
      if (zip_.inflate_init(&stream_, -MAX_WBITS, ZLIB_VERSION, sizeof(stream_)) != Z_OK) {
        return ZR_FLATE;
      }
      inflating_ = true;
    }
    // Set from the entry's 64-bit size, so items beyond 4 GB are counted correctly although
    // ZIPENTRY caps the size it shows.
    remaining_ = info_.uncompressed_size;
    crc_ = zip_.crc(0L, Z_NULL, 0);
    return ZR_OK;
  }

  // Fills up to `length` bytes; `*produced` tells how many.
  State Read(unsigned char* buffer, unsigned int length, unsigned int* produced) {
    *produced = 0;
    while (*produced < length && remaining_ > 0) {
      uint64_t room = length - *produced;
      // Never asks for more than the entry's recorded size, so surplus data in the archive does
      // not reach the caller.
      uInt wanted = static_cast<uInt>(room < remaining_ ? room : remaining_);
      unsigned char* out = buffer + *produced;
      uInt got = 0;
      if (!inflating_) {
        int read = zip_.read_current_file(uf_, out, wanted);
        // Bytes are still expected here, so an end of input is as much an error as a failed read.
        if (read <= 0) return State::kError;
        Decrypt(out, static_cast<uInt>(read));
        got = static_cast<uInt>(read);
      } else {
        // Input is refilled only when used up, since inflate may leave part of it for the next
        // call once the output is full.
        if (stream_.avail_in == 0 && !input_done_) {
          int read = zip_.read_current_file(uf_, input_, sizeof(input_));
          if (read < 0) return State::kError;
          input_done_ = read == 0;
          Decrypt(input_, static_cast<uInt>(read));
          stream_.next_in = input_;
          stream_.avail_in = static_cast<uInt>(read);
        }
        stream_.next_out = out;
        stream_.avail_out = wanted;
        int rc = zip_.inflate_data(&stream_, Z_SYNC_FLUSH);
        got = wanted - stream_.avail_out;
        // Z_BUF_ERROR means that inflate could make no progress this time; whether that is fatal
        // is decided by the next test.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return State::kError;
        // Data that ends before the recorded size is damaged.
        if (got == 0 && (rc != Z_OK || (input_done_ && stream_.avail_in == 0))) {
          return State::kError;
        }
      }
      // The CRC covers the plain, inflated bytes, as the entry records it, and carries over from
      // one Read to the next.
      crc_ = zip_.crc(crc_, out, got);
      remaining_ -= got;
      *produced += got;
    }
    if (remaining_ > 0) return State::kMore;
    // The CRC is complete only once the last byte is out, so parts delivered earlier are not yet
    // verified. An empty item reaches this test at once.
    return crc_ == info_.crc ? State::kEnd : State::kError;
  }

 private:
  void Decrypt(unsigned char* bytes, uInt count) {
    if (!keys_) return;
    for (uInt i = 0; i < count; ++i) bytes[i] = keys_->Decrypt(bytes[i]);
  }

  const ZipLibrary& zip_;
  unzFile uf_;
  unz_file_info64 info_;
  bool open_ = false;
  bool inflating_ = false;
  bool input_done_ = false;
  z_stream stream_;
  std::unique_ptr<PkwareKeys> keys_;
  uint64_t remaining_ = 0;
  uLong crc_ = 0;
  unsigned char input_[16 * 1024];
};

// One open archive with at most one open item.
class TUnzip {
 public:
  TUnzip(const ZipLibrary& zip, const char* password)
      : zip_(zip),
        password_(password == nullptr ? "" : password),
        has_password_(password != nullptr) {
    std::memset(&cze_, 0, sizeof(cze_));
  }
  TUnzip(const TUnzip&) = delete;
  TUnzip& operator=(const TUnzip&) = delete;
  ~TUnzip() { Close(); }

  ZRESULT Open(std::unique_ptr<ZipStream> stream) {
    // An object takes one archive at a time; Close makes it usable again.
    if (uf_ != nullptr || currentfile_ != -1) return ZR_NOTINITED;
    zlib_filefunc64_def functions = {StreamOpen, StreamRead,  StreamWrite, StreamTell,
                                     StreamSeek, StreamClose, StreamError, nullptr};
    // The stream pointer goes in as the path, and StreamOpen returns it as the handle that the
    // other callbacks receive. The table is filled in the order of the struct's fields.
    unzFile uf = zip_.open(stream.get(), &functions);
    if (uf == nullptr) return ZR_NOFILE;
    unz_global_info64 global;
    // The unzip layer does not report an unreadable first directory entry itself.
    if (zip_.get_global_info(uf, &global) != UNZ_OK || global.number_entry > INT32_MAX ||
        (global.number_entry > 0 && zip_.go_to_first_file(uf) != UNZ_OK)) {
      zip_.close(uf);
      return ZR_NOFILE;
    }
    // Members are set only after every check has passed, so a failed Open leaves the object as it
    // was. The stream moves in last because the unzip layer holds its raw address, which the move
    // does not change.
    uf_ = uf;
    stream_ = std::move(stream);
    count_ = static_cast<int>(global.number_entry);
    return ZR_OK;
  }

  ZRESULT Find(LPCTSTR name, bool ignore_case, int* index, ZIPENTRY* entry) {
    // The name is looked up as UTF-8 and the limit counts bytes, so names with accents reach it
    // with fewer characters. An empty or overlong name is reported as not found.
    std::string wanted = WideToMultiByte(CP_UTF8, name);
    bool found = !wanted.empty() && wanted.size() < kMaxItemNameBytes &&
                 zip_.locate_file(uf_, wanted.c_str(),
                                  ignore_case ? kCaseInsensitive : kCaseSensitive) == UNZ_OK;
    int position = found ? CurrentIndex() : -1;
    if (position < 0) {
      if (index != nullptr) *index = -1;
      if (entry != nullptr) {
        std::memset(entry, 0, sizeof(*entry));
        entry->index = -1;
      }
      return ZR_NOTFOUND;
    }
    // A successful lookup ends the read in progress, so the next Unzip of that item starts at its
    // beginning. A failed lookup leaves the open item alone.
    CloseItem();
    if (index != nullptr) *index = position;
    if (entry == nullptr) return ZR_OK;
    return Get(position, entry);
  }

  ZRESULT Get(int index, ZIPENTRY* entry) {
    if (index < -1 || index >= count_) return ZR_ARGS;
    CloseItem();
    if (index == czei_) {
      *entry = cze_;
      return ZR_OK;
    }
    std::memset(entry, 0, sizeof(*entry));
    if (index == -1) {
      entry->index = count_;
      return ZR_OK;
    }
    unz_file_info64 info;
    std::vector<char> name;
    std::vector<unsigned char> extra;
    ZRESULT result = ReadInfo(index, &info, &name, &extra);
    if (result != ZR_OK) return result;
    entry->index = index;
    std::wstring wide = CleanItemName(MultiByteToWide(CP_ACP, name.data(), name.size()));
    // Longer names are cut to leave room for the terminating null in the fixed array.
    size_t length = wide.size() < MAX_PATH - 1 ? wide.size() : MAX_PATH - 1;
    std::wmemcpy(entry->name, wide.data(), length);
    entry->name[length] = L'\0';
    entry->attr = EntryAttributes(info);
    // Sizes that do not fit in 32 bits show as UINT32_MAX instead of wrapping to a small number.
    entry->comp_size =
        info.compressed_size > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(info.compressed_size);
    entry->unc_size = info.uncompressed_size > UINT32_MAX
                          ? UINT32_MAX
                          : static_cast<DWORD>(info.uncompressed_size);
    // The MS-DOS time serves for all three; the extended times then replace those the extra data
    // holds.
    entry->atime = entry->ctime = entry->mtime = DosDateTimeToFileTime(info.dosDate);
    ReadExtendedTimes(extra, entry);
    // Keeps the finished entry, so that asking for the same index again needs no second read of
    // the directory.
    cze_ = *entry;
    czei_ = index;
    return ZR_OK;
  }

  ZRESULT Unzip(int index, void* buffer, unsigned int length) {
    if (buffer == nullptr && length > 0) return ZR_ARGS;
    // Repeating the call with the same index continues the item, while another index drops it and
    // opens the new one.
    if (index < 0 || index != currentfile_) {
      CloseItem();
      if (index < 0 || index >= count_) return ZR_ARGS;
      ZRESULT result = OpenItem(index);
      if (result != ZR_OK) return result;
    }
    unsigned int produced = 0;
    ItemReader::State state = item_->Read(static_cast<unsigned char*>(buffer), length, &produced);
    // A 40,000-byte item read with a 16,384-byte buffer gives ZR_MORE twice, then ZR_OK for the
    // last 7,232 bytes. The count is not returned, so the caller derives it from unc_size. A
    // buffer of the exact size finishes in one call.
    if (state == ItemReader::State::kMore && produced > 0) return ZR_MORE;
    // End and failure both close the item, so another call with this index reads it again from the
    // start.
    CloseItem();
    return state == ItemReader::State::kEnd ? ZR_OK : ZR_FLATE;
  }

  ZRESULT Close() {
    // The item goes first because its destructor uses uf_, and the stream last because the unzip
    // layer may call back into it until it is closed.
    CloseItem();
    if (uf_ != nullptr) {
      zip_.close(uf_);
      uf_ = nullptr;
    }
    stream_.reset();
    return ZR_OK;
  }

 private:
  int CurrentIndex() {
    unz64_file_pos position;
    if (zip_.get_file_pos(uf_, &position) != UNZ_OK) return -1;
    return static_cast<int>(position.num_of_file);
  }

  ZRESULT GoTo(int index) {
    int current = CurrentIndex();
    // The directory can only be walked forwards. From 3 to 7 takes four steps; from 7 to 3 goes
    // back to the first entry and takes three. An unknown position also starts over.
    if (current < 0 || current > index) {
      if (zip_.go_to_first_file(uf_) != UNZ_OK) return ZR_CORRUPT;
      current = 0;
    }
    for (; current < index; ++current) {
      if (zip_.go_to_next_file(uf_) != UNZ_OK) return ZR_CORRUPT;
    }
    return ZR_OK;
  }

  ZRESULT ReadInfo(int index, unz_file_info64* info, std::vector<char>* name,
                   std::vector<unsigned char>* extra) {
    ZRESULT result = GoTo(index);
    if (result != ZR_OK) return result;
    // The first call fetches just the lengths, and the second fills buffers of that size.
    if (zip_.get_current_file_info(uf_, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return ZR_CORRUPT;
    }
    // One byte more than the name lets the unzip layer add its terminating null, which is removed
    // again below.
    name->resize(info->size_filename + 1);
    extra->resize(info->size_file_extra);
    if (zip_.get_current_file_info(uf_, info, name->data(), name->size(), extra->data(),
                                   extra->size(), nullptr, 0) != UNZ_OK) {
      return ZR_READ;
    }
    name->resize(info->size_filename);
    return ZR_OK;
  }

  ZRESULT OpenItem(int index) {
    ZRESULT result = GoTo(index);
    if (result != ZR_OK) return result;
    unz_file_info64 info;
    if (zip_.get_current_file_info(uf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return ZR_CORRUPT;
    }
    // Held locally until it opens; on failure its destructor closes the entry, and currentfile_
    // stays -1.
    auto item = std::make_unique<ItemReader>(zip_, uf_, info);
    result = item->Open(has_password_ ? &password_ : nullptr);
    if (result != ZR_OK) return result;
    item_ = std::move(item);
    currentfile_ = index;
    return ZR_OK;
  }

  void CloseItem() {
    item_.reset();
    currentfile_ = -1;
  }

  // Refers to the process-wide table, which outlives each archive.
  const ZipLibrary& zip_;
  std::unique_ptr<ZipStream> stream_;
  unzFile uf_ = nullptr;
  int count_ = 0;
  int currentfile_ = -1;
  std::unique_ptr<ItemReader> item_;
  ZIPENTRY cze_;
  int czei_ = -1;
  std::string password_;
  // Tells a null password from a given one, as password_ holds text either way. Without one,
  // OpenItem passes null and an encrypted entry answers ZR_PASSWORD.
  bool has_password_;
};

struct ZipHandle {
  DWORD flag;
  std::unique_ptr<TUnzip> unz;
};

namespace {

constexpr DWORD kZipReadHandle = 1;

HZIP OpenReader(const char* password, std::unique_ptr<ZipStream> stream) {
  const ZipLibrary* zip = ZipLibrary::Get();
  if (zip == nullptr) return nullptr;
  auto unz = std::make_unique<TUnzip>(*zip, password);
  if (unz->Open(std::move(stream)) != ZR_OK) return nullptr;
  // The caller owns the handle and gives it back through CloseZip. On the failures above, the
  // stream is released with its unique_ptr.
  return new ZipHandle{kZipReadHandle, std::move(unz)};
}

TUnzip* Reader(HZIP zip) {
  // Null stands for both a null handle and one of another kind, so callers test the handle itself
  // to choose between ZR_ARGS and ZR_ZMODE.
  return zip != nullptr && zip->flag == kZipReadHandle ? zip->unz.get() : nullptr;
}

}  // namespace

HZIP OpenZip(const void* memory, unsigned int length, const char* password) {
  if (memory == nullptr) return nullptr;
  return OpenReader(password, ZipStream::OpenMemory(memory, length));
}

HZIP OpenZip(LPCTSTR file_name, const char* password) {
  std::unique_ptr<ZipStream> stream;
  if (file_name == nullptr || ZipStream::OpenFile(file_name, &stream) != ZR_OK) return nullptr;
  return OpenReader(password, std::move(stream));
}

ZRESULT FindZipItem(HZIP zip, LPCTSTR name, bool ignore_case, int* index, ZIPENTRY* entry) {
  TUnzip* unz = Reader(zip);
  if (zip == nullptr) return ZR_ARGS;
  if (unz == nullptr) return ZR_ZMODE;
  return unz->Find(name, ignore_case, index, entry);
}

ZRESULT UnzipItem(HZIP zip, int index, void* buffer, unsigned int length) {
  TUnzip* unz = Reader(zip);
  if (zip == nullptr) return ZR_ARGS;
  if (unz == nullptr) return ZR_ZMODE;
  return unz->Unzip(index, buffer, length);
}

ZRESULT CloseZip(HZIP zip) {
  if (zip == nullptr) return ZR_ARGS;
  if (Reader(zip) == nullptr) return ZR_ZMODE;
  ZRESULT result = zip->unz->Close();
  // Frees the handle, which must not be used again. Handles refused above are not freed.
  delete zip;
  return result;
}

}  // namespace uifw
