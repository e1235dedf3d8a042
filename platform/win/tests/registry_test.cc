/*
 * Checks a registry that is kept in files, along with the event and environment-string calls. The
 * fixture points an environment variable at a fresh folder, so a registry test starts without keys
 * and leaves nothing to the next. Most checks go through the API, while some copy, corrupt or list
 * the files themselves, or change them from a forked process, to show that the files hold the
 * state. Watches on keys report through event objects, whose own rules are tested separately near
 * the end.
 */
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace {

namespace fs = std::filesystem;

// Each test keeps its registry files in a fresh folder of its own.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    // Set before the test body touches the registry, so that its calls find the fresh folder.
    setenv("SKINSHOT_REGISTRY_DIR", folder_.c_str(), 1);
  }
  void TearDown() override { unsetenv("SKINSHOT_REGISTRY_DIR"); }

  // Opens the key if it exists and creates it otherwise, including missing parents. A failure is
  // recorded but does not stop the test, and the caller then gets null. The caller closes the
  // handle.
  HKEY Create(HKEY parent, const wchar_t* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, access, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  // The size is in bytes and includes the terminator: "abc" is stored as four wide characters.
  static LSTATUS SetText(HKEY key, const wchar_t* name, const wchar_t* text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  }

  // Asks for index 0, 1, 2 and so on until a call fails. Every error ends the walk, so a deleted
  // key gives an empty list just like a key without subkeys.
  static std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[MAX_PATH];
    for (DWORD i = 0;; ++i) {
      // Reset in each round, because the call replaces the buffer size with the length of the name
      // it found.
      DWORD size = MAX_PATH;
      if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, size);
    }
    return names;
  }

  // Works like SubkeyNames, but the values come in the order in which they were first set.
  static std::vector<std::wstring> ValueNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[MAX_PATH];
    for (DWORD i = 0;; ++i) {
      DWORD size = MAX_PATH;
      if (RegEnumValueW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, size);
    }
    return names;
  }

  // The file that holds all keys below HKEY_CURRENT_USER, named after that root.
  fs::path RootFile() const { return fs::path(folder_) / "HKEY_CURRENT_USER"; }

  ScopedTempFolder temp_;
  // Must stay below temp_: members are initialised in the order of declaration, and this one reads
  // the path from temp_.
  const std::string folder_ = temp_.path().string();
};

TEST_F(RegistryTest, TypedValuesSurviveInTheRootFile) {
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const wchar_t text[] = L"Grüße";
  // Two texts, "a" and "bc", each with a terminator; the literal's own one closes the list.
  const wchar_t multi[] = L"a\0bc\0";
  const wchar_t path[] = L"%HOME%\\x";
  // Every byte differs, so a wrong byte order would show.
  const uint32_t number = 0x12345678;
  const uint64_t wide_number = 0x0102030405060708ull;
  // Copies the raw bytes, terminators included, so the comparison after reading covers the exact
  // size as well.
  auto bytes_of = [](const void* data, size_t size) {
    return std::vector<BYTE>(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  };
  const Case cases[] = {
      {L"Text", REG_SZ, bytes_of(text, sizeof(text))},
      {L"Path", REG_EXPAND_SZ, bytes_of(path, sizeof(path))},
      {L"List", REG_MULTI_SZ, bytes_of(multi, sizeof(multi))},
      {L"Number", REG_DWORD, bytes_of(&number, sizeof(number))},
      {L"Wide", REG_QWORD, bytes_of(&wide_number, sizeof(wide_number))},
      {L"Blob", REG_BINARY, {0, 1, 2, 255}},
      {L"Empty", REG_BINARY, {}},
  };
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Skinshot\\Values");
  for (const Case& c : cases) {
    ASSERT_EQ(
        RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
        ERROR_SUCCESS);
  }
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Another folder holding a copy of the file: the store reads it from scratch.
  std::string copy = folder_ + "/copy";
  fs::create_directory(copy);
  // The API is given a file it has not seen under this path, so the values below must come from
  // the file's content.
  fs::copy_file(RootFile(), fs::path(copy) / "HKEY_CURRENT_USER");
  setenv("SKINSHOT_REGISTRY_DIR", copy.c_str(), 1);
  // The path is spelled in other case than at creation, as key names are matched without case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\skinshot\\values", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    DWORD type = 0, size = 0;
    // Without a buffer the call reports just the type and the size, which the second call then
    // uses to fetch the data.
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    std::vector<BYTE> data(size);
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, data.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(data, c.data);
  }
  // Value names in the order first set.
  EXPECT_EQ(ValueNames(key), (std::vector<std::wstring>{L"Text", L"Path", L"List", L"Number",
                                                        L"Wide", L"Blob", L"Empty"}));
  RegCloseKey(key);
  // Written beside and renamed: nothing but the root's file and its lock remain.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "HKEY_CURRENT_USER" || name == ".HKEY_CURRENT_USER.lock" || name == "copy")
        << name;
  }
}

TEST_F(RegistryTest, QueryFollowsTheBufferRules) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Rules");
  ASSERT_EQ(SetText(key, L"Name", L"abc"), ERROR_SUCCESS);
  wchar_t small[2];
  DWORD size = sizeof(small);
  EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  // "abc" and its terminator need four characters, while the buffer holds two. The call reports
  // the full size, so a caller can allocate and try again.
  EXPECT_EQ(size, 4 * sizeof(wchar_t));
  EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key, L"NAME", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // Setting a value again keeps its place and takes the new type.
  ASSERT_EQ(SetText(key, L"Other", L"x"), ERROR_SUCCESS);
  DWORD number = 7;
  // Names are matched without case, so this replaces "Name" and does not add a second value. The
  // list below still shows the first spelling and position.
  ASSERT_EQ(RegSetValueExW(key, L"name", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), (std::vector<std::wstring>{L"Name", L"Other"}));
  EXPECT_EQ(RegDeleteValueW(key, L"OTHER"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, L"Other"), ERROR_FILE_NOT_FOUND);
  // The start values differ from the expected results, so each has to be written by the call.
  DWORD subkeys = 9, values = 9, longest_name = 0, longest_data = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                             &longest_name, &longest_data, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 1u);
  // "Name" is the one value left after the deletion: four characters without a terminator, and
  // four bytes of data for the DWORD.
  EXPECT_EQ(longest_name, 4u);
  EXPECT_EQ(longest_data, 4u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SubkeysEnumerateInNameOrderWithoutCase) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Order");
  // "ALPHA" opens the existing "Alpha", and "Delta\Inner" creates Delta on the way. Five calls
  // therefore leave four direct subkeys.
  for (const wchar_t* name : {L"beta", L"Alpha", L"gamma", L"ALPHA", L"Delta\\Inner"}) {
    RegCloseKey(Create(key, name));
  }
  EXPECT_EQ(SubkeyNames(key), (std::vector<std::wstring>{L"Alpha", L"beta", L"Delta", L"gamma"}));
  DWORD disposition = 0;
  HKEY again = nullptr;
  ASSERT_EQ(RegCreateKeyExW(key, L"BETA", 0, nullptr, 0, KEY_READ, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(again);
  // Too short for "Alpha", which needs six characters with its terminator.
  wchar_t name[3];
  DWORD size = 3;
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  // Set again because the failed call may have changed it. The four subkeys have the indexes 0 to
  // 3, so 4 is past the end.
  size = 3;
  EXPECT_EQ(RegEnumKeyExW(key, 4, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, RightsNamesAndDeletion) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf");
  RegCloseKey(key);
  HKEY reader = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Tree", 0, KEY_READ, &reader), ERROR_SUCCESS);
  // A handle opened with KEY_READ can neither set a value nor create a subkey, whoever owns the
  // key.
  EXPECT_EQ(SetText(reader, L"x", L"y"), ERROR_ACCESS_DENIED);
  HKEY created = nullptr;
  EXPECT_EQ(RegCreateKeyExW(reader, L"New", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr),
            ERROR_ACCESS_DENIED);
  // Opening an existing key needs no right on its parent.
  EXPECT_EQ(RegCreateKeyExW(reader, L"Branch", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(created);

  struct Case {
    const wchar_t* path;
    LSTATUS expected;
  };
  // One backslash at the end of a path is ignored, while one at the start or two in a row make the
  // path invalid.
  const Case opens[] = {
      {L"Tree\\Branch\\Leaf", ERROR_SUCCESS},       {L"tree\\BRANCH\\", ERROR_SUCCESS},
      {L"Tree\\Nothing", ERROR_FILE_NOT_FOUND},     {L"\\Tree", ERROR_INVALID_PARAMETER},
      {L"Tree\\\\Branch", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : opens) {
    SCOPED_TRACE(testing::Message() << c.path);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &opened), c.expected);
    if (opened) RegCloseKey(opened);
  }
  // One character more than the 255 that a key name may have.
  const std::wstring too_long(256, L'k');
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, too_long.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &created, nullptr),
            ERROR_INVALID_PARAMETER);

  // Held open across the deletion below to see what a handle to a vanished key reports.
  HKEY leaf = Create(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf");
  // RegDeleteKeyW refuses a key that still has subkeys, and Branch has Leaf. SHDeleteKeyW removes
  // the whole tree.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Tree\\Branch"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, L"TREE"), ERROR_SUCCESS);
  EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, L"Tree"), ERROR_FILE_NOT_FOUND);
  // Handles to a deleted key stay open and report it.
  EXPECT_EQ(SetText(leaf, L"x", L"y"), ERROR_KEY_DELETED);
  // The reader's own key, Tree, is gone too, so the first enumeration call fails and the list is
  // empty.
  EXPECT_EQ(SubkeyNames(reader).size(), 0u);
  RegCloseKey(leaf);
  RegCloseKey(reader);
  EXPECT_EQ(RegCloseKey(reader), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ACorruptFileIsRefusedAndKept) {
  {
    // The inner block closes the stream, so the text is in the file before the registry reads it.
    std::ofstream out(RootFile(), std::ios::binary);
    out << "not a registry";
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Any", 0, KEY_READ, &key), ERROR_BADDB);
  // Creating a key must fail as well: starting an empty store here would overwrite the file, whose
  // content is compared below.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Any", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_BADDB);
  std::ifstream in(RootFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a registry");
  // Other roots have files of their own.
  key = Create(HKEY_LOCAL_MACHINE, L"Fine");
  RegCloseKey(key);
}

TEST_F(RegistryTest, ChangesOfOtherProcessesAreSeen) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Shared");
  ASSERT_EQ(SetText(key, L"Parent", L"1"), ERROR_SUCCESS);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens a handle of its own and changes the key through the file, while the parent's
    // handle stays open.
    HKEY own = nullptr;
    bool ok =
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Shared", 0, KEY_ALL_ACCESS, &own) == ERROR_SUCCESS &&
        SetText(own, L"Child", L"2") == ERROR_SUCCESS;
    // Leaves at once, without running the test program's exit handlers or the remaining tests in
    // the child.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The handle was opened before the fork and still shows the child's value, so reads have to
  // notice that the file changed.
  EXPECT_EQ(ValueNames(key), (std::vector<std::wstring>{L"Parent", L"Child"}));
  // Both changes are in the file: the next write starts from the child's.
  ASSERT_EQ(SetText(key, L"Last", L"3"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), (std::vector<std::wstring>{L"Parent", L"Child", L"Last"}));
  RegCloseKey(key);
}

TEST_F(RegistryTest, WatchesSignalOnceForTheirKind) {
  HKEY top = Create(HKEY_CURRENT_USER, L"Watched");
  HKEY inner = Create(top, L"Inner");
  struct Case {
    const char* what;
    BOOL subtree;
    DWORD filter;
    bool change_inner;
    bool fires;
  };
  // A watch fires if the change is of the kind in its filter and lies within its reach. A value
  // set in the inner key reaches a watch on the top key just when the whole subtree is watched,
  // and a filter for names ignores changes of values.
  const Case cases[] = {
      {"value of the key", FALSE, REG_NOTIFY_CHANGE_LAST_SET, false, true},
      {"value below, whole subtree", TRUE, REG_NOTIFY_CHANGE_LAST_SET, true, true},
      {"value below, key only", FALSE, REG_NOTIFY_CHANGE_LAST_SET, true, false},
      {"value, names only", TRUE, REG_NOTIFY_CHANGE_NAME, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An event of its own: a watch that did not fire stays registered.
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // The last TRUE asks for a watch that returns at once and signals the event later.
    ASSERT_EQ(RegNotifyChangeKeyValue(top, c.subtree, c.filter, event, TRUE), ERROR_SUCCESS);
    // Registering resets the event.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_EQ(SetText(c.change_inner ? inner : top, L"v", L"x"), ERROR_SUCCESS);
    // The wait has a timeout of zero, so the event must already be signalled when the change
    // returns.
    EXPECT_EQ(WaitForSingleObject(event, 0) == WAIT_OBJECT_0, c.fires);
    if (c.fires) {
      // Once: the next change finds no watch, and a reset event stays reset.
      ResetEvent(event);
      SetText(top, L"v", L"y");
      EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    CloseHandle(event);
  }
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // A new subkey changes names; closing the key ends its watch with a signal.
  ASSERT_EQ(RegNotifyChangeKeyValue(top, FALSE, REG_NOTIFY_CHANGE_NAME, event, TRUE),
            ERROR_SUCCESS);
  RegCloseKey(Create(top, L"Second"));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The event is still signalled from the watch before, but registering resets it, so the next
  // signal can be told apart.
  ASSERT_EQ(RegNotifyChangeKeyValue(inner, FALSE, REG_NOTIFY_CHANGE_LAST_SET, event, TRUE),
            ERROR_SUCCESS);
  RegCloseKey(inner);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // Without the asynchronous flag the call would have to block until a change came; that form is
  // refused.
  EXPECT_EQ(RegNotifyChangeKeyValue(top, TRUE, REG_NOTIFY_CHANGE_NAME, event, FALSE),
            ERROR_NOT_SUPPORTED);
  CloseHandle(event);
  RegCloseKey(top);
}

TEST(EventTest, ManualAndAutoResetStates) {
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The second argument selects manual reset and the third the first state, so this event resets
  // itself and starts signalled.
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(SetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  // A wait does not reset a manual event, so even an unlimited wait returns at once.
  EXPECT_EQ(WaitForSingleObject(manual, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // An auto-reset event lets one wait through.
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(manual);
  CloseHandle(automatic);
  // After the close the handle is no longer valid, and waiting on it fails at once instead of
  // timing out.
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(manual));
}

TEST(EnvironmentStringsTest, ExpandsKnownNames) {
  setenv("SKINSHOT_EXPAND_TEST", "/opt/x", 1);
  struct Case {
    const wchar_t* source;
    const wchar_t* expected;
  };
  // Names are matched without case, and an unknown name stays with its percent signs. In "%%NAME%"
  // the first two signs enclose nothing, so the first is kept as text and the second opens the
  // name.
  const Case cases[] = {
      {L"%SKINSHOT_EXPAND_TEST%\\bin", L"/opt/x\\bin"},
      {L"%skinshot_expand_test%", L"/opt/x"},
      {L"%SKINSHOT_NOT_SET_ANYWHERE%", L"%SKINSHOT_NOT_SET_ANYWHERE%"},
      {L"50% off", L"50% off"},
      {L"%%SKINSHOT_EXPAND_TEST%", L"%/opt/x"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    wchar_t buffer[64];
    DWORD needed = ExpandEnvironmentStringsW(c.source, buffer, 64);
    EXPECT_EQ(std::wstring(buffer), c.expected);
    // The result counts the terminator, so the empty text needs one character.
    EXPECT_EQ(needed, wcslen(c.expected) + 1);
  }
  wchar_t tiny[3];
  // "/opt/x" has six characters and a terminator. The call reports these 7 although the buffer
  // holds three.
  EXPECT_EQ(ExpandEnvironmentStringsW(L"%SKINSHOT_EXPAND_TEST%", tiny, 3), 7u);
  unsetenv("SKINSHOT_EXPAND_TEST");
}

}  // namespace
