// Tests of the file utilities, each in a fresh temporary folder.
#include "base/files/file_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/files/native_path.h"
#include "file_test_util.h"

namespace cr_base {
namespace {

// Runs the file utilities on real files and checks both what each call returns and what it leaves
// on disk. Each test has its own fixture object, so Dir() is its own folder and Path() names
// entries in it. Set-up and read-back go through WriteTestFile and ReadTestFile, which use plain
// streams, so a fault in the code under test cannot cancel itself out. ASSERT guards steps that
// later lines build on, EXPECT the independent checks. Two tests also change state of the whole
// process, the TMPDIR variable and the current directory, which the fixture does not reset.
class FileUtilTest : public TempDirTest {};

// The string starts non-empty so that appending, clearing and leaving alone can be told apart. A
// missing file and an empty one both leave "kept"; only the return value separates them.
TEST_F(FileUtilTest, ReadFileToStringAppendsOrFails) {
  std::string contents = "kept";
  EXPECT_FALSE(ReadFileToString(Path("missing"), &contents));
  EXPECT_EQ("kept", contents);

  WriteTestFile(Path("empty"), "");
  EXPECT_TRUE(ReadFileToString(Path("empty"), &contents));
  EXPECT_EQ("kept", contents);

  // 200000 bytes do not fit a usual stream buffer, so a reader that stopped after one partial read
  // would return a shorter string and fail the comparison.
  const std::string big(200000, 'x');
  WriteTestFile(Path("big"), big);
  std::string read;
  EXPECT_TRUE(ReadFileToString(Path("big"), &read));
  EXPECT_EQ(big, read);
  // A null string is accepted; the result then tells only whether the read succeeded.
  EXPECT_TRUE(ReadFileToString(Path("big"), nullptr));

  // A folder opens but cannot be read: a failed read is a failure.
  EXPECT_FALSE(ReadFileToString(Dir(), &read));
}

TEST_F(FileUtilTest, WriteFileReplacesWholeAndLeavesNoTemporaryFile) {
  const FilePath file = Path("out.txt");
  // The old text is longer than the new one: writing over it without cutting it off would leave
  // "new" followed by "uch longer old text".
  WriteTestFile(file, "a much longer old text");
  // A new file usually gets another mode, such as 0644 under a umask of 022, so finding 0640 after
  // the write shows that the old file's mode was carried over.
  chmod(file.AsUTF8Unsafe().c_str(), 0640);
  EXPECT_EQ(3, WriteFile(file, "new", 3));
  EXPECT_EQ("new", ReadTestFile(file));
  struct stat st;
  ASSERT_EQ(0, stat(file.AsUTF8Unsafe().c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  // The listing covers files directly in the folder. The target must be the first entry and an
  // empty path the second, which is how the enumerator reports its end.
  FileEnumerator entries(Dir(), false, FileEnumerator::FILES);
  EXPECT_EQ(file, entries.Next());
  EXPECT_TRUE(entries.Next().empty());  // No temporary file is left behind.

  // A folder that does not exist: failure, and nothing is created.
  EXPECT_EQ(-1, WriteFile(Path("no/such/file"), "x", 1));
  // A negative size gives the same -1 as a path that cannot be written.
  EXPECT_EQ(-1, WriteFile(file, "x", -1));
}

// The link's target "real" is relative, so it is resolved from the folder holding the link, not
// from the current directory. Renaming a temporary file over the link itself would turn the link
// into a plain file and leave "old" in "real"; the last two checks cover both halves.
TEST_F(FileUtilTest, WriteFileThroughALinkReplacesTheLinkedFile) {
  WriteTestFile(Path("real"), "old");
  ASSERT_EQ(0, symlink("real", Path("link").AsUTF8Unsafe().c_str()));
  EXPECT_EQ(3, WriteFile(Path("link"), "new", 3));
  EXPECT_TRUE(IsLink(Path("link")));
  EXPECT_EQ("new", ReadTestFile(Path("real")));
}

TEST_F(FileUtilTest, ReadFileNeedsExactlyTheRequestedSize) {
  WriteTestFile(Path("f"), "hello");
  char buffer[8] = {};
  EXPECT_EQ(5, ReadFile(Path("f"), buffer, 5));
  EXPECT_EQ("hello", std::string(buffer, 5));
  // The file has 5 bytes, so a request for 5 succeeds, but one for 8 gives -1 rather than a short
  // count of 5.
  EXPECT_EQ(-1, ReadFile(Path("f"), buffer, 8));
  EXPECT_EQ(-1, ReadFile(Path("missing"), buffer, 1));
}

TEST_F(FileUtilTest, AppendToFileNeedsAnExistingFile) {
  EXPECT_EQ(-1, AppendToFile(Path("f"), "x", 1));
  WriteTestFile(Path("f"), "ab");
  // The result is the number of bytes appended, 2, not the new length of the file, 4.
  EXPECT_EQ(2, AppendToFile(Path("f"), "cd", 2));
  EXPECT_EQ("abcd", ReadTestFile(Path("f")));
}

TEST_F(FileUtilTest, DeleteCases) {
  // Nothing to delete counts as success in both modes, so a caller need not test for existence
  // first.
  EXPECT_TRUE(Delete(Path("missing"), false));
  EXPECT_TRUE(Delete(Path("missing"), true));

  ASSERT_TRUE(CreateDirectory(Path("tree/sub/deeper")));
  WriteTestFile(Path("tree/sub/f"), "x");
  WriteTestFile(Path("tree/g"), "y");
  // Without the recursive flag a folder goes only when it is empty: "tree" still holds "sub" and
  // "g" and must stay, while "tree/sub/deeper" below has no entries and is removed.
  EXPECT_FALSE(Delete(Path("tree"), false));
  EXPECT_TRUE(DirectoryExists(Path("tree")));
  EXPECT_TRUE(Delete(Path("tree/g"), false));
  EXPECT_FALSE(PathExists(Path("tree/g")));
  EXPECT_TRUE(Delete(Path("tree/sub/deeper"), false));
  EXPECT_TRUE(Delete(Path("tree"), true));
  EXPECT_FALSE(PathExists(Path("tree")));

  // A name of 260 characters is over the 255-byte limit of common Unix file systems, so nothing
  // can exist there. Even so the result is failure, unlike that for an ordinary missing path
  // above.
  EXPECT_FALSE(Delete(Dir().Append(std::wstring(260, L'a')), true));
}

TEST_F(FileUtilTest, RecursiveDeleteRemovesLinksWithoutFollowingThem) {
  ASSERT_TRUE(CreateDirectory(Path("outside")));
  WriteTestFile(Path("outside/keep"), "k");
  ASSERT_TRUE(CreateDirectory(Path("tree")));
  // The target is a full path because a relative one would be resolved from "tree", where the link
  // sits. A delete that followed the link would take "outside/keep" with it; its surviving text
  // shows that only the link was removed.
  ASSERT_EQ(
      0, symlink(Path("outside").AsUTF8Unsafe().c_str(), Path("tree/link").AsUTF8Unsafe().c_str()));
  EXPECT_TRUE(IsLink(Path("tree/link")));
  EXPECT_TRUE(Delete(Path("tree"), true));
  EXPECT_FALSE(PathExists(Path("tree")));
  EXPECT_EQ("k", ReadTestFile(Path("outside/keep")));
}

TEST_F(FileUtilTest, CreateDirectoryMakesParentsAndFailsOverAFile) {
  EXPECT_TRUE(CreateDirectory(Path("a/b/c")));
  EXPECT_TRUE(DirectoryExists(Path("a/b/c")));
  // Asking for a folder that is already there succeeds, so the call can be repeated.
  EXPECT_TRUE(CreateDirectory(Path("a/b/c")));
  WriteTestFile(Path("a/file"), "x");
  // A file blocks the path both as the last component and in the middle, where "c" would have to
  // be made below it.
  EXPECT_FALSE(CreateDirectory(Path("a/file")));
  EXPECT_FALSE(CreateDirectory(Path("a/file/c")));
}

TEST_F(FileUtilTest, BackslashesSeparateComponents) {
  ASSERT_TRUE(CreateDirectory(Path("skin")));
  WriteTestFile(Path("skin/bg.png"), "png");
  std::string contents;
  // On POSIX systems a backslash is an ordinary character of a file name. Passed on unchanged,
  // this path would mean one oddly named entry beside the test folder, so the read succeeds only
  // if backslashes are turned into separators first.
  EXPECT_TRUE(ReadFileToString(FilePath(Dir().value() + L"\\skin\\bg.png"), &contents));
  EXPECT_EQ("png", contents);
}

TEST_F(FileUtilTest, CopyFileAndMove) {
  WriteTestFile(Path("src"), "data");
  WriteTestFile(Path("dst"), "old, longer contents");
  EXPECT_TRUE(CopyFile(Path("src"), Path("dst")));
  EXPECT_EQ("data", ReadTestFile(Path("dst")));
  EXPECT_FALSE(CopyFile(Path("missing"), Path("dst2")));
  // A copy that opened its target before finding the source missing would leave an empty "dst2"
  // behind.
  EXPECT_FALSE(PathExists(Path("dst2")));

  EXPECT_TRUE(Move(Path("src"), Path("moved")));
  EXPECT_FALSE(PathExists(Path("src")));
  EXPECT_EQ("data", ReadTestFile(Path("moved")));
  EXPECT_FALSE(Move(Path("missing"), Path("x")));
}

TEST_F(FileUtilTest, CopyDirectoryRecursiveAndFlat) {
  ASSERT_TRUE(CreateDirectory(Path("from/sub")));
  WriteTestFile(Path("from/a"), "A");
  WriteTestFile(Path("from/sub/b"), "B");
  // The recursive copy must keep this entry a link instead of turning it into a second file that
  // holds "A".
  ASSERT_EQ(0, symlink("a", Path("from/link").AsUTF8Unsafe().c_str()));

  // The target does not exist yet, so it becomes the copy itself: from/sub/b arrives as
  // copy/sub/b.
  EXPECT_TRUE(CopyDirectory(Path("from"), Path("copy"), true));
  EXPECT_EQ("A", ReadTestFile(Path("copy/a")));
  EXPECT_EQ("B", ReadTestFile(Path("copy/sub/b")));
  EXPECT_TRUE(IsLink(Path("copy/link")));

  // Into an existing folder, the tree keeps its name.
  EXPECT_TRUE(CopyDirectory(Path("from"), Path("copy"), true));
  EXPECT_EQ("B", ReadTestFile(Path("copy/from/sub/b")));

  // Without recursion the files directly in the folder are copied and "flat" is still created, but
  // subfolders are left out.
  EXPECT_TRUE(CopyDirectory(Path("from"), Path("flat"), false));
  EXPECT_EQ("A", ReadTestFile(Path("flat/a")));
  EXPECT_FALSE(PathExists(Path("flat/sub")));

  // A target inside the source is refused; a recursive copy could otherwise go on finding the
  // entries it has just made.
  EXPECT_FALSE(CopyDirectory(Path("from"), Path("from/sub/inside"), true));
  EXPECT_FALSE(CopyDirectory(Path("missing"), Path("x"), true));
}

TEST_F(FileUtilTest, GetUniquePathNumberSkipsTakenNames) {
  const FilePath file = Path("f.txt");
  // 0 means that the name is free as it stands. A positive result n is the first number for which
  // "f (n).txt" is free.
  EXPECT_EQ(0, GetUniquePathNumber(file, L""));
  WriteTestFile(file, "");
  WriteTestFile(Path("f (1).txt"), "");
  EXPECT_EQ(2, GetUniquePathNumber(file, L""));
  // With a suffix, a number is also taken when the numbered name plus the suffix exists. "f
  // (2).txt" itself is free, but "f (2).txt.part" is there, so the answer moves from 2 to 3.
  WriteTestFile(Path("f (2).txt.part"), "");
  EXPECT_EQ(3, GetUniquePathNumber(file, L".part"));
}

TEST_F(FileUtilTest, ContentsEqualAndTextContentsEqual) {
  // Both files have 5001 bytes and differ only in the last, so neither the sizes nor a first block
  // of 4096 bytes can tell them apart.
  WriteTestFile(Path("a"), std::string(5000, 'q') + "1");
  WriteTestFile(Path("b"), std::string(5000, 'q') + "2");
  WriteTestFile(Path("crlf"), "one\r\ntwo\r\n");
  WriteTestFile(Path("lf"), "one\ntwo\n");
  WriteTestFile(Path("other"), "one\nthree\n");
  EXPECT_TRUE(ContentsEqual(Path("a"), Path("a")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Path("b")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Path("missing")));
  EXPECT_FALSE(ContentsEqual(Path("a"), Dir()));
  // Line ends do not count in the text comparison, so "one\r\n" matches "one\n"; a difference
  // within a line still does.
  EXPECT_TRUE(TextContentsEqual(Path("crlf"), Path("lf")));
  EXPECT_FALSE(TextContentsEqual(Path("lf"), Path("other")));
  EXPECT_FALSE(TextContentsEqual(Path("lf"), Dir()));
}

TEST_F(FileUtilTest, TemporaryFilesAndFolders) {
  FilePath file;
  ASSERT_TRUE(CreateTemporaryFileInDir(Dir(), &file));
  EXPECT_TRUE(PathExists(file));
  EXPECT_TRUE(Dir().IsParent(file));

  FilePath opened;
  FILE* stream = CreateAndOpenTemporaryFileInDir(Dir(), &opened);
  ASSERT_NE(nullptr, stream);
  fputs("abcdef", stream);
  // Seeking writes out the six buffered bytes and sets the position to 3. TruncateFile cuts at the
  // stream's current position, so "abc" is what remains.
  fseek(stream, 3, SEEK_SET);
  EXPECT_TRUE(TruncateFile(stream));
  EXPECT_TRUE(CloseFile(stream));
  EXPECT_EQ("abc", ReadTestFile(opened));
  // Closing a null stream counts as success, truncating one as failure.
  EXPECT_TRUE(CloseFile(nullptr));
  EXPECT_FALSE(TruncateFile(nullptr));

  FilePath dir;
  ASSERT_TRUE(CreateTemporaryDirInDir(Dir(), L"pre", &dir));
  EXPECT_TRUE(DirectoryExists(dir));
  // Position 0 means that the name begins with the prefix; the rest of it is chosen by the call.
  EXPECT_EQ(0u, dir.BaseName().value().find(L"pre"));
  EXPECT_FALSE(CreateTemporaryFileInDir(Path("missing"), &file));
}

TEST_F(FileUtilTest, TempDirFollowsTmpdir) {
  // The value ends in a slash, which GetTempDir has to drop for the comparison with Dir() to hold.
  setenv("TMPDIR", (Dir().AsUTF8Unsafe() + "/").c_str(), 1);
  FilePath dir;
  ASSERT_TRUE(GetTempDir(&dir));
  EXPECT_EQ(Dir(), dir);
  FilePath file;
  ASSERT_TRUE(CreateTemporaryFile(&file));
  EXPECT_EQ(Dir(), file.DirName());
  // The variable belongs to the process: left set, it would point later tests at this test's
  // folder. Unsetting it also prepares the last check, the fallback to /tmp.
  unsetenv("TMPDIR");
  ASSERT_TRUE(GetTempDir(&dir));
  EXPECT_EQ(FilePath(L"/tmp"), dir);
}

TEST_F(FileUtilTest, QueriesOnPaths) {
  WriteTestFile(Path("f"), "12345");
  int64_t size = 0;
  EXPECT_TRUE(GetFileSize(Path("f"), &size));
  EXPECT_EQ(5, size);
  PlatformFileInfo info;
  EXPECT_TRUE(GetFileInfo(Dir(), &info));
  EXPECT_TRUE(info.is_directory);
  EXPECT_FALSE(GetFileInfo(Path("missing"), &info));
  EXPECT_TRUE(PathIsWritable(Path("f")));
  EXPECT_FALSE(IsDirectoryEmpty(Dir()));
  ASSERT_TRUE(CreateDirectory(Path("empty")));
  EXPECT_TRUE(IsDirectoryEmpty(Path("empty")));
  // Only the last component decides. "a/." and "a/.." qualify, while "..b" is an ordinary name
  // that happens to begin with two dots.
  EXPECT_TRUE(IsDot(FilePath(L"a/.")));
  EXPECT_TRUE(IsDotDot(FilePath(L"a/..")));
  EXPECT_FALSE(IsDotDot(FilePath(L"a/..b")));

  FilePath folder = Path("empty");
  // A folder's path gets its separator; for the plain file below the call returns false.
  EXPECT_TRUE(EnsureEndsWithSeparator(&folder));
  EXPECT_TRUE(EndsWithSeparator(folder));
  FilePath file = Path("f");
  EXPECT_FALSE(EnsureEndsWithSeparator(&file));
}

TEST_F(FileUtilTest, AbsolutePathAndContainsPath) {
  // The current directory is shared by the whole process, so it is saved here and put back once
  // the relative path has been resolved.
  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  ASSERT_TRUE(SetCurrentDirectory(Dir()));
  // None of these components exists on disk, so they have to be folded as text: "." disappears and
  // "b/.." cancels out, leaving a/c below the current directory.
  FilePath path(L"a/./b/../c");
  EXPECT_TRUE(AbsolutePath(&path));
  EXPECT_EQ(Dir().AppendASCII("a").AppendASCII("c"), path);
  FilePath now;
  EXPECT_TRUE(GetCurrentDirectory(&now));
  EXPECT_EQ(Dir(), now);
  ASSERT_TRUE(SetCurrentDirectory(cwd));

  // Containment ends at a component boundary: /a/b is a textual prefix of /a/bc but does not
  // contain it. The root already ends in a separator and still has to work. A path does not
  // contain itself, and case matters.
  EXPECT_TRUE(ContainsPath(FilePath(L"/a/b"), FilePath(L"/a/b/c")));
  EXPECT_TRUE(ContainsPath(FilePath(L"/"), FilePath(L"/a")));
  EXPECT_FALSE(ContainsPath(FilePath(L"/a/b"), FilePath(L"/a/bc")));
  EXPECT_FALSE(ContainsPath(FilePath(L"/a/b"), FilePath(L"/a/b")));
  EXPECT_FALSE(ContainsPath(FilePath(L"/a/B"), FilePath(L"/a/b/c")));
}

TEST_F(FileUtilTest, CreationLocalTimeOfAFileJustMade) {
  // Two seconds of slack on each side absorb the coarser steps of file times and the cut to
  // milliseconds in SYSTEMTIME, which could otherwise put the creation time before the first
  // reading.
  const Time before = Time::Now() - TimeDelta::FromSeconds(2);
  WriteTestFile(Path("new.txt"), "x");
  const Time after = Time::Now() + TimeDelta::FromSeconds(2);
  SYSTEMTIME created = {};
  ASSERT_TRUE(GetFileCreationLocalTime(Path("new.txt"), &created));
  // The initialiser goes by position, so the weekday has to stand between month and day of month.
  Time::Exploded fields = {created.wYear,   created.wMonth,       created.wDayOfWeek,
                           created.wDay,    created.wHour,        created.wMinute,
                           created.wSecond, created.wMilliseconds};
  const Time local = Time::FromLocalExploded(fields);
  EXPECT_LE(before, local);
  EXPECT_GE(after, local);
  Time::Exploded again;
  // Exploding the time again works the weekday out from the date, which gives an independent value
  // to compare with.
  local.LocalExplode(&again);
  EXPECT_EQ(again.day_of_week, created.wDayOfWeek);

  // Distinct values in the first and last fields show that a failed call leaves the output as it
  // was.
  SYSTEMTIME untouched = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(GetFileCreationLocalTime(Path("missing.txt"), &untouched));
  EXPECT_EQ(1, untouched.wYear);
  EXPECT_EQ(8, untouched.wMilliseconds);
}

TEST_F(FileUtilTest, SizesAndCounts) {
  ASSERT_TRUE(CreateDirectory(Path("r/s")));
  WriteTestFile(Path("r/a.txt"), "123");
  WriteTestFile(Path("r/b.dat"), "12");
  WriteTestFile(Path("r/s/c.txt"), "1234");
  // Subfolders count here: 3 + 2 + 4 = 9 bytes. The pattern version below stays in the top folder,
  // so the 4 bytes of r/s/c.txt are left out although the name matches.
  EXPECT_EQ(9, ComputeDirectorySize(Path("r")));
  EXPECT_EQ(3, ComputeFilesSize(Path("r"), L"*.txt"));
  EXPECT_EQ(3, CountFilesCreatedAfter(Path("r"), Time::Now() - TimeDelta::FromMinutes(5)));
  EXPECT_EQ(0, CountFilesCreatedAfter(Path("r"), Time::Now() + TimeDelta::FromMinutes(5)));
}

TEST_F(FileUtilTest, TouchFileSetsTimes) {
  WriteTestFile(Path("f"), "x");
  // A whole number of seconds survives file systems with coarse times, so the results can be
  // compared for equality. SetLastModifiedTime moves the access time as well.
  const Time when = Time::FromTimeT(1000000000);
  EXPECT_TRUE(SetLastModifiedTime(Path("f"), when));
  PlatformFileInfo info;
  ASSERT_TRUE(GetFileInfo(Path("f"), &info));
  EXPECT_EQ(when, info.last_modified);
  EXPECT_EQ(when, info.last_accessed);
  EXPECT_FALSE(TouchFile(Path("missing"), when, when));
}

TEST_F(FileUtilTest, NormalizeFilePathResolvesLinks) {
  WriteTestFile(Path("real"), "x");
  ASSERT_EQ(0, symlink("real", Path("link").AsUTF8Unsafe().c_str()));
  FilePath normalized;
  ASSERT_TRUE(NormalizeFilePath(Path("link"), &normalized));
  FilePath expected;
  // The expected path is normalised too, because the temporary folder may itself lie behind a
  // link; a plain Path("real") would then differ.
  ASSERT_TRUE(NormalizeFilePath(Path("real"), &expected));
  EXPECT_EQ(expected, normalized);
  EXPECT_EQ(L"real", normalized.BaseName().value());
  EXPECT_FALSE(NormalizeFilePath(Dir(), &normalized));
  EXPECT_FALSE(NormalizeFilePath(Path("missing"), &normalized));
}

TEST(InsertBeforeExtensionTest, Cases) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  };
  // The text goes before the last dot of the last component. Dots in folder names do not count,
  // with either separator: "C:\\dir.old\\f" has no extension, so the text goes at its end. Of
  // "a.tar.gz" only ".gz" is the extension.
  const Case cases[] = {
      {L"C:\\f.txt", L"C:\\f (1).txt"},
      {L"C:\\dir.old\\f", L"C:\\dir.old\\f (1)"},
      {L"/a.b/c", L"/a.b/c (1)"},
      {L"a.tar.gz", L"a.tar (1).gz"},
  };
  for (const Case& c : cases) {
    std::wstring path = c.path;
    InsertBeforeExtension(&path, L" (1)");
    EXPECT_EQ(c.expected, path);
  }
}

}  // namespace
}  // namespace cr_base
