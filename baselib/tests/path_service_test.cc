// Tests of PathService and the built-in providers.
#include "base/path_service.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "base/files/file_util.h"
#include "file_test_util.h"
#include "platform/memory/tests/scoped_environment_variable_test_util.h"

namespace cr_base {
namespace {

// A provider is registered as a plain function pointer, so its count lives in a global that the
// fixture clears before each test.
int g_provider_calls = 0;

// Answers key 50 and DIR_TEMP and declines the rest. Claiming DIR_TEMP lets a test tell a cached
// answer from a newly asked one.
bool CountingProvider(int key, FilePath* result) {
  ++g_provider_calls;
  if (key != 50 && key != DIR_TEMP) return false;
  *result = FilePath(L"/from/provider");
  return true;
}

// Finds the expected folder without PathService. readlink adds no terminator and returns -1 on
// failure, so the string is built from the length, and a failure gives an empty one.
FilePath ExecutableFolder() {
  char buffer[PATH_MAX + 1] = {};
  const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  return FilePath::FromUTF8Unsafe(std::string(buffer, length > 0 ? length : 0)).DirName();
}

// The providers, overrides and cache are the process's: each test starts from the built-in
// providers and leaves them so.
class PathServiceTest : public testing::Test {
 protected:
  // Resetting before and after keeps one test's overrides, providers and cached paths out of the
  // next.
  PathServiceTest() {
    PathService::ResetForTesting();
    g_provider_calls = 0;
  }
  ~PathServiceTest() override { PathService::ResetForTesting(); }
};

TEST_F(PathServiceTest, ExecutableFolders) {
  FilePath exe_dir;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  EXPECT_EQ(ExecutableFolder(), exe_dir);
  FilePath again;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &again));
  EXPECT_EQ(exe_dir, again);

  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  // This is the name of the test program itself, so renaming the build target means changing it
  // here.
  EXPECT_EQ(L"cr_base_path_service_test", exe.BaseName().value());
  FilePath module_dir;
  ASSERT_TRUE(PathService::Get(DIR_MODULE, &module_dir));
  EXPECT_EQ(exe_dir, module_dir);
  FilePath grandparent;
  ASSERT_TRUE(PathService::Get(DIR_EXE_GRANDPARENT, &grandparent));
  EXPECT_EQ(exe_dir.DirName().DirName(), grandparent);
}

TEST_F(PathServiceTest, UnknownAndInvalidKeys) {
  FilePath path;
  // Key 50 has no provider here; a later test registers one for it.
  EXPECT_FALSE(PathService::Get(50, &path));
  EXPECT_FALSE(PathService::Get(101, &path));
  EXPECT_FALSE(PathService::Get(0, &path));
  EXPECT_FALSE(PathService::Get(DIR_EXE, nullptr));
  // The failed calls left the output untouched.
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(PathService::Override(DIR_CURRENT, FilePath(L"/x")));
}

TEST_F(PathServiceTest, CurrentFolderIsNeverCached) {
  const ScopedTempFolder temp;
  FilePath original;
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &original));
  ASSERT_TRUE(SetCurrentDirectory(PathOf(temp)));
  FilePath now;
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &now));
  // A cached answer would still give the original folder here.
  EXPECT_EQ(PathOf(temp), now);
  // The working folder belongs to the process, so it is put back before the temporary folder goes
  // away.
  ASSERT_TRUE(SetCurrentDirectory(original));
}

TEST_F(PathServiceTest, OverrideWithARelativeFolderCreatesItAndStoresTheAbsoluteForm) {
  const ScopedTempFolder temp;
  FilePath original;
  ASSERT_TRUE(GetCurrentDirectory(&original));
  ASSERT_TRUE(SetCurrentDirectory(PathOf(temp)));
  ASSERT_TRUE(PathService::Override(DIR_EXE, FilePath(L"made/here")));
  // Moving back before the look-up proves that the relative path was resolved when Override ran,
  // not when Get does.
  ASSERT_TRUE(SetCurrentDirectory(original));

  const FilePath expected = PathOf(temp).AppendASCII("made").AppendASCII("here");
  EXPECT_TRUE(DirectoryExists(expected));
  FilePath exe_dir;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  EXPECT_EQ(expected, exe_dir);
  FilePath grandparent;
  ASSERT_TRUE(PathService::Get(DIR_EXE_GRANDPARENT, &grandparent));
  // The grandparent follows the override: two levels above made/here is the temporary folder.
  EXPECT_EQ(PathOf(temp), grandparent);
}

TEST_F(PathServiceTest, TemporaryFolderAndLaterProvidersComeFirst) {
  // Set before DIR_TEMP is first asked for, because that first answer is kept.
  const ScopedEnvironmentVariable temp("TMPDIR", std::string("/var/tmp"));
  FilePath temp_dir;
  ASSERT_TRUE(PathService::Get(DIR_TEMP, &temp_dir));
  EXPECT_EQ(FilePath(L"/var/tmp"), temp_dir);

  PathService::RegisterProvider(&CountingProvider, 50, 51);
  FilePath path;
  ASSERT_TRUE(PathService::Get(50, &path));
  EXPECT_EQ(FilePath(L"/from/provider"), path);
  EXPECT_EQ(1, g_provider_calls);
  ASSERT_TRUE(PathService::Get(50, &path));
  EXPECT_EQ(1, g_provider_calls);  // Cached.
  ASSERT_TRUE(PathService::Get(DIR_TEMP, &path));
  EXPECT_EQ(FilePath(L"/var/tmp"), path);  // Cached before the provider came.
  ASSERT_TRUE(PathService::Get(FILE_EXE, &path));
  // FILE_EXE still resolves, so a provider that declines passes the key on to the built-in ones.
  EXPECT_EQ(2, g_provider_calls);  // Asked first, declined.
}

}  // namespace
}  // namespace cr_base
