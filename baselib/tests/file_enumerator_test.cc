// Tests of FileEnumerator: order, types, patterns and links.
#include "base/files/file_enumerator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "file_test_util.h"

namespace cr_base {
namespace {

// Walks a small temporary tree with FileEnumerator and compares the paths it yields, in order.
// SetUp fills folder r with two files, d1 holding c.txt and the folder inner, and d2 holding
// e.txt. Collect calls Next until an empty path marks the end and strips the root from each
// result.
class FileEnumeratorTest : public TempDirTest {
 protected:
  void SetUp() override {
    // This also creates the parents r and r/d1, which the files written below need.
    ASSERT_TRUE(CreateDirectory(Path("r/d1/inner")));
    ASSERT_TRUE(CreateDirectory(Path("r/d2")));
    WriteTestFile(Path("r/a.txt"), "1");
    WriteTestFile(Path("r/b.dat"), "22");
    WriteTestFile(Path("r/d1/c.txt"), "333");
    WriteTestFile(Path("r/d2/e.txt"), "4444");
  }

  // The entries relative to r, in the order found.
  std::vector<std::string> Collect(FileEnumerator& enumerator) const {
    std::vector<std::string> found;
    // The added slash lets substr cut off the root together with its separator.
    const std::string root = Path("r").AsUTF8Unsafe() + "/";
    for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next()) {
      found.push_back(path.AsUTF8Unsafe().substr(root.size()));
    }
    return found;
  }
};

TEST_F(FileEnumeratorTest, RecursiveWalkListsAFolderFirstThenTheLastFolderFound) {
  FileEnumerator all(Path("r"), true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  // Folders met on the way are set aside and the last one is taken first, so d2 is opened before
  // d1, once r has been listed in full.
  EXPECT_EQ(
      (std::vector<std::string>{"a.txt", "b.dat", "d1", "d2", "d2/e.txt", "d1/c.txt", "d1/inner"}),
      Collect(all));
}

TEST_F(FileEnumeratorTest, TypesAndDotDot) {
  FileEnumerator dirs(Path("r"), false, FileEnumerator::DIRECTORIES);
  EXPECT_EQ((std::vector<std::string>{"d1", "d2"}), Collect(dirs));
  FileEnumerator files(Path("r"), true, FileEnumerator::FILES);
  // d1 and d2 are still entered, though the FILES filter keeps them out of the results.
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.dat", "d2/e.txt", "d1/c.txt"}), Collect(files));
  FileEnumerator dot_dot(Path("r"), false,
                         FileEnumerator::DIRECTORIES | FileEnumerator::INCLUDE_DOT_DOT);
  EXPECT_EQ((std::vector<std::string>{"..", "d1", "d2"}), Collect(dot_dot));
}

TEST_F(FileEnumeratorTest, PatternFiltersOnlyTheRootFolder) {
  FileEnumerator matching(Path("r"), true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES,
                          L"d*");
  // a.txt and b.dat fail d*, while d2/e.txt and d1/c.txt are listed although their names do not
  // match it.
  EXPECT_EQ((std::vector<std::string>{"d1", "d2", "d2/e.txt", "d1/c.txt", "d1/inner"}),
            Collect(matching));
}

TEST_F(FileEnumeratorTest, FindInfoDescribesTheCurrentEntry) {
  FileEnumerator files(Path("r"), false, FileEnumerator::FILES, L"b*");
  ASSERT_EQ(Path("r/b.dat"), files.Next());
  FileEnumerator::FindInfo info;
  files.GetFindInfo(&info);
  EXPECT_EQ(FilePath(L"b.dat"), FileEnumerator::GetFilename(info));
  EXPECT_EQ(2, FileEnumerator::GetFilesize(info));
  EXPECT_FALSE(FileEnumerator::IsDirectory(info));
  // Five minutes on either side leave room for coarse file times and a slow run.
  EXPECT_TRUE(HasFileBeenModifiedSince(info, Time::Now() - TimeDelta::FromMinutes(5)));
  EXPECT_FALSE(HasFileBeenModifiedSince(info, Time::Now() + TimeDelta::FromMinutes(5)));
}

TEST_F(FileEnumeratorTest, LinksToFoldersAreNotFollowed) {
  // loop leads back to r, which contains d2, so a walk that followed it would go round and round.
  ASSERT_EQ(0, symlink(Path("r").AsUTF8Unsafe().c_str(), Path("r/d2/loop").AsUTF8Unsafe().c_str()));
  FileEnumerator all(Path("r/d2"), true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  const std::string root = Path("r/d2").AsUTF8Unsafe() + "/";
  std::vector<std::string> found;
  for (FilePath path = all.Next(); !path.empty(); path = all.Next()) {
    found.push_back(path.AsUTF8Unsafe().substr(root.size()));
    FileEnumerator::FindInfo info;
    all.GetFindInfo(&info);
    // The link itself is still reported, and IsLink must be true for it alone.
    EXPECT_EQ(found.back() == "loop", FileEnumerator::IsLink(info));
  }
  EXPECT_EQ((std::vector<std::string>{"e.txt", "loop"}), found);
}

TEST_F(FileEnumeratorTest, MissingRootYieldsNothing) {
  FileEnumerator none(Path("missing"), true, FileEnumerator::FILES);
  // A missing root needs no separate error check: the first Next already returns the end mark.
  EXPECT_TRUE(none.Next().empty());
}

}  // namespace
}  // namespace cr_base
