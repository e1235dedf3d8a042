// Tests of the resource settings and of reading markup files from the resource folder or zip.
#include "uiframework/core/resource_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/core/markup.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/resource_folder_test_util.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/zip_fixture.h"

namespace uifw {
namespace {

// A file to load and the message it leaves ("" after success).
struct LoadCase {
  const wchar_t* file;
  const wchar_t* message;
};

// The base fixture points the resource folder at dir_, so a file written there can be loaded by
// its bare name.
class ResourceFileTest : public ResourceFolderTest {
 protected:
  // Loads a file and returns the recorded message ("" after success).
  std::wstring LoadMessage(LPCTSTR file) {
    CXmlMarkup xml;
    bool ok = xml.LoadFromFile(file);
    // The two reports must agree: success leaves the message empty, and a failure must leave one.
    EXPECT_EQ(ok, xml.GetLastErrorMessage()[0] == L'\0') << file;
    EXPECT_STREQ(xml.GetLastErrorLocation(), L"");
    // The return type copies the characters before xml is destroyed at the end of the method.
    return xml.GetLastErrorMessage();
  }

  void ExpectLoadMessages(std::initializer_list<LoadCase> cases) {
    // EXPECT lets the loop go on after a mismatch, and the file name in the output tells which
    // case failed.
    for (const LoadCase& c : cases) EXPECT_EQ(LoadMessage(c.file), c.message) << c.file;
  }

  std::string ZipPath() const { return dir_.path().string() + "/skin.zip"; }

  // data/encrypted.zip, made with a standard zip tool, as skin.zip: Skin/Main.xml under the
  // password "pw", empty.xml, and big.xml one byte over the markup size limit.
  void CopySkinZip() const {
    // The macro has to be a string literal, because it is joined to the file name by placing the
    // two side by side.
    const std::vector<BYTE> bytes = ReadFileBytes(SKINSHOT_TEST_DATA_DIR "/encrypted.zip");
    // A fatal assertion ends only this helper. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so
    // that the test stops as well.
    ASSERT_FALSE(bytes.empty());
    WriteFileBytes(ZipPath(), std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(ResourceFileTest, ResourcePathGetsItsSeparator) {
  struct Case {
    const wchar_t* path;
    const wchar_t* stored;
  };
  // A separator is added only when none is there: "skin" becomes "skin\", while "skin/" keeps its
  // own slash. An empty or null path stays empty, as a lone separator would name a root folder.
  const Case cases[] = {{L"skin", L"skin\\"},
                        {L"skin/", L"skin/"},
                        {L"skin\\", L"skin\\"},
                        {L"", L""},
                        {nullptr, L""}};
  for (const Case& c : cases) {
    CPaintManagerUI::SetResourcePath(c.path);
    EXPECT_EQ(CPaintManagerUI::GetResourcePath(), c.stored);
  }
}

TEST_F(ResourceFileTest, SettingsStartAsDocumented) {
  // These settings belong to the process and not to an object, so the checks hold only if earlier
  // tests put back what they changed.
  EXPECT_EQ(CPaintManagerUI::GetInstance(), nullptr);
  EXPECT_EQ(CPaintManagerUI::GetInstancePath(), L"");
  EXPECT_EQ(CPaintManagerUI::GetResourceType(), 1);
  CPaintManagerUI::SetResourceType(2);
  EXPECT_EQ(CPaintManagerUI::GetResourceType(), 2);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  CPaintManagerUI::SetInstance(instance);
  EXPECT_EQ(CPaintManagerUI::GetResourceInstance(), instance);
  CUIString folder = CPaintManagerUI::GetInstancePath();
  EXPECT_FALSE(folder.IsEmpty());
  // The trailing separator lets a file name be appended directly.
  EXPECT_EQ(folder.GetAt(folder.GetLength() - 1), L'\\');
  // The fixture resets only the zip and the folder, so this test has to restore the instance and
  // the type itself.
  CPaintManagerUI::SetInstance(nullptr);
  CPaintManagerUI::SetResourceType(1);
}

TEST_F(ResourceFileTest, FilesOfTheResourceFolder) {
  WriteFileBytes(dir_.path().string() + "/main.xml", "<Window/>");
  WriteFileBytes(dir_.path().string() + "/empty.xml", "");
  // 4 MiB exactly, and one byte more.
  WriteFileBytes(dir_.path().string() + "/limit.xml",
                 "<a/>" + std::string(4 * 1024 * 1024 - 4, ' '));
  // The element takes 4 bytes. With 4194300 spaces the file above has 4194304 bytes, exactly the
  // limit; one space more gives 4194305 here.
  WriteFileBytes(dir_.path().string() + "/over.xml",
                 "<a/>" + std::string(4 * 1024 * 1024 - 3, ' '));
  WriteFileBytes(dir_.path().string() + "/bad.xml", "<a");
  ExpectLoadMessages({
      {L"main.xml", L""},
      {L"MAIN.XML", L""},
      {L"limit.xml", L""},
      {L"over.xml", L"File too large"},
      {L"empty.xml", L"File is empty"},
      {L"missing.xml", L"Error opening file"},
  });
  // A file that can be read may still fail in the parser, which then leaves its own message in
  // place of a reading error.
  CXmlMarkup xml;
  EXPECT_FALSE(xml.LoadFromFile(L"bad.xml"));
  EXPECT_STREQ(xml.GetLastErrorMessage(), L"Error parsing element name");
}

TEST_F(ResourceFileTest, ItemsOfACachedPasswordZip) {
  ASSERT_NO_FATAL_FAILURE(CopySkinZip());
  CPaintManagerUI::SetResourceZip(L"skin.zip", true, L"pw");
  EXPECT_EQ(CPaintManagerUI::GetResourceZip(), L"skin.zip");
  EXPECT_EQ(CPaintManagerUI::GetResourceZipPassword(), L"pw");
  EXPECT_TRUE(CPaintManagerUI::IsCachedResourceZip());
  // With the cache flag set, an open handle is kept between reads; without it the getter gives
  // null, as the next test shows.
  ASSERT_NE(CPaintManagerUI::GetResourceZipHandle(), nullptr);
  // Item names match without case and with either slash. A missing item has a message of its own,
  // while empty and oversized items give the same messages as files of the folder.
  ExpectLoadMessages({
      {L"skin\\main.xml", L""},
      {L"Skin/Main.xml", L""},
      {L"missing.xml", L"Could not find ziped file"},
      {L"empty.xml", L"File is empty"},
      {L"big.xml", L"File too large"},
  });
  CXmlMarkup xml;
  ASSERT_TRUE(xml.LoadFromFile(L"skin\\main.xml"));
  // Reading an element of the document shows that the decrypted bytes are the expected markup,
  // beyond the load having passed.
  EXPECT_STREQ(xml.GetRoot().GetChild().GetName(), L"Label");
}

TEST_F(ResourceFileTest, ZipOpenedForEachReadAndWrongPassword) {
  ASSERT_NO_FATAL_FAILURE(CopySkinZip());
  CPaintManagerUI::SetResourceZip(L"skin.zip", false, L"wrong");
  EXPECT_EQ(CPaintManagerUI::GetResourceZipHandle(), nullptr);
  // The setter accepted the wrong password; it shows only when an item is read.
  EXPECT_EQ(LoadMessage(L"skin\\main.xml"), L"Could not unzip file");
  // The same zip is set cached and then uncached, which checks that a read still works after the
  // switch.
  CPaintManagerUI::SetResourceZip(L"skin.zip", true, L"pw");
  CPaintManagerUI::SetResourceZip(L"skin.zip", false, L"pw");
  EXPECT_EQ(LoadMessage(L"skin\\main.xml"), L"");
  // An absent archive is likewise reported by the read and not by the setter.
  CPaintManagerUI::SetResourceZip(L"absent.zip", false);
  EXPECT_EQ(LoadMessage(L"skin\\main.xml"), L"Error opening zip file");
}

TEST_F(ResourceFileTest, MemoryZipKeepsTheFirstBlock) {
  ASSERT_NO_FATAL_FAILURE(CopySkinZip());
  // This block must be read before WriteZipFixture overwrites the same path with the second
  // archive.
  std::vector<BYTE> first = ReadFileBytes(ZipPath());
  std::vector<ZipFixtureEntry> other(1);
  other[0].name = "other.xml";
  other[0].data = "<Other/>";
  ASSERT_TRUE(WriteZipFixture(ZipPath(), other));
  std::vector<BYTE> second = ReadFileBytes(ZipPath());

  CPaintManagerUI::SetResourceZip(first.data(), static_cast<unsigned>(first.size()), L"pw");
  // A zip in memory has no file name, so a fixed one is reported.
  EXPECT_EQ(CPaintManagerUI::GetResourceZip(), L"membuffer");
  CPaintManagerUI::SetResourceZip(second.data(), static_cast<unsigned>(second.size()));
  // The second block was ignored, although it came without a password: the item of the first is
  // still found and decrypted, and other.xml is not.
  EXPECT_EQ(LoadMessage(L"skin\\main.xml"), L"");
  EXPECT_EQ(LoadMessage(L"other.xml"), L"Could not find ziped file");
}

TEST_F(ResourceFileTest, ReadResourceFileHonoursTheCallersLimit) {
  WriteFileBytes(dir_.path().string() + "/font.ttf", "0123456789");
  std::vector<BYTE> bytes;
  // The limit is inclusive: ten bytes pass at 10 and are refused at 9.
  EXPECT_EQ(ReadResourceFile(L"font.ttf", 10, &bytes), ResourceFileError::kNone);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
  EXPECT_EQ(ReadResourceFile(L"font.ttf", 9, &bytes), ResourceFileError::kTooLarge);
  // A refused read clears the vector, so the bytes of the earlier read cannot be mistaken for its
  // result.
  EXPECT_TRUE(bytes.empty());
}

// Markup names a resource; it must not reach a file outside the folder, however it is written.
TEST_F(ResourceFileTest, NamesFindOnlyWhatLiesInsideTheResourceFolder) {
  std::filesystem::create_directories(dir_.path().string() + "/skin/Sub");
  // This file exists beside the resource folder, so failing to open it comes from the path rule
  // and not from its absence.
  WriteFileBytes(dir_.path().string() + "/outside.xml", "<Outside/>");
  WriteFileBytes(dir_.path().string() + "/skin/main.xml", "<Window/>");
  WriteFileBytes(dir_.path().string() + "/skin/Sub/inner.xml", "<Inner/>");
  CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/skin").c_str());
  const std::wstring outside = dir_.path().wstring() + L"/outside.xml";
  // An absolute name is refused even when it points into the folder.
  const std::wstring inside = dir_.path().wstring() + L"/skin/main.xml";
  // Sub/../main.xml goes down and back up and so stays inside; Sub/../../outside.xml climbs one
  // level more and is refused. The dots are resolved on the name alone:
  // ../outside/../skin/Sub/inner.xml is found although there is no folder called outside. A
  // refused name gives the same message as a missing file.
  ExpectLoadMessages({
      {L"main.xml", L""},
      {L"sub\\INNER.xml", L""},
      {L"Sub/../main.xml", L""},
      {L"./sub/./inner.xml", L""},
      {L"..\\outside.xml", L"Error opening file"},
      {L"../outside.xml", L"Error opening file"},
      {L"Sub/../../outside.xml", L"Error opening file"},
      {L"../skinny/main.xml", L"Error opening file"},
      {L"../skin/../outside.xml", L"Error opening file"},
      {outside.c_str(), L"Error opening file"},
      {inside.c_str(), L"Error opening file"},
      {L"\\outside.xml", L"Error opening file"},
      {L"C:\\outside.xml", L"Error opening file"},
      // A name may leave the folder when it comes back into it; the folder's name matches
      // without case, as every part of a resource name does.
      {L"../skin/main.xml", L""},
      {L"Sub\\..\\..\\skin\\main.xml", L""},
      {L"../SKIN/sub/inner.xml", L""},
      {L"../outside/../skin/Sub/inner.xml", L""},
      {L"../skin", L"Error opening file"},
  });
  // The same through a folder named relative to the working folder.
  std::error_code error;
  // A relative resource path counts from the working folder, so the path is worked out from there.
  // The overload with an error code reports failure without throwing.
  const std::filesystem::path relative = std::filesystem::relative(
      dir_.path().string() + "/skin", std::filesystem::current_path(), error);
  ASSERT_FALSE(error);
  CPaintManagerUI::SetResourcePath(relative.wstring().c_str());
  ExpectLoadMessages({
      {L"../skin/main.xml", L""},
      {L"../skin/../outside.xml", L"Error opening file"},
  });
  CPaintManagerUI::SetResourcePath((dir_.path().wstring() + L"/skin").c_str());

  // The zip holds the same names; one climbing out of it finds no item either, one coming back
  // into the folder finds it.
  std::vector<ZipFixtureEntry> entries(1);
  entries[0].name = "main.xml";
  entries[0].data = "<Window/>";
  ASSERT_TRUE(WriteZipFixture(dir_.path().string() + "/skin/skin.zip", entries));
  CPaintManagerUI::SetResourceZip(L"skin.zip", true);
  // ../skin/./main.xml comes down to main.xml, the name stored in the zip. ../main.xml must not be
  // shortened to that same name by dropping its dots.
  ExpectLoadMessages({
      {L"main.xml", L""},
      {L"../main.xml", L"Could not find ziped file"},
      {L"/main.xml", L"Could not find ziped file"},
      {L"../skin/./main.xml", L""},
  });
}

// Only a regular file is read: a FIFO (which would wait for a writer), a device and a folder are
// missing files, found so at once; a symbolic link is followed to what it names.
TEST_F(ResourceFileTest, OnlyRegularFilesAreRead) {
  const std::string dir = dir_.path().string();
  WriteFileBytes(dir + "/real.xml", "<Window/>");
  // Nothing ever writes to this FIFO, so a read that waited would hang the test instead of failing
  // it.
  ASSERT_EQ(mkfifo((dir + "/fifo.xml").c_str(), 0644), 0);
  // The link leads to a device without an end; judging the target's type refuses it before a byte
  // is read.
  ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.xml").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/real.xml").c_str(), (dir + "/link.xml").c_str()), 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/folder.xml"));
  struct Case {
    const wchar_t* name;
    bool read;
  };
  // FIFO.XML reaches the same FIFO through the lookup without case, so the type check has to cover
  // that route too.
  const Case cases[] = {{L"real.xml", true},  {L"link.xml", true},    {L"fifo.xml", false},
                        {L"zero.xml", false}, {L"folder.xml", false}, {L"FIFO.XML", false}};
  for (const Case& c : cases) {
    std::vector<BYTE> bytes;
    EXPECT_EQ(ReadResourceFile(c.name, 1024, &bytes),
              c.read ? ResourceFileError::kNone : ResourceFileError::kOpenFile)
        << c.name;
    // "<Window/>" has 9 bytes; a refused file leaves none.
    EXPECT_EQ(bytes.size(), c.read ? 9u : 0u) << c.name;
    // Identifying a file must succeed for the same names as reading it.
    EXPECT_EQ(IdentifyResourceFile(c.name).has_value(), c.read) << c.name;
  }
}

}  // namespace
}  // namespace uifw
