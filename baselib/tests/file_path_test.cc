// Tests of the file-path text rules.
#include "base/files/file_path.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// Checks FilePath as pure text: the tables give a path and the expected result of splitting,
// joining, editing or comparing it, and no file is touched. Both slashes separate components,
// drive letters and leading double separators get rules of their own, and joins write a forward
// slash.
typedef FilePath::StringType StringType;

// Folder and last component, with both separators and this platform's absolute rule.
TEST(FilePathTest, DirNameBaseNameAndIsAbsolute) {
  struct Case {
    StringType path;
    StringType dir;
    StringType base;
    bool absolute;
  } cases[] = {
      {L"", L".", L"", false},
      {L"a", L".", L"a", false},
      {L"C:\\a\\b\\", L"C:\\a", L"b", true},
      {L"C:\\a\\b", L"C:\\a", L"b", true},
      {L"C:\\a", L"C:\\", L"a", true},
      {L"C:\\", L"C:\\", L"\\", true},
      {L"C:", L"C:", L"", false},
      {L"C:a", L"C:", L"a", false},
      {L"\\\\server\\share", L"\\\\server", L"share", true},
      {L"\\\\server", L"\\\\", L"server", true},
      {L"\\\\", L"\\\\", L"\\\\", true},
      {L"\\\\\\", L"\\", L"\\", true},
      {L"/", L"/", L"/", true},
      {L"/tmp/x", L"/tmp", L"x", true},
      {L"/tmp", L"/", L"tmp", true},
      {L"\\a", L"\\", L"a", false},
      {L"a/b\\c", L"a/b", L"c", false},
      {L"skin\\bk\\bg.png", L"skin\\bk", L"bg.png", false},
      {L"a//", L".", L"a", false},
  };
  for (const Case& c : cases) {
    const FilePath path(c.path);
    EXPECT_EQ(c.dir, path.DirName().value()) << c.path;
    EXPECT_EQ(c.base, path.BaseName().value()) << c.path;
    EXPECT_EQ(c.absolute, path.IsAbsolute()) << c.path;
  }
  // Climbing from a share stops at the two leading separators and does not shrink them to one.
  EXPECT_EQ(L"\\\\", FilePath(L"\\\\server\\share").DirName().DirName().value());
}

TEST(FilePathTest, Extensions) {
  // A short part before a compression suffix joins the extension, whatever its case: .tar.gz and
  // .b.bz2 count whole, but toolong and the empty part in a..gz do not. Dots in folder names are
  // ignored, so dir.x/tar.gz has just .gz. A name that starts with its only dot is all extension,
  // and "." and ".." have none.
  struct Case {
    StringType path;
    StringType extension;
    StringType removed;
  } cases[] = {
      {L"a.txt", L".txt", L"a"},
      {L"archive.TAR.GZ", L".TAR.GZ", L"archive"},
      {L"a.tar.gz", L".tar.gz", L"a"},
      {L"x.gz", L".gz", L"x"},
      {L"a.toolong.gz", L".gz", L"a.toolong"},
      {L"a.b.bz2", L".b.bz2", L"a"},
      {L"a..gz", L".gz", L"a."},
      {L".bashrc", L".bashrc", L""},
      {L"C:\\.bashrc", L".bashrc", L"C:\\"},
      {L"..", L"", L".."},
      {L".", L"", L"."},
      {L"dir.old\\f", L"", L"dir.old\\f"},
      {L"dir.x/tar.gz", L".gz", L"dir.x/tar"},
      {L"noext", L"", L"noext"},
  };
  for (const Case& c : cases) {
    const FilePath path(c.path);
    EXPECT_EQ(c.extension, path.Extension()) << c.path;
    EXPECT_EQ(c.removed, path.RemoveExtension().value()) << c.path;
  }
}

TEST(FilePathTest, ExtensionEdits) {
  // Inserting adds the text as it stands, so jpg gives ajpg.txt, while adding and replacing supply
  // a dot if none is there: " (1)" becomes ". (1)". An empty argument or a lone dot adds nothing,
  // and in a replacement just removes the old extension. Paths without a real last name, "" and
  // "..", give an empty path.
  struct Case {
    StringType path;
    StringType argument;
    StringType inserted;
    StringType added;
    StringType replaced;
  } cases[] = {
      {L"a.txt", L"jpg", L"ajpg.txt", L"a.txt.jpg", L"a.jpg"},
      {L"a.txt", L".jpg", L"a.jpg.txt", L"a.txt.jpg", L"a.jpg"},
      {L"a.txt", L"", L"a.txt", L"a.txt", L"a"},
      {L"a.txt", L".", L"a..txt", L"a.txt", L"a"},
      {L"a.", L"b", L"ab.", L"a.b", L"a.b"},
      {L"..", L"x", L"", L"", L""},
      {L"", L"x", L"", L"", L""},
      {L"C:\\f.txt", L" (1)", L"C:\\f (1).txt", L"C:\\f.txt. (1)", L"C:\\f. (1)"},
      {L"C:\\dir.old\\f", L" (1)", L"C:\\dir.old\\f (1)", L"C:\\dir.old\\f. (1)",
       L"C:\\dir.old\\f. (1)"},
  };
  for (const Case& c : cases) {
    const FilePath path(c.path);
    EXPECT_EQ(c.inserted, path.InsertBeforeExtension(c.argument).value()) << c.path;
    EXPECT_EQ(c.added, path.AddExtension(c.argument).value()) << c.path;
    EXPECT_EQ(c.replaced, path.ReplaceExtension(c.argument).value()) << c.path;
  }
  EXPECT_EQ(L"f_2x.png", FilePath(L"f.png").InsertBeforeExtensionASCII("_2x").value());
  EXPECT_TRUE(FilePath(L"a.PNG").MatchesExtension(L".png"));
  // Case is folded beyond ASCII too. The whole extension has to match, so .pn does not match .png.
  EXPECT_TRUE(FilePath(L"a.\x00e9").MatchesExtension(L".\x00c9"));
  EXPECT_FALSE(FilePath(L"a.png").MatchesExtension(L".pn"));
  EXPECT_TRUE(FilePath(L"a").MatchesExtension(L""));
}

TEST(FilePathTest, AppendWritesSlash) {
  struct Case {
    StringType path;
    StringType component;
    StringType expected;
  } cases[] = {
      {L".", L"x", L"x"},      {L"a\\", L"b", L"a/b"}, {L"a", L"b", L"a/b"},
      {L"a//", L"b", L"a/b"},  {L"C:", L"x", L"C:x"},  {L"C:\\", L"x", L"C:\\x"},
      {L"/", L"tmp", L"/tmp"}, {L"", L"x", L"x"},      {L"a/", L"", L"a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, FilePath(c.path).Append(c.component).value()) << c.path;
  }
  EXPECT_EQ(L"d/language/en.xml",
            FilePath(L"d").AppendASCII("language").Append(FilePath(L"en.xml")).value());
}

TEST(FilePathTest, ComponentsAndParents) {
  struct Case {
    StringType path;
    std::vector<StringType> components;
  } cases[] = {
      {L"", {}},
      {L"C:\\a\\b", {L"C:", L"\\", L"a", L"b"}},
      {L"a/b", {L"a", L"b"}},
      {L"/tmp/x/", {L"/", L"tmp", L"x"}},
      {L"\\\\server\\share", {L"\\\\", L"server", L"share"}},
      {L".", {}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that GetComponents replaces the vector's contents instead of adding to
    // them.
    std::vector<StringType> components = {L"stale"};
    FilePath(c.path).GetComponents(&components);
    EXPECT_EQ(c.components, components) << c.path;
  }
  EXPECT_TRUE(FilePath(L"a\\..\\b").ReferencesParent());
  EXPECT_TRUE(FilePath(L"../b").ReferencesParent());
  // Only a component that is exactly ".." counts, not a name that begins with two dots.
  EXPECT_FALSE(FilePath(L"a\\..b").ReferencesParent());

  const FilePath parent(L"C:\\a");
  // Drive letters match without regard to case; the components after them must match exactly,
  // which is why C:\A\b fails below.
  EXPECT_TRUE(parent.IsParent(FilePath(L"c:\\a\\b\\c")));
  FilePath target(L"D:\\x");
  EXPECT_TRUE(parent.AppendRelativePath(FilePath(L"c:\\a\\b\\c"), &target));
  // Only the components below the parent, b and c, are appended, each with a forward slash.
  EXPECT_EQ(L"D:\\x/b/c", target.value());
  EXPECT_FALSE(parent.IsParent(FilePath(L"C:\\a")));
  // The comparison goes by whole components: C:\ab begins with the text C:\a but is not inside it.
  // A path is not its own parent either.
  EXPECT_FALSE(parent.IsParent(FilePath(L"C:\\ab")));
  EXPECT_FALSE(parent.IsParent(FilePath(L"C:\\A\\b")));
  EXPECT_TRUE(FilePath(L"/tmp").IsParent(FilePath(L"/tmp/a")));
  EXPECT_FALSE(FilePath().IsParent(FilePath(L"a")));
}

TEST(FilePathTest, EqualityFoldsOnlyTheDriveLetter) {
  EXPECT_EQ(FilePath(L"C:\\A"), FilePath(L"c:\\A"));
  EXPECT_NE(FilePath(L"C:\\A"), FilePath(L"C:\\a"));
  EXPECT_NE(FilePath(L"a"), FilePath(L"A"));
  // Folding the letter's case does not make different drives equal.
  EXPECT_NE(FilePath(L"c:"), FilePath(L"d:"));
}

TEST(FilePathTest, SeparatorsAndTrailingSeparators) {
  EXPECT_EQ(L"a/b/c/", FilePath(L"a/b\\c/").NormalizePathSeparators().value());
  EXPECT_EQ(L"a", FilePath(L"a\\/").StripTrailingSeparators().value());
  EXPECT_EQ(L"/", FilePath(L"///").StripTrailingSeparators().value());
  // Two separators at the start are a root of their own and stay, whereas three shrink to one.
  EXPECT_EQ(L"//", FilePath(L"//").StripTrailingSeparators().value());
  // The same holds behind a drive letter: two backslashes stay, three become one.
  EXPECT_EQ(L"C:\\\\", FilePath(L"C:\\\\").StripTrailingSeparators().value());
  EXPECT_EQ(L"C:\\", FilePath(L"C:\\\\\\").StripTrailingSeparators().value());
  EXPECT_TRUE(FilePath::IsSeparator(L'/'));
  EXPECT_TRUE(FilePath::IsSeparator(L'\\'));
  EXPECT_FALSE(FilePath::IsSeparator(L':'));
}

TEST(FilePathTest, TextForms) {
  const FilePath path = FilePath::FromUTF8Unsafe("d/\xe4\xb8\xad.xml");
  EXPECT_EQ(L"d/\x4e2d.xml", path.value());
  EXPECT_EQ("d/\xe4\xb8\xad.xml", path.AsUTF8Unsafe());
  // Text that is not pure ASCII gives an empty string rather than a partial conversion.
  EXPECT_EQ("", path.MaybeAsASCII());
  EXPECT_EQ("a/b", FilePath::FromWString(L"a/b").MaybeAsASCII());
  EXPECT_EQ(L"a/b", FilePath(L"a/b").DisplayName());
}

TEST(FilePathTest, CompareIgnoreCase) {
  EXPECT_EQ(0, FilePath::CompareIgnoreCase(L"Abc", L"aBC"));
  EXPECT_EQ(0, FilePath::CompareIgnoreCase(L"\x00e9", L"\x00c9"));
  // A string that is a prefix of the other sorts first. The tests expect exactly -1, 0 or 1, not
  // just the sign.
  EXPECT_EQ(-1, FilePath::CompareIgnoreCase(L"ab", L"abc"));
  EXPECT_EQ(1, FilePath::CompareIgnoreCase(L"b", L"A"));
  EXPECT_EQ(-1, FilePath::CompareIgnoreCase(L"", L"a"));
}

}  // namespace
}  // namespace cr_base
