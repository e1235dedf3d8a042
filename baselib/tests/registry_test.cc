/*
 * Exercises the registry wrapper against a store kept in a temporary folder, which the fixture
 * names through an environment variable before a test opens its first key. The tests write values
 * through one key object and read them back by type, checking both the error codes and what a
 * failed read leaves in its output. Others cover creating, opening and deleting subkeys, watching
 * for changes, and walking subkeys and values backwards. A key object moves to the subkey it
 * creates or opens, so several tests must reopen the root before going on.
 */
#include "base/win/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_test_util.h"

namespace cr_base {
namespace win {
namespace {

constexpr wchar_t kRoot[] = L"Software\\SkinshotTest";

// Each test keeps its registry in a fresh folder of its own.
class RegKeyTest : public TempDirTest {
 protected:
  // The base goes first because Dir() is needed for the variable. The final 1 replaces any value
  // inherited from the environment.
  void SetUp() override {
    TempDirTest::SetUp();
    setenv("SKINSHOT_REGISTRY_DIR", Dir().AsUTF8Unsafe().c_str(), 1);
  }
  void TearDown() override { unsetenv("SKINSHOT_REGISTRY_DIR"); }
};

TEST_F(RegKeyTest, EveryValueTypeRoundTripsAcrossAReopen) {
  {
    // Full access creates the missing key. The block closes it again, so the reads below go
    // through a newly opened key.
    RegKey key(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
    ASSERT_TRUE(key.Valid());
    EXPECT_EQ(key.WriteValue(L"Text", L"hello"), ERROR_SUCCESS);
    // Sizes are given in bytes, and sizeof includes the terminator.
    const wchar_t expand[] = L"%SKINSHOT_REGKEY_TEST%\\bin";
    EXPECT_EQ(key.WriteValue(L"Expand", expand, sizeof(expand), REG_EXPAND_SZ), ERROR_SUCCESS);
    // The literal's own terminator adds the second closing zero: a, 0, b, 0, 0 makes the two texts
    // "a" and "b".
    const wchar_t multi[] = L"a\0b\0";
    EXPECT_EQ(key.WriteValue(L"Multi", multi, sizeof(multi), REG_MULTI_SZ), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteValue(L"Dword", DWORD{0xCAFEF00D}), ERROR_SUCCESS);
    // Too large for 32 bits and negative, so a read that lost the upper half or the sign would
    // show.
    const int64_t qword = -5000000000;
    EXPECT_EQ(key.WriteValue(L"Qword", &qword, sizeof(qword), REG_QWORD), ERROR_SUCCESS);
    const uint8_t blob[] = {1, 2, 3};
    EXPECT_EQ(key.WriteValue(L"Blob", blob, sizeof(blob), REG_BINARY), ERROR_SUCCESS);
  }
  // Set only after the value was written, so the expansion must take place at the read.
  setenv("SKINSHOT_REGKEY_TEST", "/usr/local", 1);
  RegKey key(HKEY_CURRENT_USER, kRoot, KEY_READ);
  ASSERT_TRUE(key.Valid());
  std::wstring text;
  EXPECT_EQ(key.ReadValue(L"Text", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, L"hello");
  // The value was written as "Expand": names are matched without regard to case. Only the part
  // between the percent signs is replaced, and the backslash stays.
  EXPECT_EQ(key.ReadValue(L"expand", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, L"/usr/local\\bin");
  std::vector<std::wstring> texts;
  EXPECT_EQ(key.ReadValues(L"Multi", &texts), ERROR_SUCCESS);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"a", L"b"}));
  DWORD dword = 0;
  EXPECT_EQ(key.ReadValueDW(L"Dword", &dword), ERROR_SUCCESS);
  EXPECT_EQ(dword, 0xCAFEF00Du);
  int64_t qword = 0;
  EXPECT_EQ(key.ReadInt64(L"Qword", &qword), ERROR_SUCCESS);
  EXPECT_EQ(qword, -5000000000);
  uint8_t blob[8] = {};
  // The size goes in as the room, 8 bytes, and comes back as the length of the data, 3.
  DWORD size = sizeof(blob), type = 0;
  EXPECT_EQ(key.ReadValue(L"Blob", blob, &size, &type), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(blob[2], 3);
  EXPECT_EQ(key.GetValueCount(), 6u);
  std::wstring name;
  // Indexes start at 0 and follow the order of writing here: Text, Expand, Multi, Dword.
  EXPECT_EQ(key.GetValueNameAt(3, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, L"Dword");
  EXPECT_TRUE(key.ValueExists(L"QWORD"));
  EXPECT_FALSE(key.ValueExists(L"Nothing"));
  unsetenv("SKINSHOT_REGKEY_TEST");
}

TEST_F(RegKeyTest, TypedReadsRefuseOtherTypesAndSizes) {
  RegKey key(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
  // An empty text is as large as a DWORD here, so the type alone decides.
  ASSERT_EQ(key.WriteValue(L"Empty", L""), ERROR_SUCCESS);
  // Least significant byte first, these four bytes are the number 1. Binary data of exactly four
  // bytes is accepted as a DWORD.
  const uint8_t four[] = {1, 0, 0, 0};
  ASSERT_EQ(key.WriteValue(L"Four", four, sizeof(four), REG_BINARY), ERROR_SUCCESS);
  // The right type with the wrong size: three bytes cannot fill a DWORD, so the read is refused.
  const uint8_t three[] = {1, 2, 3};
  ASSERT_EQ(key.WriteValue(L"Three", three, sizeof(three), REG_DWORD), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteValue(L"Number", DWORD{7}), ERROR_SUCCESS);

  // The last field is what the output variable must hold after the read. It starts at 99, so 99
  // means that a failed read left it alone.
  struct Case {
    const wchar_t* name;
    LONG expected;
    DWORD value;
  };
  const Case cases[] = {
      {L"Empty", ERROR_CANTREAD, 99},
      {L"Four", ERROR_SUCCESS, 1},
      {L"Three", ERROR_CANTREAD, 99},
      {L"Missing", ERROR_FILE_NOT_FOUND, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    DWORD value = 99;
    EXPECT_EQ(key.ReadValueDW(c.name, &value), c.expected);
    EXPECT_EQ(value, c.value);
  }
  int64_t wide = 99;
  // A DWORD has 4 bytes and is not widened to the 8 that this read wants.
  EXPECT_EQ(key.ReadInt64(L"Number", &wide), ERROR_CANTREAD);
  EXPECT_EQ(wide, 99);
  std::wstring text = L"kept";
  EXPECT_EQ(key.ReadValue(L"Number", &text), ERROR_CANTREAD);
  // Unlike the number reads, a refused list read empties its output, so old entries cannot pass
  // for a result.
  std::vector<std::wstring> texts = {L"old"};
  EXPECT_EQ(key.ReadValues(L"Number", &texts), ERROR_CANTREAD);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(key.ReadValues(L"Missing", &texts), ERROR_FILE_NOT_FOUND);
  // A text stored without its terminator is read up to the end of its data.
  const wchar_t unterminated[] = {L'a', L'b'};
  ASSERT_EQ(key.WriteValue(L"Bare", unterminated, sizeof(unterminated), REG_SZ), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadValue(L"Bare", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, L"ab");
}

TEST_F(RegKeyTest, ExpansionThatDoesNotFitIsRefused) {
  // The stored text is short, but it expands to 2000 characters, more than the read has room for.
  setenv("SKINSHOT_REGKEY_LONG", std::string(2000, 'x').c_str(), 1);
  RegKey key(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
  const wchar_t expand[] = L"%SKINSHOT_REGKEY_LONG%";
  ASSERT_EQ(key.WriteValue(L"Long", expand, sizeof(expand), REG_EXPAND_SZ), ERROR_SUCCESS);
  std::wstring text = L"kept";
  // The expansion is refused as a whole: the caller gets an error and its old text, not a
  // shortened value.
  EXPECT_EQ(key.ReadValue(L"Long", &text), ERROR_MORE_DATA);
  EXPECT_EQ(text, L"kept");
  unsetenv("SKINSHOT_REGKEY_LONG");
}

TEST_F(RegKeyTest, SubkeysAndDeletion) {
  RegKey key;
  DWORD disposition = 0;
  ASSERT_EQ(key.CreateWithDisposition(HKEY_CURRENT_USER, kRoot, &disposition, KEY_ALL_ACCESS),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // One call creates both levels and moves the object to Grandchild, so the value "Deep" lands
  // there and not in the root.
  ASSERT_EQ(key.CreateKey(L"Child\\Grandchild", KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteValue(L"Deep", DWORD{1}), ERROR_SUCCESS);
  // A name that cannot be created leaves the object closed.
  EXPECT_NE(key.CreateKey(std::wstring(300, L'n').c_str(), KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_FALSE(key.Valid());
  // Reopens the root, since the failed creation closed the object. The failed OpenKey below makes
  // the same step necessary again.
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_EQ(key.OpenKey(L"Missing", KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.Valid());
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS), ERROR_SUCCESS);
  // Child still contains Grandchild with a value, so the deletion has to take the whole subtree.
  EXPECT_EQ(key.DeleteKey(L"Child"), ERROR_SUCCESS);
  EXPECT_EQ(RegKey(HKEY_CURRENT_USER, L"Software\\SkinshotTest\\Child", KEY_READ).Valid(), false);
  ASSERT_EQ(key.WriteValue(L"Gone", DWORD{1}), ERROR_SUCCESS);
  EXPECT_EQ(key.DeleteValue(L"gone"), ERROR_SUCCESS);
  EXPECT_FALSE(key.ValueExists(L"Gone"));
  // A key opened for reading is opened, not created.
  EXPECT_FALSE(RegKey(HKEY_CURRENT_USER, L"Software\\Absent", KEY_READ).Valid());
  // Without a root key even full access creates nothing.
  EXPECT_FALSE(RegKey(nullptr, kRoot, KEY_ALL_ACCESS).Valid());
}

TEST_F(RegKeyTest, WatchReportsEachChangeOnce) {
  RegKey writer(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
  RegKey watcher(HKEY_CURRENT_USER, kRoot, KEY_READ);
  // Before a watch starts, stopping it is an error and no change is reported.
  EXPECT_EQ(watcher.StopWatching(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(watcher.HasChanged());
  ASSERT_EQ(watcher.StartWatching(), ERROR_SUCCESS);
  EXPECT_FALSE(watcher.HasChanged());
  ASSERT_EQ(writer.WriteValue(L"v", DWORD{1}), ERROR_SUCCESS);
  EXPECT_TRUE(watcher.HasChanged());
  // The watch started again and nothing changed since.
  EXPECT_FALSE(watcher.HasChanged());
  // A new subkey counts as a change. The writer now stands in Below, so the next write shows that
  // the watch also covers values under the root's subkeys.
  ASSERT_EQ(writer.CreateKey(L"Below", KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_TRUE(watcher.HasChanged());
  ASSERT_EQ(writer.WriteValue(L"deep", DWORD{2}), ERROR_SUCCESS);
  EXPECT_TRUE(watcher.HasChanged());
  EXPECT_EQ(watcher.StopWatching(), ERROR_SUCCESS);
  EXPECT_FALSE(watcher.HasChanged());
  // A key opened without the notify right cannot be watched.
  RegKey writer_only(HKEY_CURRENT_USER, kRoot, KEY_SET_VALUE);
  EXPECT_EQ(writer_only.StartWatching(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(writer_only.HasChanged());
}

TEST_F(RegKeyTest, IteratorsWalkFromTheLastEntry) {
  RegKey key(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
  // Each temporary creates its subkey and closes it at once. The names mix cases and come
  // unsorted, to show the order of the walk.
  for (const wchar_t* name : {L"b", L"C", L"a"}) {
    RegKey(HKEY_CURRENT_USER, (std::wstring(kRoot) + L"\\" + name).c_str(), KEY_ALL_ACCESS);
  }
  ASSERT_EQ(key.WriteValue(L"first", L"1"), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteValue(L"second", DWORD{2}), ERROR_SUCCESS);
  const std::wstring big(400, L'z');
  ASSERT_EQ(key.WriteValue(L"third", big.c_str()), ERROR_SUCCESS);

  std::vector<std::wstring> keys;
  RegistryKeyIterator key_iterator(HKEY_CURRENT_USER, kRoot);
  EXPECT_EQ(key_iterator.SubkeyCount(), 3u);
  for (; key_iterator.Valid(); ++key_iterator) keys.push_back(key_iterator.Name());
  // Sorted without regard to case the names are a, b, C, and the walk starts at the end. A
  // case-sensitive order would put C first and give b, a, C.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"C", L"b", L"a"}));

  // Values are walked from the last written to the first: third, second, first. The 400-character
  // text is therefore met at once.
  RegistryValueIterator values(HKEY_CURRENT_USER, kRoot);
  EXPECT_EQ(values.ValueCount(), 3u);
  ASSERT_TRUE(values.Valid());
  // Too large for the iterator's room: the entry reads as empty and the walk goes on.
  EXPECT_STREQ(values.Name(), L"");
  EXPECT_EQ(values.ValueSize(), 0u);
  // Stepping on from the unreadable entry must reach the next one, so one oversized value does not
  // end the walk.
  ++values;
  EXPECT_STREQ(values.Name(), L"second");
  EXPECT_EQ(values.Type(), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(values.ValueSize(), 4u);
  ++values;
  EXPECT_STREQ(values.Name(), L"first");
  EXPECT_STREQ(values.Value(), L"1");
  ++values;
  EXPECT_FALSE(values.Valid());

  // A missing key gives an iterator that is at its end from the start and counts 0, so a loop over
  // it simply does not run.
  RegistryValueIterator missing(HKEY_CURRENT_USER, L"Software\\Absent");
  EXPECT_FALSE(missing.Valid());
  EXPECT_EQ(missing.ValueCount(), 0u);
  RegistryKeyIterator missing_keys(HKEY_CURRENT_USER, L"Software\\Absent", KEY_WOW64_64KEY);
  EXPECT_FALSE(missing_keys.Valid());
}

}  // namespace
}  // namespace win
}  // namespace cr_base
