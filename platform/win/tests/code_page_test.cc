/*
 * Checks conversion between UTF-8 bytes and wide strings, the errors it reports, and a few string
 * helpers. Two helpers convert a whole string by asking for the size and then filling a buffer,
 * and the table-driven tests compare their results with the expected text. The other tests call
 * the API directly, because they need small buffers, terminators or exact error codes. A wide
 * character here holds a whole code point, so one outside the 16-bit range is expected as a single
 * element. Error codes are read right after the call that set them, as a later call could replace
 * them.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

std::wstring ToWide(const std::string& bytes, DWORD flags = 0) {
  // The length is passed explicitly, so no terminator is counted in `size`. A failed conversion
  // gives 0 and ends as an empty string, which would show up as a mismatch in the table tests.
  int size =
      MultiByteToWideChar(CP_UTF8, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                      size);
  return out;
}

std::string ToBytes(const std::wstring& wide) {
  // The same two steps as in ToWide, with the length given so that the result carries no
  // terminator.
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

TEST(MultiByteToWideCharTest, DecodesAndReplacesInvalidSequences) {
  // In the second row, E5 BE AE carries the bits 5, 3E and 2E, which join to 0x5FAE. ED A0 80
  // would join to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, so each of their bytes is
  // replaced by itself.
  struct Case {
    std::string bytes;
    std::wstring expected;
  } cases[] = {
      {"abc", L"abc"},
      {"\xE5\xBE\xAE\xE8\xBD\xAF", L"\u5FAE\u8F6F"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},  // One code point, not a surrogate pair.
      {"a\x80z", L"a\uFFFDz"},              // Stray continuation byte.
      {"\xC0\xAF", L"\uFFFD\uFFFD"},        // Overlong lead bytes are invalid one by one.
      {"\xE5\xBE", L"\uFFFD"},              // A truncated sequence is one replacement.
      {"\xE5\xBEz", L"\uFFFDz"},
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // Encoded surrogates are not characters.
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // Above U+10FFFF.
      {"\xFF", L"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWide(c.bytes), c.expected) << c.bytes;
}

TEST(MultiByteToWideCharTest, AnsiCodePageIsUtf8AndTerminatorIsCounted) {
  wchar_t buffer[8] = {};
  // A length of -1 reads up to the terminator and converts it too: two accented letters, the t and
  // the terminator make 4.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9t\xC3\xA9", -1, buffer, 8), 4);
  EXPECT_STREQ(buffer, L"\u00E9t\u00E9");
}

TEST(MultiByteToWideCharTest, ReportsErrors) {
  wchar_t buffer[2];
  // Three characters don't fit in two places, and the call must fail rather than return a
  // shortened count.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, buffer, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The same stray byte that is replaced by default becomes an error under this flag, even when
  // only the size is asked for.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // An explicit length of 0 is an invalid argument, not an empty conversion.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(936, 0, "abc", 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(WideCharToMultiByteTest, EncodesAndReplacesInvalidCodePoints) {
  // The surrogate pair joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The expected text for
  // the lone surrogate is split before its b, because b is a hex digit and would otherwise be read
  // as part of \xBD.
  struct Case {
    std::wstring wide;
    std::string expected;
  } cases[] = {
      {L"abc", "abc"},
      {L"\u5FAE\u8F6F", "\xE5\xBE\xAE\xE8\xBD\xAF"},
      {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},  // A UTF-16 pair.
      {std::wstring{L'a', wchar_t(0xD800), L'b'},
       "a\xEF\xBF\xBD"
       "b"},  // Lone surrogate.
      {std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToBytes(c.wide), c.expected);
}

// Input given with a length is read no further, even when no terminator follows: the bytes end
// right before a page that cannot be read.
TEST(MultiByteToWideCharTest, ReadsNoFurtherThanTheGivenLength) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  char* guard = static_cast<char*>(pages) + page;
  ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
  // The c is the last readable byte, so reading one byte more would crash the test.
  std::memcpy(guard - 3, "abc", 3);
  wchar_t wide[3] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, guard - 3, 3, wide, 3), 3);
  // Built with a length because the three characters fill `wide` and leave no terminator.
  EXPECT_EQ(std::wstring(wide, 3), L"abc");

  // The same check for wide input: two characters end right at the guard page, overwriting the
  // bytes already tested.
  auto* wide_end = reinterpret_cast<wchar_t*>(guard) - 2;
  wide_end[0] = L'x';
  wide_end[1] = L'y';
  char bytes[2] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide_end, 2, bytes, 2, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(bytes, 2), "xy");
  munmap(pages, 2 * page);
}

TEST(WideCharToMultiByteTest, ReportsErrors) {
  char buffer[2];
  // The letter takes two bytes in UTF-8 and the buffer is said to hold one.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00E9", 1, buffer, 1, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  BOOL used = TRUE;
  // CP_UTF8 accepts neither a default character nor a flag for its use, while CP_ACP below takes
  // both. `used` starts as TRUE so that the later check proves it was written.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, buffer, 2, "?", &used), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a", -1, buffer, 2, "?", &used), 2);
  EXPECT_FALSE(used);
  const wchar_t lone[] = {wchar_t(0xDC00), 0};
  EXPECT_EQ(
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, nullptr, 0, nullptr, nullptr),
      0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(StringTest, ComparesAndCopiesNullSafely) {
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenW(L"abc"), 3);
  EXPECT_EQ(lstrcmpiW(L"Window", L"wINDOW"), 0);
  EXPECT_LT(lstrcmpiW(L"abc", L"ABD"), 0);
  EXPECT_NE(lstrcmpW(L"Window", L"window"), 0);
  // Null compares as an empty string, which sorts before any other.
  EXPECT_LT(lstrcmpW(nullptr, L"a"), 0);
  wchar_t buffer[4];
  // The count includes the terminator, so 4 leaves room for three characters.
  lstrcpynW(buffer, L"abcdef", 4);
  EXPECT_STREQ(buffer, L"abc");
}

}  // namespace
