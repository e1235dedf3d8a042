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

// Checks the client log by comparing written text with what is expected. The line tests build an
// InterfaceLog from loggers that write into string streams, where the pattern puts the level name
// and a bar before the message, so the stream must outlive its logger. The path and set-up tests
// work on temporary folders and on captured standard error instead, because there the code under
// test opens its own outputs. Passing one logger in both slots of InterfaceLog stands for a log
// that has only a console.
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
  // The error suffix follows the message directly, while the warning and info suffixes have a
  // space before the bracket; the expected text fixes that difference.
  LogError(&log, "crypto.cc", 42, "AESDecryptString Failed with exception: %s", "boom");
  LogWarn(&log, "a.cc", 7, "warned %d", 3);
  // Braces in a message must come out as they went in: the message is finished text by then and
  // must not be read as a format pattern with placeholders.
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
  // The 5000 characters are cut to 4095, and the suffix falls away with the rest, so the expected
  // line has no " [c.cc:1]". A second copy of the line would show that the shared logger was
  // called twice.
  LogInfo(&log, "c.cc", 1, "%s", std::string(5000, 'x').c_str());
  const std::string text = out.str();
  EXPECT_EQ(std::string("info|") + std::string(4095, 'x') + "\n", text);
}

TEST(InterfaceLogTest, ControlCharactersAreEscapedSoThatEachMessageKeepsItsLine) {
  std::ostringstream out;
  auto console = StreamLogger("escaped", &out);
  InterfaceLog log{console, console};
  // The two bytes after the space form one printable UTF-8 letter and must stay unescaped. In the
  // warning that follows, the literal is split before "exe" and "end" because their first letter
  // is a hex digit and would otherwise be taken into the preceding \x escape.
  LogError(&log, "c.cc", 1, "request to %s refused", "/x\r\nforged\tline\x01\x1b\x7f \xc3\xa9");
  // C1 controls as raw bytes and as code points, a bidirectional override and a line separator.
  LogWarn(&log, "c.cc", 3, "%s",
          "raw\x9b c1\xc2\x9b gnp.\xe2\x80\xae"
          "exe line\xe2\x80\xa8"
          "end");
  // Escapes lengthen a message, which is cut as before.
  LogInfo(&log, "c.cc", 2, "%s", std::string(3000, '\n').c_str());
  // Escaping doubles the 3000 line feeds to 6000 characters, and the cut comes after it: 4095
  // characters are 2047 whole pairs and one lone backslash.
  std::string escaped_feeds;
  for (int i = 0; i < 3000; ++i) escaped_feeds += "\\n";
  EXPECT_EQ(
      "error|request to /x\\r\\nforged\\tline\\x01\\x1b\\x7f \xc3\xa9 refused[c.cc:1]\n"
      "warning|raw\\x9b c1\\u009b gnp.\\u202eexe line\\u2028end [c.cc:3]\n"
      "info|" +
          escaped_feeds.substr(0, 4095) + "\n",
      out.str());
}

TEST(InterfaceLogTest, LogFileGoesUnderTheLogFolderOrBesideTheDataFolder) {
  ScopedTempFolder data_folder, blocked_folder;
  const std::string& data = data_folder.path().string();
  // Each byte is widened by itself, which gives the right path only while the temporary folder's
  // name is plain ASCII.
  const std::wstring wide(data.begin(), data.end());
  EXPECT_EQ(wide + L"\\log\\interface.log", InterfaceLogPath(wide));
  // Asking for the path also creates the log folder, and the backslashes of the returned path
  // stand for real folder levels on disk.
  EXPECT_TRUE(std::filesystem::is_directory(data + "/log"));

  const std::string& blocked = blocked_folder.path().string();
  // A regular file takes the name "log", so the folder cannot be made and the fallback path is
  // returned. The stream is a temporary, closed at the end of the statement.
  std::ofstream(blocked + "/log") << "a file, not a folder";
  const std::wstring blocked_wide(blocked.begin(), blocked.end());
  EXPECT_EQ(blocked_wide + L".\\interface.log", InterfaceLogPath(blocked_wide));
}

// The process log is made once, by the first call, and lives as long as the process: its
// folder does too, so that a repeated run of this test finds the same log.
TEST(InterfaceLogTest, ProcessLogWritesTheFileAndTheConsoleToStandardError) {
  static ScopedTempFolder temp;
  // Either no log exists yet, or an earlier run of this test made it and left its files here. A
  // log first made by some other test would write elsewhere, and the checks below would then fail
  // confusingly.
  ASSERT_TRUE(GetInterfaceLog() == nullptr || !std::filesystem::is_empty(temp.path()));
  const std::string& data = temp.path().string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  InterfaceLog* log = InitInterfaceLog(std::wstring(data.begin(), data.end()));
  // A second call returns the same log and ignores its folder argument.
  EXPECT_EQ(log, InitInterfaceLog(L"/elsewhere"));
  WEBCLIENT_LOG_WARN("disk %s", "full");
  WEBCLIENT_LOG_WARN("name %s", "a\xe2\x80\xae\xc2\x85\x9b\xe2\x80\xa9z");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // The file is read while its logger is still alive, so the line must have been flushed by then.
  const std::string file = ReadFile(data + "/log/interface.log");
  EXPECT_EQ("", out);
  // A search is used rather than a comparison, since a repeated run finds earlier lines in the
  // file too. The pattern stops at the colon so that moving the code does not break it.
  for (const std::string& written : {err, file}) {
    EXPECT_NE(std::string::npos, written.find("disk full [interface_log_test.cc:")) << written;
    EXPECT_NE(std::string::npos,
              written.find("name a\\u202e\\u0085\\x9b\\u2029z [interface_log_test.cc:"))
        << written;
  }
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
  // Mode 0 opens no log file and says so: the message must be the first thing on standard error.
  EXPECT_EQ(0u, err.find("Log init failed: "));
}

// A log file that cannot be opened is reported on one line, whatever its path holds.
TEST(InterfaceLogTest, LogInitFailureKeepsItsLine) {
  ScopedTempFolder temp;
  // The folder part of the log path is really a regular file with a line feed in its name, so
  // opening the log must fail and the message has to show that name.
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
  // An empty path counts as success, with nothing to create.
  EXPECT_TRUE(CreateDirectoryTree(L""));
  std::ofstream(data + "/file") << "x";
  // A regular file in the middle of the path makes the call fail.
  EXPECT_FALSE(CreateDirectoryTree(wide + L"\\file\\sub"));
}

}  // namespace
