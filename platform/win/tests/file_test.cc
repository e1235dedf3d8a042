/*
 * Exercises Windows file calls on a POSIX file system: paths with backslashes and the wrong case,
 * creation modes, error codes, seeking, file types and the standard handles. The folder tests
 * build a small tree through std::filesystem and reach it through CreateFileW, so the two views of
 * the disk check each other. The closed-stream tests work as a pair: one starts this same program
 * again with descriptors 0 to 2 closed, and the other runs inside that child and reports through
 * its exit status.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch folder holding "Skin/Bk/Bg.png" with the given content.
class ResourceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty root the paths below would be relative, and the tree would be made in the
    // working directory.
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ / "Skin" / "Bk");
    std::ofstream(root_ / "Skin" / "Bk" / "Bg.png") << "pixels";
  }

  std::wstring Path(const std::wstring& relative) const {
    return root_.wstring() + L"\\" + relative;
  }

  // Any failure to open gives "<missing>", so the tables can compare found and absent files in the
  // same way. The string is sized from the file first and then cut to the bytes really read.
  std::string ReadAll(const std::wstring& relative) {
    HANDLE file = CreateFileW(Path(relative).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string content(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr));
    content.resize(read);
    EXPECT_TRUE(CloseHandle(file));
    return content;
  }

  ScopedTempFolder temp_;
  // Declared after temp_ because members are built in order of declaration and this one is
  // initialised from it.
  const fs::path& root_ = temp_.path();
};

TEST_F(ResourceFolderTest, BackslashesAndCaseFallBackComponentByComponent) {
  struct Case {
    std::wstring path;
    std::string expected;
  } cases[] = {
      {L"Skin\\Bk\\Bg.png", "pixels"},         {L"skin\\bk\\bg.PNG", "pixels"},
      {L"SKIN/bK\\bG.png", "pixels"},          {L"skin\\.\\bk\\..\\Bk\\bg.png", "pixels"},
      {L"skin\\bk\\missing.png", "<missing>"}, {L"other\\bk\\bg.png", "<missing>"},
  };
  // A wrong case may occur in any component, and "." and ".." are resolved along the way:
  // skin\.\bk\..\Bk\bg.png ends at Skin/Bk/Bg.png.
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.path), c.expected);
  EXPECT_TRUE(PathFileExistsW(Path(L"SKIN\\BK").c_str()));
  EXPECT_TRUE(PathFileExistsW(Path(L"skin\\bk\\BG.png").c_str()));
  EXPECT_FALSE(PathFileExistsW(Path(L"skin\\bk\\bg.jpg").c_str()));
}

TEST_F(ResourceFolderTest, ExactNameWinsOverOtherCases) {
  // Puts a second file beside "Bg.png" whose name differs only in case, which needs a file system
  // that tells the two apart.
  std::ofstream(root_ / "Skin" / "Bk" / "BG.png") << "upper";
  EXPECT_EQ(ReadAll(L"Skin\\Bk\\BG.png"), "upper");
  EXPECT_EQ(ReadAll(L"Skin\\Bk\\Bg.png"), "pixels");
  // Neither is exact: the first match in byte order ("BG.png" < "Bg.png").
  EXPECT_EQ(ReadAll(L"skin\\bk\\bg.png"), "upper");
}

TEST_F(ResourceFolderTest, CreatesInsideAFolderNamedWithOtherCase) {
  HANDLE file = CreateFileW(Path(L"SKIN\\bk\\New.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS sets the last error on success too: zero for a new file. It has to be read
  // before another call can change it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "hello", 5, &written, nullptr));
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(CloseHandle(file));
  // Looks with the exact names, so it proves that the existing folders were used and no second
  // "SKIN" was made.
  EXPECT_TRUE(fs::exists(root_ / "Skin" / "Bk" / "New.txt"));
  EXPECT_EQ(ReadAll(L"skin\\bk\\new.txt"), "hello");

  file = CreateFileW(Path(L"Skin\\Bk\\New.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  // OPEN_ALWAYS succeeds here, yet the last error tells that the file was there before; a caller
  // cannot take a non-zero value as failure.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(ResourceFolderTest, ReportsFailuresAsWindowsDoes) {
  struct Case {
    std::wstring path;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {L"nothing.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"Skin", OPEN_EXISTING, ERROR_ACCESS_DENIED},  // A folder.
      {L"Skin\\Bk\\Bg.png", CREATE_NEW, ERROR_FILE_EXISTS},
      {L"Skin\\Bk\\Bg.png", 0, ERROR_INVALID_PARAMETER},
  };
  // The last case passes 0, which is none of the creation modes, and is refused although the file
  // exists.
  for (const Case& c : cases) {
    HANDLE file =
        CreateFileW(Path(c.path).c_str(), GENERIC_READ, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Starts at 7 so that the later 0 shows the failed read cleared the count.
  DWORD read = 7;
  char byte;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &read, nullptr));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
  EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(ResourceFolderTest, SeeksAndReadsToTheEnd) {
  HANDLE file = CreateFileW(Path(L"skin\\bk\\bg.png").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Moving by 0 from the current position is how the position is asked for. From offset 2,
  // "pixels" has the four bytes "xels" left, fewer than the buffer holds.
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 2u);
  char buffer[16];
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "xels");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(read, 0u);  // The end reads as success with no bytes.
  // A target before the start is refused.
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));  // Closed handles stay invalid.
}

// A FIFO opens at once, without a writer (or for writing, fails without a reader), and each kind
// of file tells its type.
TEST_F(ResourceFolderTest, SpecialFilesOpenWithoutWaitingAndTellTheirType) {
  // A plain blocking open of a FIFO for reading waits for a writer, and this test has none, so it
  // would hang rather than fail.
  ASSERT_EQ(mkfifo((root_ / "Skin" / "fifo").c_str(), 0644), 0);
  struct Case {
    std::wstring path;
    DWORD type;
  } cases[] = {
      {Path(L"skin\\bk\\bg.png"), FILE_TYPE_DISK},
      {Path(L"SKIN\\FIFO"), FILE_TYPE_PIPE},
      {L"/dev/null", FILE_TYPE_CHAR},
  };
  for (const Case& c : cases) {
    HANDLE file = CreateFileW(c.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(file), c.type);
    EXPECT_TRUE(CloseHandle(file));
  }
  EXPECT_EQ(CreateFileW(Path(L"skin\\fifo").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileType(nullptr), static_cast<DWORD>(FILE_TYPE_UNKNOWN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Runs as its own process with descriptors 0, 1 and 2 closed (see the next test).
TEST(StdHandleTest, ChildWithoutStandardStreamsHasNoStandardHandles) {
  // In an ordinary run the variable is absent and the test steps aside, since its own standard
  // streams are normally open.
  if (std::getenv("WU_STD_CLOSED_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child";
  // A file opened now would be given descriptor 0 were the closed ones left free; none of them
  // may become a file's, nor its handle a standard one.
  const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  // POSIX gives the lowest free descriptor, so a number above 2 proves that 0, 1 and 2 are all
  // occupied.
  EXPECT_GT(fd, 2);
  close(fd);
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    EXPECT_EQ(GetStdHandle(which), nullptr);
  }
}

TEST(StdHandleTest, StandardHandlesAreNullAndTheirDescriptorsHeldWhenClosedAtStart) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These closes happen in the child between the spawn and the start of the program; this process
  // keeps its own streams.
  for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_addclose(&actions, fd);
  // The link is resolved here because in the child "/proc/self" would mean the child itself. The
  // strings stay in named variables, since argv and envp point into them until the spawn.
  std::string self = fs::read_symlink("/proc/self/exe");
  std::string filter =
      "--gtest_filter=StdHandleTest.ChildWithoutStandardStreamsHasNoStandardHandles";
  char* argv[] = {self.data(), filter.data(), nullptr};
  // The name must match the one the child test looks up. Without it the child would skip, and a
  // skipped run also exits with 0.
  std::string flag = "WU_STD_CLOSED_CHILD=1";
  char* envp[] = {flag.data(), nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has meaning only after a normal exit, so a child ended by a signal fails here
  // first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StdHandleTest, StandardHandlesAreStableAndUnknownOnesInvalid) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), output);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(output, "", 0, &written, nullptr));
  // An unknown number gives INVALID_HANDLE_VALUE, whereas a known stream that is closed gives
  // null; callers have to tell the two apart.
  EXPECT_EQ(GetStdHandle(42), INVALID_HANDLE_VALUE);
}

}  // namespace
