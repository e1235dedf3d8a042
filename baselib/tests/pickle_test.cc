// Pickle byte layouts, growth, copies, and reads of hostile foreign bytes.
#include "base/pickle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/logging.h"

namespace {

// Copies size() bytes from data(), which is the header and the payload. Padding after an unaligned
// last value is not part of size(), so it never shows up in the result.
std::vector<unsigned char> Bytes(const Pickle& pickle) {
  const auto* begin = static_cast<const unsigned char*>(pickle.data());
  return std::vector<unsigned char>(begin, begin + pickle.size());
}

// Foreign bytes: a payload-size header followed by `payload`.
std::string Framed(uint32_t payload_size, const std::string& payload) {
  // The size is copied as it lies in memory and is not checked against the payload, so a test can
  // declare 100 bytes and supply 4.
  std::string bytes(reinterpret_cast<const char*>(&payload_size), 4);
  return bytes + payload;
}

// The low byte comes first: 0x01020304 is stored as 4, 3, 2, 1, after a header holding the payload
// size of 4.
TEST(PickleTest, OneIntIsSizeThenValue) {
  Pickle pickle;
  ASSERT_TRUE(pickle.WriteInt(0x01020304));
  EXPECT_EQ(Bytes(pickle), (std::vector<unsigned char>{4, 0, 0, 0, 4, 3, 2, 1}));
}

TEST(PickleTest, EveryKindHasItsSlotLayout) {
  Pickle pickle;
  ASSERT_TRUE(pickle.WriteBool(true));
  ASSERT_TRUE(pickle.WriteUInt16(0xABCD));
  ASSERT_TRUE(pickle.WriteLong(-2));
  ASSERT_TRUE(pickle.WriteUInt64(0x1122334455667788ULL));
  ASSERT_TRUE(pickle.WriteString("hello"));
  // The length counts UTF-16 units, not bytes, and each unit takes two bytes whatever the width of
  // wchar_t: two units give a length of 2 and four bytes.
  ASSERT_TRUE(pickle.WriteWString(L"h\u00e9"));
  ASSERT_TRUE(pickle.WriteData("\x7f", 1));
  // Each value starts on a 4-byte boundary of the payload. The payload size is 4 + 4 + 4 + 8 + 12
  // + 8 + 5 = 45: the string's 4 + 5 bytes are padded to 12 because another value follows, while
  // the last blob counts only its own 4 + 1.
  const std::vector<unsigned char> expected = {
      45,   0,    0,    0,                                           // payload size
      1,    0,    0,    0,                                           // bool
      0xCD, 0xAB, 0,    0,                                           // 16-bit
      0xFE, 0xFF, 0xFF, 0xFF,                                        // long as 32 bits
      0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,                // 64-bit
      5,    0,    0,    0,    'h',  'e',  'l',  'l',  'o', 0, 0, 0,  // string, padded
      2,    0,    0,    0,    'h',  0,    0xE9, 0,                   // UTF-16 units
      1,    0,    0,    0,    0x7F};                                 // blob, unpadded tail
  // The blob's padding lies past the payload size but is zero in the buffer.
  EXPECT_EQ(Bytes(pickle), expected);
  EXPECT_EQ(static_cast<const char*>(pickle.data())[pickle.size()], 0);

  // The data carries no type tags, so values must be read in the order and with the kinds they
  // were written.
  PickleIterator iter(pickle);
  bool flag = false;
  uint16_t u16 = 0;
  long lng = 0;
  uint64_t u64 = 0;
  std::string text;
  std::wstring wide;
  const char* blob = nullptr;
  int blob_length = 0;
  EXPECT_TRUE(iter.ReadBool(&flag) && flag);
  EXPECT_TRUE(iter.ReadUInt16(&u16) && u16 == 0xABCD);
  EXPECT_TRUE(iter.ReadLong(&lng) && lng == -2);
  EXPECT_TRUE(iter.ReadUInt64(&u64) && u64 == 0x1122334455667788ULL);
  EXPECT_TRUE(iter.ReadString(&text) && text == "hello");
  EXPECT_TRUE(iter.ReadWString(&wide) && wide == L"h\u00e9");
  ASSERT_TRUE(iter.ReadData(&blob, &blob_length));
  EXPECT_EQ(std::string(blob, blob_length), "\x7f");
  int extra = 0;
  EXPECT_FALSE(iter.ReadInt(&extra));
}

TEST(PickleTest, FiveByteStringPadsToTwelve) {
  Pickle pickle;
  pickle.WriteString("abcde");
  // The size is 4 for the length and 5 for the text. The padding is counted only when the next
  // value is added: the integer then starts at offset 12 and ends at 16.
  EXPECT_EQ(pickle.payload_size(), 9u);
  pickle.WriteInt(7);
  EXPECT_EQ(pickle.payload_size(), 16u);
  // Offsets 9 to 11 are the zero padding and offset 12 is the low byte of the 7.
  EXPECT_EQ(std::memcmp(pickle.payload() + 9, "\0\0\0\x07", 4), 0);
}

TEST(PickleTest, GrowsInWholeUnits) {
  Pickle pickle;
  EXPECT_EQ(pickle.capacity(), 64u);
  const std::string hundred(100, 'x');
  // With the 4-byte header this needs 104 bytes, more than the initial 64, and the capacity goes
  // to the next multiple of 64.
  ASSERT_TRUE(pickle.WriteBytes(hundred.data(), 100));
  EXPECT_EQ(pickle.capacity(), 128u);
  // A header size that is not a multiple of 4 is rounded up, here from 10 to 12, so that the
  // payload stays aligned. One integer then makes 12 + 4 = 16.
  Pickle custom_header(10);
  EXPECT_EQ(custom_header.header_size(), 12u);
  custom_header.WriteInt(1);
  EXPECT_EQ(custom_header.size(), 16u);
}

TEST(PickleTest, CopiesAreDeepAndIndependent) {
  Pickle original;
  original.WriteString("kept");
  Pickle copy(original);
  // Written after the copy was taken: the copy must stay at 4 + 4 = 8 bytes while the original
  // grows to 12.
  original.WriteInt(1);
  EXPECT_EQ(copy.payload_size(), 8u);
  // Starts with a larger header than the source, to show that assignment takes over the source's
  // header size as well as its contents.
  Pickle assigned(8);
  assigned = original;
  EXPECT_EQ(assigned.header_size(), 4u);
  EXPECT_EQ(Bytes(assigned), Bytes(original));

  // Assigning into a read-only pickle leaves the foreign bytes alone.
  std::string foreign = Framed(4, std::string("\x05\0\0\0", 4));
  Pickle read_only(foreign.data(), static_cast<int>(foreign.size()));
  read_only = original;
  EXPECT_EQ(foreign, Framed(4, std::string("\x05\0\0\0", 4)));
  // After the assignment the pickle has storage of its own and accepts writes: the 12 bytes taken
  // from the original plus 4 make 16.
  read_only.WriteInt(2);
  EXPECT_EQ(read_only.payload_size(), 16u);
}

TEST(PickleTest, VariableBufferCanBeTrimmed) {
  Pickle pickle;
  // Reserves a length field and 10 bytes for the caller to fill in, so the payload size is already
  // 14 before anything is copied.
  char* buffer = pickle.BeginWriteData(10);
  ASSERT_NE(buffer, nullptr);
  std::memcpy(buffer, "0123456789", 10);
  pickle.TrimWriteData(11);  // larger: ignored
  pickle.TrimWriteData(-1);  // negative: ignored
  EXPECT_EQ(pickle.payload_size(), 14u);
  // Trimming must also rewrite the stored length, or the read below would return ten bytes. The
  // payload shrinks to 4 + 3 = 7, and the next integer goes to offset 8.
  pickle.TrimWriteData(3);
  EXPECT_EQ(pickle.payload_size(), 7u);
  pickle.WriteInt(9);
  PickleIterator iter(pickle);
  const char* data = nullptr;
  int length = 0;
  int after = 0;
  ASSERT_TRUE(iter.ReadData(&data, &length));
  EXPECT_EQ(std::string(data, length), "012");
  EXPECT_TRUE(iter.ReadInt(&after));
  EXPECT_EQ(after, 9);
  EXPECT_EQ(Pickle().BeginWriteData(-1), nullptr);
}

// Foreign bytes belong to the caller: a write to them is a failed check, in a child process.
TEST(PickleDeathTest, WritesToForeignBytesEndTheProcess) {
  // In this style the child process runs the test again from its start, so the setup before each
  // death statement is executed there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The check reaches standard error whatever the destination; keep the log file out of it.
  cr_base::BaseInitLoggingImpl(nullptr, cr_base::LOG_NONE, cr_base::LOCK_LOG_FILE,
                               cr_base::APPEND_TO_OLD_LOG_FILE,
                               cr_base::DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF);
  // Matched against the child's standard error, so it must follow the wording of the check in the
  // pickle code.
  const char* const kRefused = "Check failed: capacity_ != kCapacityReadOnly";
  const std::string full = Framed(4, "abcd");  // 8 bytes, no room past the payload
  Pickle read_only(full.data(), static_cast<int>(full.size()));
  // Shows that the bytes were accepted as a pickle, so the deaths below come from the read-only
  // state and not from a missing buffer. Even a write of zero bytes is refused.
  ASSERT_EQ(read_only.header_size(), 4u);
  EXPECT_DEATH(read_only.WriteInt(1), kRefused);
  EXPECT_DEATH(read_only.BeginWriteData(0), kRefused);
  Pickle without_buffer("\x01\x02\x03", 3);
  ASSERT_EQ(without_buffer.data(), nullptr);
  EXPECT_DEATH(without_buffer.WriteString("x"), kRefused);
  EXPECT_EQ(full, Framed(4, "abcd"));
}

TEST(PickleTest, ForeignBytesWithBadHeadersHaveNoBuffer) {
  struct Case {
    std::string bytes;
    size_t header_size;
  };
  // The header size is the total length minus the declared payload size: 8 - 4 = 4 and 8 - 0 = 8
  // are accepted, 8 - 2 = 6 is not. In 32 bits 8 - 0xFFFFFFFF would wrap to 9, so an oversized
  // payload has to be caught.
  const Case cases[] = {
      {std::string("\x01\x02\x03", 3), 0},  // fewer than 4 bytes
      {Framed(100, "abcd"), 0},             // payload larger than the bytes
      {Framed(2, "abcd"), 0},               // header of 6, not a multiple of 4
      {Framed(0xFFFFFFFF, "abcd"), 0},      // size that wraps in 32 bits
      {Framed(4, "abcd"), 4},
      {Framed(0, "abcd"), 8},  // the creator's own header bytes
  };
  for (const Case& c : cases) {
    Pickle pickle(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(pickle.header_size(), c.header_size);
    PickleIterator iter(pickle);
    int value = 0;
    // Only a header of 4 leaves a payload to read. The header of 8 is valid too, but its payload
    // is empty, so the read fails there as well.
    EXPECT_EQ(iter.ReadInt(&value), c.header_size == 4) << c.bytes.size();
  }
}

TEST(PickleTest, HostileLengthsNeverReadPastTheEnd) {
  struct Case {
    const char* name;
    std::string payload;
  };
  // Each length field promises more than follows it, such as 8 characters with 3 present. The wide
  // length 0x7FFFFFFF fits an int, but doubling it to get bytes does not.
  const Case cases[] = {
      {"int with two bytes", std::string("\x01\x02", 2)},
      {"negative string length", std::string("\xff\xff\xff\xff", 4)},
      {"string longer than payload", std::string("\x08\0\0\0abc", 7)},
      {"wide length overflowing", std::string("\xff\xff\xff\x7f", 4)},
      {"length one byte short", std::string("\x03\0\0\0ab", 6)},
  };
  for (const Case& c : cases) {
    const std::string bytes = Framed(static_cast<uint32_t>(c.payload.size()), c.payload);
    Pickle pickle(bytes.data(), static_cast<int>(bytes.size()));
    int number = 0;
    std::string text = "unchanged";
    cr_base::string16 wide;
    // The start values differ from null and zero, so the checks below can tell that a failed
    // ReadData clears its outputs, whereas a failed ReadString leaves its output alone.
    const char* data = reinterpret_cast<const char*>(1);
    int length = 5;
    PickleIterator iter(pickle);
    // Only the two-byte case ends here. The others hold a whole length field, which the last
    // ReadInt of the loop needs.
    if (c.payload.size() < 4) {
      EXPECT_FALSE(iter.ReadInt(&number)) << c.name;
      continue;
    }
    EXPECT_FALSE(iter.ReadString(&text)) << c.name;
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(iter.ReadData(&data, &length)) << c.name;
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(iter.ReadString16(&wide)) << c.name;
    // A failed read leaves the position at the failing value.
    EXPECT_TRUE(iter.ReadInt(&number)) << c.name;
  }
  // A payload of 5 bytes: the byte read stops at the end, not at the next slot.
  const std::string odd = Framed(5, std::string("\x01\0\0\0\x01", 5));
  Pickle pickle(odd.data(), static_cast<int>(odd.size()));
  PickleIterator iter(pickle);
  bool flag = false;
  int number = 0;
  EXPECT_TRUE(iter.ReadInt(&number));
  // One byte is left after the integer, and that is enough for a bool although writing one takes
  // four.
  EXPECT_TRUE(iter.ReadBool(&flag));
  EXPECT_FALSE(iter.ReadBool(&flag));
  const char* bytes = nullptr;
  // At the end of the payload a read of zero bytes still succeeds, while a negative length is
  // refused.
  EXPECT_TRUE(iter.ReadBytes(&bytes, 0));
  EXPECT_FALSE(iter.ReadBytes(&bytes, -1));
}

TEST(PickleTest, FindNextWalksConcatenatedPickles) {
  Pickle first;
  first.WriteString("one");
  Pickle second;
  second.WriteInt(2);
  std::string joined(static_cast<const char*>(first.data()), first.size());
  joined.append(static_cast<const char*>(second.data()), second.size());
  const char* start = joined.data();
  const char* end = start + joined.size();
  // The first pickle takes 4 + 4 + 3 = 11 bytes, so the second starts at the unaligned offset 11.
  // FindNext returns the end of a complete pickle, which for the last one equals `end`; null means
  // that a header or payload is cut short.
  const char* next = Pickle::FindNext(sizeof(Pickle::Header), start, end);
  EXPECT_EQ(next, start + first.size());
  EXPECT_EQ(Pickle::FindNext(sizeof(Pickle::Header), next, end), end);
  EXPECT_EQ(Pickle::FindNext(sizeof(Pickle::Header), end, end), nullptr);
  // This end leaves 10 of the first pickle's 11 bytes.
  EXPECT_EQ(Pickle::FindNext(sizeof(Pickle::Header), start, end - 1 - second.size()), nullptr);
  const std::string huge = Framed(0xFFFFFFFF, "");
  EXPECT_EQ(Pickle::FindNext(sizeof(Pickle::Header), huge.data(), huge.data() + 4), nullptr);
}

TEST(PickleTest, FilePathRoundTrips) {
  Pickle pickle;
  const cr_base::FilePath path(L"C:\\dir\\f\u00fcr.txt");
  ASSERT_TRUE(path.WriteToPickle(&pickle));
  // One UTF-16 string: 14 units.
  EXPECT_EQ(pickle.payload_size(), 4u + 14 * 2);
  PickleIterator iter(pickle);
  cr_base::FilePath read_back;
  ASSERT_TRUE(read_back.ReadFromPickle(&iter));
  EXPECT_EQ(read_back, path);
  // Nothing is left to read, and the failed read must keep the path from the first one.
  EXPECT_FALSE(read_back.ReadFromPickle(&iter));
  EXPECT_EQ(read_back, path);
}

}  // namespace
