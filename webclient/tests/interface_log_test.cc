// The client log: line suffixes, cutting, braces, escapes, the file's place and the console
// channel.
#include "webclient/log/interface_log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_service_test_util.h"

namespace {

std::shared_ptr<spdlog::logger> StreamLogger(const std::string& name, std::ostringstream* out) {
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*out);
  auto logger = std::make_shared<spdlog::logger>(name, sink);
  logger->set_pattern("%l|%v");
  return logger;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InterfaceLogTest, EachLevelEndsWithItsSourceSuffixInBothLoggers) {
  std::ostringstream file_out, console_out;
  InterfaceLog log{StreamLogger("file", &file_out), StreamLogger("con", &console_out)};
  LogError(&log, "crypto.cc", 42, "AESDecryptString Failed with exception: %s", "boom");
  LogWarn(&log, "a.cc", 7, "warned %d", 3);
  LogInfo(&log, "b.cc", 9, "json {\"a\":1}");
  const std::string expected =
      "error|AESDecryptString Failed with exception: boom[crypto.cc:42]\n"
      "warning|warned 3 [a.cc:7]\n"
      "info|json {\"a\":1} [b.cc:9]\n";
  EXPECT_EQ(expected, file_out.str());
  EXPECT_EQ(expected, console_out.str());
}

TEST(InterfaceLogTest, ConsoleOnlyLogWritesEachLineOnceAndCutsLongLines) {
  std::ostringstream out;
  auto console = StreamLogger("only", &out);
  InterfaceLog log{console, console};
  LogInfo(&log, "c.cc", 1, "%s", std::string(5000, 'x').c_str());
  const std::string text = out.str();
  EXPECT_EQ(std::string("info|") + std::string(4095, 'x') + "\n", text);
}

TEST(InterfaceLogTest, ControlCharactersAreEscapedSoThatEachMessageKeepsItsLine) {
  std::ostringstream out;
  auto console = StreamLogger("escaped", &out);
  InterfaceLog log{console, console};
  LogError(&log, "c.cc", 1, "request to %s refused", "/x\r\nforged\tline\x01\x1b\x7f \xc3\xa9");
  // Escapes lengthen a message, which is cut as before.
  LogInfo(&log, "c.cc", 2, "%s", std::string(3000, '\n').c_str());
  std::string escaped_feeds;
  for (int i = 0; i < 3000; ++i) escaped_feeds += "\\n";
  EXPECT_EQ(
      "error|request to /x\\r\\nforged\\tline\\x01\\x1b\\x7f \xc3\xa9 refused[c.cc:1]\n"
      "info|" +
          escaped_feeds.substr(0, 4095) + "\n",
      out.str());
}

TEST(InterfaceLogTest, LogFileGoesUnderTheLogFolderOrBesideTheDataFolder) {
  ScopedTempFolder data_folder, blocked_folder;
  const std::string& data = data_folder.path().string();
  const std::wstring wide(data.begin(), data.end());
  EXPECT_EQ(wide + L"\\log\\interface.log", InterfaceLogPath(wide));
  EXPECT_TRUE(std::filesystem::is_directory(data + "/log"));

  const std::string& blocked = blocked_folder.path().string();
  std::ofstream(blocked + "/log") << "a file, not a folder";
  const std::wstring blocked_wide(blocked.begin(), blocked.end());
  EXPECT_EQ(blocked_wide + L".\\interface.log", InterfaceLogPath(blocked_wide));
}

TEST(InterfaceLogTest, ProcessLogWritesTheFileAndTheConsoleToStandardError) {
  ASSERT_EQ(nullptr, GetInterfaceLog());
  ScopedTempFolder temp;
  const std::string& data = temp.path().string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  InterfaceLog* log = InitInterfaceLog(std::wstring(data.begin(), data.end()));
  EXPECT_EQ(log, InitInterfaceLog(L"/elsewhere"));
  WEBCLIENT_LOG_WARN("disk %s", "full");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ("", out);
  EXPECT_NE(std::string::npos, err.find("disk full [interface_log_test.cc:"));
  EXPECT_NE(std::string::npos,
            ReadFile(data + "/log/interface.log").find("disk full [interface_log_test.cc:"));
}

TEST(InterfaceLogTest, ConsoleModeKeepsTheConsoleLoggerAsTheFileLogger) {
  ScopedTempFolder temp;
  const std::string& data = temp.path().string();
  InterfaceLog log;
  testing::internal::CaptureStderr();
  auto result = CreateInterfaceLogger(&log, 0, std::wstring(data.begin(), data.end()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.console_logger, result);
  EXPECT_EQ(log.console_logger, log.file_logger);
  EXPECT_EQ(0u, err.find("Log init failed: "));
}

// A log file that cannot be opened is reported on one line, whatever its path holds.
TEST(InterfaceLogTest, LogInitFailureKeepsItsLine) {
  ScopedTempFolder temp;
  const std::string blocker = temp.path().string() + "/file\nforged";
  std::ofstream(blocker) << "x";
  const std::string path = blocker + "/interface.log";
  InterfaceLog log;
  testing::internal::CaptureStderr();
  // The daily logger, so as not to meet the rotating logger's name that other tests register.
  CreateInterfaceLogger(&log, 2, std::wstring(path.begin(), path.end()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("file\\nforged")) << err;
  EXPECT_EQ(std::string::npos, err.find("\nforged")) << err;
}

TEST(InterfaceLogTest, DirectoryTreeIsMadeFolderByFolder) {
  ScopedTempFolder temp;
  const std::string& data = temp.path().string();
  const std::wstring wide(data.begin(), data.end());
  EXPECT_TRUE(CreateDirectoryTree(wide + L"\\a\\b\\c"));
  EXPECT_TRUE(std::filesystem::is_directory(data + "/a/b/c"));
  EXPECT_TRUE(CreateDirectoryTree(L""));
  std::ofstream(data + "/file") << "x";
  EXPECT_FALSE(CreateDirectoryTree(wide + L"\\file\\sub"));
}

}  // namespace
