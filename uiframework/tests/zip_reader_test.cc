// Tests of the resource zip reader over archives written by the minizip writer.
#include "uiframework/core/zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

// Opens archives through the zip reader and checks lookup, reading, passwords, attributes and
// times, then gives it damaged bytes. An archive is usually written to a temporary folder, loaded
// into bytes_ and opened from memory; bytes_ belongs to the fixture, so the buffer outlives the
// handles opened on it. Reading an item takes two steps, finding its index by name and then
// unpacking by that index.
constexpr unsigned long kUnixHost = 3 << 8;

class ZipReaderTest : public testing::Test {
 protected:
  // Writes the entries and opens the archive from memory.
  HZIP OpenEntries(const std::vector<ZipFixtureEntry>& entries, const char* password = nullptr) {
    std::string path = dir_.path().string() + "/fixture.zip";
    // ASSERT macros return without a value and so cannot be used in a function with a result.
    EXPECT_TRUE(WriteZipFixture(path, entries));
    bytes_ = ReadFileBytes(path);
    return OpenZip(bytes_.data(), static_cast<unsigned>(bytes_.size()), password);
  }

  // Reads a whole item in one call.
  std::string ReadItem(HZIP zip, LPCTSTR name, ZRESULT* result) {
    int index = -1;
    ZIPENTRY entry;
    *result = FindZipItem(zip, name, true, &index, &entry);
    if (*result != ZR_OK) return std::string();
    // Sized to the whole item, so one call reaches its end. When unpacking fails, the string still
    // has this full length, so callers look at the result before the data.
    std::string data(entry.unc_size, '\0');
    *result = UnzipItem(zip, index, data.data(), entry.unc_size);
    return data;
  }

  ScopedTempFolder dir_;
  std::vector<BYTE> bytes_;
};

TEST_F(ZipReaderTest, FindWithAndWithoutCase) {
  HZIP zip = OpenEntries({ZipEntry("Img/A.PNG", "png"), ZipEntry("b.xml", "<b/>")});
  ASSERT_NE(zip, nullptr);
  // Neither a valid index nor the -1 of a failed search, so a call that leaves it untouched is
  // noticed.
  int index = -2;
  ZIPENTRY entry;
  EXPECT_EQ(FindZipItem(zip, L"img/a.png", true, &index, &entry), ZR_OK);
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(entry.name, L"Img/A.PNG");
  EXPECT_EQ(entry.unc_size, 3u);
  EXPECT_EQ(entry.index, 0);
  EXPECT_EQ(FindZipItem(zip, L"img/a.png", false, &index, &entry), ZR_NOTFOUND);
  // A failed search overwrites the 0 from the search before it, in the index and in the entry
  // alike.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(entry.index, -1);
  EXPECT_EQ(FindZipItem(zip, L"b.xml", false, &index, nullptr), ZR_OK);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(FindZipItem(zip, L"", true, &index, nullptr), ZR_NOTFOUND);
  EXPECT_EQ(CloseZip(zip), ZR_OK);
}

TEST_F(ZipReaderTest, StoredNamesAreCleaned) {
  struct Case {
    const char* stored;
    const wchar_t* reported;
  };
  // The drive and a leading slash go, and an inner "\..\" drops itself and all that precedes it:
  // "C:\a\..\x\y.png" becomes "x\y.png". A "..\" at the very start stays, so "a\..\..\b.png" loses
  // "a\..\" and ends as "..\b.png".
  const Case cases[] = {
      {"C:\\a\\..\\x\\y.png", L"x\\y.png"},
      {"..\\x.png", L"..\\x.png"},
      {"a\\..\\..\\b.png", L"..\\b.png"},
      {"/abs/p.png", L"abs/p.png"},
      {"a/../b.png", L"b.png"},
  };
  std::vector<ZipFixtureEntry> entries;
  for (const Case& c : cases) entries.push_back(ZipEntry(c.stored, "x"));
  HZIP zip = OpenEntries(entries);
  ASSERT_NE(zip, nullptr);
  for (const Case& c : cases) {
    std::wstring stored;
    // The names are plain ASCII, so widening them byte by byte is exact.
    for (const char* p = c.stored; *p != '\0'; ++p) stored += static_cast<wchar_t>(*p);
    ZIPENTRY entry;
    // The search uses the name as stored; only the name reported back is cleaned.
    ASSERT_EQ(FindZipItem(zip, stored.c_str(), false, nullptr, &entry), ZR_OK) << c.stored;
    EXPECT_STREQ(entry.name, c.reported);
  }
  CloseZip(zip);
}

TEST_F(ZipReaderTest, ReadsInPartsAndChecksTheEnd) {
  std::string text(5000, 'q');
  text += "end";
  HZIP zip = OpenEntries({ZipEntry("big.txt", text), ZipEntry("empty.txt", "")});
  ASSERT_NE(zip, nullptr);
  ZRESULT result;
  EXPECT_EQ(ReadItem(zip, L"big.txt", &result), text);
  EXPECT_EQ(result, ZR_OK);

  int index = -1;
  ASSERT_EQ(FindZipItem(zip, L"big.txt", false, &index, nullptr), ZR_OK);
  // The 5003 bytes split into 2501 and 2502, so the second buffer is filled exactly at the end of
  // the item.
  std::string first(text.size() / 2, '\0'), rest(text.size() - first.size(), '\0');
  // The item was already read to its end above, so this read starts again at the first byte.
  // ZR_MORE says that data is left, and the next call carries on from there.
  EXPECT_EQ(UnzipItem(zip, index, first.data(), first.size()), ZR_MORE);
  EXPECT_EQ(UnzipItem(zip, index, rest.data(), rest.size()), ZR_OK);
  EXPECT_EQ(first + rest, text);

  EXPECT_EQ(ReadItem(zip, L"empty.txt", &result), "");
  EXPECT_EQ(result, ZR_OK);
  char byte;
  // The archive has two items, 0 and 1, so 2 is the first index past the end.
  EXPECT_EQ(UnzipItem(zip, 2, &byte, 1), ZR_ARGS);
  EXPECT_EQ(UnzipItem(zip, -1, &byte, 1), ZR_ARGS);
  CloseZip(zip);
}

// data/encrypted.zip, made with a standard zip tool: Skin/Main.xml under the password "pw";
// secret.txt (deflated) and stored.txt (stored) under "pa\xc3\x9f"; open.txt, empty.xml and
// big.xml (4 MiB + 1) without one.
std::vector<BYTE> EncryptedFixture() {
  return ReadFileBytes(SKINSHOT_TEST_DATA_DIR "/encrypted.zip");
}

TEST_F(ZipReaderTest, PasswordEntries) {
  bytes_ = EncryptedFixture();
  ASSERT_FALSE(bytes_.empty());
  const std::string secret =
      "top secret text, long enough to be deflated: " + std::string(300, 's');
  struct Case {
    const char* password;
    ZRESULT secret_result;
  };
  // The accepted password is given as UTF-8 bytes. A wrong password and a missing one lead to the
  // same result.
  const Case cases[] = {{"pa\xc3\x9f", ZR_OK}, {"wrong", ZR_PASSWORD}, {nullptr, ZR_PASSWORD}};
  for (const Case& c : cases) {
    HZIP zip = OpenZip(bytes_.data(), static_cast<unsigned>(bytes_.size()), c.password);
    // The archive opens with any password or none; the password matters only when an encrypted
    // item is read.
    ASSERT_NE(zip, nullptr);
    ZRESULT result;
    std::string data = ReadItem(zip, L"secret.txt", &result);
    EXPECT_EQ(result, c.secret_result) << (c.password ? c.password : "(none)");
    if (c.secret_result == ZR_OK) {
      EXPECT_EQ(data, secret);
    }
    data = ReadItem(zip, L"stored.txt", &result);
    EXPECT_EQ(result, c.secret_result);
    if (c.secret_result == ZR_OK) {
      EXPECT_EQ(data, "plain stored");
    }
    // Entries without encryption read with any password.
    EXPECT_EQ(ReadItem(zip, L"open.txt", &result), "no password");
    EXPECT_EQ(result, ZR_OK);
    CloseZip(zip);
  }
  HZIP zip = OpenZip(bytes_.data(), static_cast<unsigned>(bytes_.size()), "pw");
  ZRESULT result;
  // Stored as Skin/Main.xml and found without regard to case. Its password differs from that of
  // secret.txt, so one archive can hold items under several passwords.
  EXPECT_EQ(ReadItem(zip, L"skin/main.xml", &result), "<Window><Label/></Window>");
  EXPECT_EQ(result, ZR_OK);
  CloseZip(zip);
}

TEST_F(ZipReaderTest, DamagedDataIsAnError) {
  ZipFixtureEntry stored = ZipEntry("s.txt", "stored payload");
  // Stored data appears in the archive byte for byte, which lets the search below find the payload
  // and change it.
  stored.stored = true;
  HZIP zip = OpenEntries({stored});
  ASSERT_NE(zip, nullptr);
  CloseZip(zip);
  std::string payload = "stored payload";
  auto at = std::search(bytes_.begin(), bytes_.end(), payload.begin(), payload.end());
  ASSERT_NE(at, bytes_.end());
  *at ^= 0x20;  // the CRC no longer matches
  zip = OpenZip(bytes_.data(), static_cast<unsigned>(bytes_.size()), nullptr);
  ASSERT_NE(zip, nullptr);
  ZRESULT result;
  // The directory is intact, so the item is found and the damage shows only once its data has been
  // read.
  ReadItem(zip, L"s.txt", &result);
  EXPECT_EQ(result, ZR_FLATE);
  CloseZip(zip);

  // A directory that cannot be read refuses the archive.
  std::vector<BYTE> cut(bytes_.begin(), bytes_.end() - 22);
  // The end record of an archive without a comment is 22 bytes long, so the cut removes exactly
  // that record and nothing points to the directory any more.
  EXPECT_EQ(OpenZip(cut.data(), static_cast<unsigned>(cut.size()), nullptr), nullptr);
  std::vector<BYTE> bad_directory = bytes_;
  const std::string central = "PK\x01\x02";
  auto entry =
      std::search(bad_directory.begin(), bad_directory.end(), central.begin(), central.end());
  ASSERT_NE(entry, bad_directory.end());
  // Breaks the signature of the first directory entry while the end record still points to it.
  entry[2] = 0x7F;
  EXPECT_EQ(OpenZip(bad_directory.data(), static_cast<unsigned>(bad_directory.size()), nullptr),
            nullptr);
  // 0x50 is the letter P, so every byte looks like the start of a zip signature and none completes
  // one.
  std::vector<BYTE> junk(200, 0x50);
  EXPECT_EQ(OpenZip(junk.data(), static_cast<unsigned>(junk.size()), nullptr), nullptr);
  EXPECT_EQ(OpenZip(nullptr, 10, nullptr), nullptr);
}

TEST_F(ZipReaderTest, CorruptedArchivesNeverCrash) {
  bytes_ = EncryptedFixture();
  ASSERT_FALSE(bytes_.empty());
  const std::vector<BYTE> original = bytes_;
  // The fixed seed yields the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(777);
  for (int round = 0; round < 2000; ++round) {
    std::vector<BYTE> damaged = original;
    // Overwrites one to four bytes; a random value may happen to equal the old one.
    for (int flips = 1 + random() % 4; flips > 0; --flips) {
      damaged[random() % damaged.size()] = static_cast<BYTE>(random());
    }
    // Cuts 0 to 7 bytes off the end, which can leave the end record incomplete.
    damaged.resize(damaged.size() - random() % 8);
    HZIP zip = OpenZip(damaged.data(), static_cast<unsigned>(damaged.size()), "pa\xc3\x9f");
    // Refusing a damaged archive is a valid outcome. The results of searches and reads are not
    // checked either; only closing an opened archive must succeed.
    if (zip == nullptr) continue;
    for (const wchar_t* name : {L"secret.txt", L"stored.txt", L"open.txt", L"big.xml"}) {
      int index = -1;
      ZIPENTRY entry;
      if (FindZipItem(zip, name, true, &index, &entry) != ZR_OK) continue;
      std::vector<char> buffer(4096);
      // Reads at most 4 times 4096 bytes, so big.xml with its 4 MiB is left half read and the
      // archive is closed in that state.
      for (int part = 0; part < 4; ++part) {
        if (UnzipItem(zip, index, buffer.data(), static_cast<unsigned>(buffer.size())) != ZR_MORE) {
          break;
        }
      }
    }
    EXPECT_EQ(CloseZip(zip), ZR_OK);
  }
}

TEST_F(ZipReaderTest, AttributesByHost) {
  struct Case {
    unsigned long made_by;
    unsigned long external;
    DWORD attr;
  };
  // For MS-DOS the low bits count: 0x21 is archive 0x20 plus read-only 0x01. For Unix the file
  // mode is in the upper 16 bits: 0x81A4 is octal 100644, 0x8124 is 100444 without write
  // permission and so read-only, and 0x41ED is 40755, a folder. Unix entries are expected to carry
  // the archive flag as well, folders included.
  const Case cases[] = {
      {0, 0x21, kZipAttrReadOnly | kZipAttrArchive},
      {0, 0x10, kZipAttrDirectory},
      {kUnixHost, 0x81A40000, kZipAttrArchive},                      // file 0644
      {kUnixHost, 0x81240000, kZipAttrArchive | kZipAttrReadOnly},   // file 0444
      {kUnixHost, 0x41ED0000, kZipAttrArchive | kZipAttrDirectory},  // folder 0755
  };
  std::vector<ZipFixtureEntry> entries;
  for (size_t i = 0; i < std::size(cases); ++i) {
    entries.push_back(ZipEntry(std::to_string(i), "x"));
    entries.back().version_made_by = cases[i].made_by;
    entries.back().external_attributes = cases[i].external;
  }
  HZIP zip = OpenEntries(entries);
  ASSERT_NE(zip, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ZIPENTRY entry;
    std::wstring name = std::to_wstring(i);
    ASSERT_EQ(FindZipItem(zip, name.c_str(), false, nullptr, &entry), ZR_OK);
    EXPECT_EQ(entry.attr, cases[i].attr) << i;
  }
  CloseZip(zip);
}

TEST_F(ZipReaderTest, ExtendedTimeOverridesTheDosTime) {
  const int32_t t = 1700000000;
  // An extended timestamp field: the tag UT, the length 5 in two bytes with the low one first, and
  // a flag byte of 1 for a modification time alone. The four bytes of the time follow, lowest
  // first.
  std::string extra = {'U', 'T', 5, 0, 1};
  for (int shift = 0; shift < 32; shift += 8) extra += static_cast<char>((t >> shift) & 0xFF);
  ZipFixtureEntry timed = ZipEntry("t", "x");
  timed.extra = extra;
  // The high word 0x5A21 holds year 45 after 1980, month 1 and day 1. The low word of 0 is
  // midnight.
  timed.dos_date = 0x5A210000;
  HZIP zip = OpenEntries({timed});
  ASSERT_NE(zip, nullptr);
  ZIPENTRY entry;
  ASSERT_EQ(FindZipItem(zip, L"t", false, nullptr, &entry), ZR_OK);
  uint64_t mtime = (uint64_t{entry.mtime.dwHighDateTime} << 32) | entry.mtime.dwLowDateTime;
  // 2023-11-14 22:13:20 UTC in 100-nanosecond steps since 1601.
  EXPECT_EQ(mtime, 133444736000000000ULL);
  uint64_t atime = (uint64_t{entry.atime.dwHighDateTime} << 32) | entry.atime.dwLowDateTime;
  EXPECT_NE(atime, mtime);  // from the MS-DOS date, 2025-01-01
  // The bound lies about eight days before 2025-01-01, so the check holds in every time zone.
  EXPECT_GT(atime, 133794736000000000ULL);
  CloseZip(zip);
}

TEST_F(ZipReaderTest, FileArchivesAndBadHandles) {
  std::string path = dir_.path().string() + "/Skin.zip";
  ASSERT_TRUE(WriteZipFixture(path, {ZipEntry("a.txt", "from a file")}));
  std::wstring wide = dir_.path().wstring() + L"\\SKIN.ZIP";  // resource path rules apply
  HZIP zip = OpenZip(wide.c_str(), nullptr);
  ASSERT_NE(zip, nullptr);
  ZRESULT result;
  EXPECT_EQ(ReadItem(zip, L"A.TXT", &result), "from a file");
  EXPECT_EQ(result, ZR_OK);
  EXPECT_EQ(CloseZip(zip), ZR_OK);
  EXPECT_EQ(OpenZip((dir_.path().wstring() + L"/missing.zip").c_str(), nullptr), nullptr);
  // Each of the three calls answers a null handle with ZR_ARGS, whatever its other arguments are.
  EXPECT_EQ(CloseZip(nullptr), ZR_ARGS);
  EXPECT_EQ(FindZipItem(nullptr, L"a", true, nullptr, nullptr), ZR_ARGS);
  EXPECT_EQ(UnzipItem(nullptr, 0, nullptr, 0), ZR_ARGS);
}

}  // namespace
}  // namespace uifw
