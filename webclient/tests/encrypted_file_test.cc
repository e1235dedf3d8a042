// Encrypted files: round trips, line ends, tampering, pass phrases, temporaries, two writers.
#include "webclient/files/encrypted_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fake_service_test_util.h"
#include "webclient/files/data_folder.h"

namespace {

// Exercises encrypted storage at two levels: named texts in the client's data folder, and
// file-to-file calls on full paths, both working with the same pass phrase. The data folder is
// process-wide, so the fixture sets it before a test and clears it afterwards. Tests read raw
// bytes or list the folder to see what is really on disk. Wide converts character by character,
// which suits ASCII paths.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class EncryptedFileTest : public testing::Test {
 protected:
  void SetUp() override { SetClientDataFolder(Wide(folder_)); }
  void TearDown() override { SetClientDataFolder(L""); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before a test compares them.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScopedClientSettings passphrase_{[](ClientSettings* s) {
    s->file_passphrase = "a pass phrase of the test, long enough to stand for the real one 1234";
  }};
  ScopedTempFolder temp_;
  const std::string folder_ = temp_.path().string();
};

// Writing turns a line feed into CR LF and reading turns it back, so the stored form shows only
// through the file-level call. That call also accepts a backslash in the path.
TEST_F(EncryptedFileTest, RoundTripStoresLineFeedsAsCrLf) {
  WriteEncryptedFile("a\nb", L"gameList");
  std::string text;
  ReadEncryptedFile(L"gameList", &text);
  EXPECT_EQ("a\nb", text);
  EXPECT_EQ(std::string::npos, ReadBytes(folder_ + "/gameList").find("a\r\nb"));
  ASSERT_TRUE(DecryptFileWithPassphrase(Wide(folder_ + "\\gameList"), Wide(folder_ + "\\plain")));
  EXPECT_EQ("a\r\nb", ReadBytes(folder_ + "/plain"));
  EXPECT_EQ((std::vector<std::string>{"gameList", "plain"}), FolderEntries());
}

TEST_F(EncryptedFileTest, MissingFileLeavesTheTextAlone) {
  std::string text = "kept";
  ReadEncryptedFile(L"neverWritten", &text);
  EXPECT_EQ("kept", text);
}

// Unlike a missing file, which leaves the caller's text alone, a file that fails to decrypt clears
// it. Flipping one bit in the first, middle or last byte is enough.
TEST_F(EncryptedFileTest, TamperedFileOrOtherPassPhraseReadsEmpty) {
  WriteEncryptedFile("smart route table", L"smartRoute");
  const std::string path = folder_ + "/smartRoute";
  const std::string original = ReadBytes(path);
  for (size_t offset : {size_t{0}, original.size() / 2, original.size() - 1}) {
    std::string damaged = original;
    damaged[offset] = static_cast<char>(damaged[offset] ^ 0x01);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    std::string text = "kept";
    ReadEncryptedFile(L"smartRoute", &text);
    EXPECT_EQ("", text) << offset;
  }
  // The intact bytes go back first, so the next failure comes from the other pass phrase and not
  // from damage.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
  ScopedClientSettings other([](ClientSettings* s) { s->file_passphrase = "another phrase"; });
  std::string text = "kept";
  ReadEncryptedFile(L"smartRoute", &text);
  EXPECT_EQ("", text);
  EXPECT_FALSE(DecryptFileWithPassphrase(Wide(path), Wide(folder_ + "/plain")));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/plain"));
}

TEST_F(EncryptedFileTest, FileToFileEncryptionAndMissingSource) {
  // The length 3 is given because a plain literal would end at the NUL byte inside it.
  std::ofstream(folder_ + "/source", std::ios::binary) << std::string("x\0y", 3);
  EXPECT_TRUE(EncryptFileWithPassphrase(Wide(folder_ + "/source"), Wide(folder_ + "/sealed")));
  EXPECT_TRUE(DecryptFileWithPassphrase(Wide(folder_ + "/sealed"), Wide(folder_ + "/opened")));
  EXPECT_EQ(std::string("x\0y", 3), ReadBytes(folder_ + "/opened"));
  EXPECT_FALSE(EncryptFileWithPassphrase(Wide(folder_ + "/absent"), Wide(folder_ + "/sealed")));
  EXPECT_EQ((std::vector<std::string>{"opened", "sealed", "source"}), FolderEntries());
}

TEST_F(EncryptedFileTest, TwoWritersNeverMixAndLeaveNoTemporaries) {
  // Length and letter both differ, so a file mixed from two writes could equal neither text.
  const std::string first(20000, 'a');
  const std::string second(30000, 'b');
  std::thread one([&] {
    for (int i = 0; i < 10; ++i) WriteEncryptedFile(first, L"gameList");
  });
  std::thread two([&] {
    for (int i = 0; i < 10; ++i) WriteEncryptedFile(second, L"gameList");
  });
  one.join();
  two.join();
  std::string text;
  ReadEncryptedFile(L"gameList", &text);
  EXPECT_TRUE(text == first || text == second);
  EXPECT_EQ((std::vector<std::string>{"gameList"}), FolderEntries());
}

TEST(EncryptedFileNoFolderTest, NothingIsCachedWithoutADataFolder) {
  SetClientDataFolder(L"");
  const auto before = std::filesystem::current_path();
  WriteEncryptedFile("text", L"gameList");
  // With an empty folder the joined path could become /gameList or a name relative to the current
  // directory, so both places are checked.
  EXPECT_FALSE(std::filesystem::exists("/gameList"));
  EXPECT_FALSE(std::filesystem::exists(before / "gameList"));
  std::string text = "kept";
  ReadEncryptedFile(L"gameList", &text);
  EXPECT_EQ("kept", text);
}

}  // namespace
