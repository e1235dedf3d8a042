// Tests of log lines, the log file, severities, handlers and the checks that end the process.
#include "base/logging.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <regex.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "base/command_line.h"
#include "file_test_util.h"
#include "platform/memory/tests/scoped_environment_variable_test_util.h"
#include "win/user.h"

namespace cr_base {
namespace {

// Drives the logging functions from end to end and checks the text that comes out: in the log
// file, read back through ReadFile, in captured standard error, or in a string filled by a
// handler. The LoggingTest fixture points the log at a new temporary folder before a case and
// restores the settings after it, since level, items and handlers are global to the process. Cases
// that need another destination, size limit or check mode call BaseInitLoggingImpl again. Checks
// that end the process run as death tests outside the fixture.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each char becomes one wchar_t with no UTF-8 decoding, so the paths passed in must be ASCII.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Whether the whole text matches the POSIX extended expression.
bool FullMatch(const std::string& text, const std::string& pattern) {
  regex_t expression;
  // The anchors bind tighter than a top-level |, so an alternation in a pattern needs its own
  // parentheses, as in (child|thread). Without REG_NEWLINE a line feed is an ordinary character: a
  // pattern for a whole line has to spell out the final one, and .* runs across it.
  if (regcomp(&expression, ("^" + pattern + "$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
    ADD_FAILURE() << "bad pattern " << pattern;
    return false;
  }
  const bool matched = regexec(&expression, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&expression);
  return matched;
}

// Logs into a file of its own in a fresh folder, and puts the defaults back afterwards.
class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty dir_ the path below would become /test.log in the root folder.
    ASSERT_FALSE(dir_.empty());
    log_path_ = dir_ + "/test.log";
    // The last argument is the size above which an old log is not appended to; the largest signed
    // 32-bit value keeps that rule out of the way.
    ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                    DELETE_OLD_LOG_FILE,
                                    DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  }

  void TearDown() override {
    CloseLogFile();
    SetMinLogLevel(LOG_INFO);
    // By default just the third item, the date and time, is on; the process id, thread id and the
    // extra number are off.
    SetLogItems(false, false, true, false);
    SetLogMessageHandler(nullptr);
    SetLogAssertHandler(nullptr);
    SetLogReportHandler(nullptr);
  }

  std::string LogText() { return ReadFile(log_path_); }

  // Must be declared before dir_, which is initialised from it: members are initialised in the
  // order of declaration.
  const ScopedTempFolder temp_;
  const std::string dir_ = temp_.path().string();
  std::string log_path_;
};

TEST_F(LoggingTest, ErrorLineGoesToFileAndStandardError) {
  testing::internal::CaptureStderr();
  // Building LogMessage directly fixes the file name and line number. The folder part goes, with
  // backslashes and slashes both counting as separators, which leaves a.cc. The text is complete
  // only when the temporary dies at the end of the statement, so the checks come after it.
  LogMessage("C:\\src\\dir/a.cc", 105, LOG_ERROR).stream() << "broken " << 42;
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string line = "\\[[0-9]{4}/[0-9]{6}:ERROR:a\\.cc\\(105\\)\\] broken 42\n";
  EXPECT_TRUE(FullMatch(err, line)) << err;
  EXPECT_TRUE(FullMatch(LogText(), line)) << LogText();
}

TEST_F(LoggingTest, InfoGoesOnlyToTheFile) {
  testing::internal::CaptureStderr();
  LOG(INFO) << "quiet";
  LOG(WARNING) << L"wide \x4e2d";
  // INFO and WARNING stay out of standard error, unlike the ERROR line of the test above.
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  const std::string text = LogText();
  EXPECT_NE(std::string::npos, text.find(":INFO:logging_test.cc(")) << text;
  EXPECT_NE(std::string::npos, text.find("] quiet\n")) << text;
  EXPECT_NE(std::string::npos, text.find(":WARNING:")) << text;
  // The wide character U+4E2D arrives in the file as its three UTF-8 bytes e4 b8 ad.
  EXPECT_NE(std::string::npos, text.find("] wide \xe4\xb8\xad\n")) << text;
}

TEST_F(LoggingTest, MinimumSeverity) {
  SetMinLogLevel(LOG_ERROR);
  LOG(WARNING) << "dropped";
  LOG_IF(ERROR, false) << "dropped too";
  // Captured just to keep the ERROR line out of the test's own output, so the result is dropped.
  testing::internal::CaptureStderr();
  LOG_IF(ERROR, true) << "kept";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, LogText().find("dropped"));
  EXPECT_NE(std::string::npos, LogText().find("kept"));
  // The level is capped at ERROR_REPORT, so raising it cannot filter out reports or fatal
  // messages.
  SetMinLogLevel(LOG_FATAL);
  EXPECT_EQ(LOG_ERROR_REPORT, GetMinLogLevel());
  SetMinLogLevel(LOG_INFO);
  // Verbosity mirrors the minimum level: level 0 gives verbosity 0, and the level -2 set in a
  // later test lets VLOG(2) through.
  EXPECT_EQ(0, GetVlogVerbosity());
}

TEST_F(LoggingTest, ProcessAndThreadIdsComeFirst) {
  // Everything but the date and time is on, so the line starts with process id, thread id and one
  // more number.
  SetLogItems(true, true, false, true);
  LOG(INFO) << "ids";
  const std::string expected_start =
      "[" + std::to_string(getpid()) + ":" + std::to_string(gettid()) + ":";
  const std::string text = LogText();
  EXPECT_EQ(0u, text.find(expected_start)) << text;
  // The ids were compared with their real values above; the third number cannot be predicted, so
  // only its being digits is checked.
  EXPECT_TRUE(FullMatch(text, "\\[[0-9]+:[0-9]+:[0-9]+:INFO:.*")) << text;
}

TEST_F(LoggingTest, SystemErrorText) {
  testing::internal::CaptureStderr();
  // Set after the capture has started, because that makes system calls which may change errno, and
  // the message takes its text from errno as it stands.
  errno = ENOENT;
  LOG_GETLASTERROR(ERROR) << "open failed";
  EXPECT_EQ(ENOENT, errno);  // logging keeps the thread's error code
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("] open failed: No such file or directory\n")) << err;
}

TEST_F(LoggingTest, VerboseLoggingIsOffByDefault) {
  VLOG(1) << "verbose";
  EXPECT_FALSE(VLOG_IS_ON(1));
  // Level 0 counts as INFO and passes the default minimum of 0; verbose levels from 1 up do not.
  EXPECT_TRUE(VLOG_IS_ON(0));
  EXPECT_EQ(std::string::npos, LogText().find("verbose"));
  SetMinLogLevel(-2);
  VLOG(2) << "chatty";
  EXPECT_NE(std::string::npos, LogText().find(":VERBOSE2:logging_test.cc(")) << LogText();
}

TEST_F(LoggingTest, DebugChecksStayOff) {
  int evaluated = 0;
  // A disabled check must not evaluate its condition, so evaluated stays 0. Code must therefore
  // not rely on side effects inside a DCHECK.
  DCHECK(++evaluated == 100);
  DCHECK_EQ(++evaluated, 100);
  // With debug checks off this neither logs nor stops the test.
  NOTREACHED();
  EXPECT_EQ(0, evaluated);
  EXPECT_EQ("", LogText());
}

TEST_F(LoggingTest, EnabledDebugChecksReportAndCarryOn) {
  // Initialising again replaces the settings made in SetUp; what matters here is that the debug
  // checks are now on.
  ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  ENABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  testing::internal::CaptureStderr();
  // A failed debug check logs as ERROR_REPORT and not as FATAL, which is why the statements after
  // it still run.
  DCHECK(1 == 2) << "dcheck";
  DCHECK_EQ(3, 4);
  DCHECK(true);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find(":ERROR_REPORT:logging_test.cc(")) << err;
  EXPECT_NE(std::string::npos, err.find("] Check failed: 1 == 2. dcheck\n")) << err;
  // The comparison form adds the values of both operands to the expression text.
  EXPECT_NE(std::string::npos, err.find("] Check failed: 3 == 4 (3 vs. 4)\n")) << err;
}

// Lines from many threads, and from several processes in the cross-process lock mode, never mix.
TEST_F(LoggingTest, ConcurrentWritersKeepLinesWhole) {
  constexpr int kLines = 200;
  // A long payload gives lines more chance to be torn or mixed if the locking fails.
  const std::string payload(300, 'p');
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    // The children are forked before the threads below start. A child has only the thread that
    // called fork, so a lock held by another thread at that moment would stay locked in it for
    // good.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A process of its own opens the file afresh.
      CloseLogFile();
      for (int i = 0; i < kLines; ++i) LOG(INFO) << "child " << payload;
      // Ends the child here, without the exit handlers it inherited and without running on into
      // the rest of the test program.
      _exit(0);
    }
    children.push_back(pid);
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&payload] {
      for (int i = 0; i < kLines; ++i) LOG(INFO) << "thread " << payload;
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Both children must have ended before the file is read, or some of their lines could be missing
  // from the count.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream lines(LogText());
  const std::string whole =
      "\\[[0-9]{4}/[0-9]{6}:INFO:logging_test\\.cc\\([0-9]+\\)\\] (child|thread) p{300}";
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    ASSERT_TRUE(FullMatch(line, whole)) << line;
  }
  // 4 threads and 2 children write 200 lines each, 1200 in all; a smaller count means that lines
  // were lost or overwritten.
  EXPECT_EQ(6 * kLines, count);
}

// A process writes at most 1 MiB of whole lines to the log, then one line saying that the rest is
// dropped; nothing after it. A forked process counts its own bytes, whatever its parent wrote.
TEST_F(LoggingTest, AProcessWritesAtMostOneMebibyte) {
  const std::string parent_payload(1000, 'p');
  // These lines come to more than 600000 bytes. If the child went on from its parent's count, it
  // would stop far short of the lower limit checked below.
  for (int i = 0; i < 600; ++i) LOG(INFO) << parent_payload;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string payload(1000, 'c');
    // 1100 lines of over 1000 bytes exceed 1.1 million bytes, past the bound of 1048576, so the
    // last of them must be dropped.
    for (int i = 0; i < 1100; ++i) LOG(INFO) << payload;
    // This text does not pass through LOG, yet it has to obey the same bound: nothing may follow
    // the notice.
    WriteToLogFile("after the bound\n");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::istringstream lines(LogText());
  std::string line;
  size_t child_bytes = 0;
  int parent_lines = 0;
  for (; std::getline(lines, line);) {
    if (FullMatch(line, "\\[[0-9]{4}/[0-9]{6}:INFO:logging_test\\.cc\\([0-9]+\\)\\] p{1000}")) {
      ++parent_lines;
      continue;
    }
    // Leaves the loop with the notice still in line, where the checks below look for it.
    if (line.find("further lines are dropped") != std::string::npos) break;
    ASSERT_TRUE(
        FullMatch(line, "\\[[0-9]{4}/[0-9]{6}:INFO:logging_test\\.cc\\([0-9]+\\)\\] c{1000}"))
        << line;
    // The + 1 stands for the line feed that getline removed.
    child_bytes += line.size() + 1;
  }
  EXPECT_EQ(parent_lines, 600);
  EXPECT_LE(child_bytes, size_t{1} << 20);
  // Writing stops at the first line that no longer fits. A line takes under 1100 bytes, so less
  // than that may remain unused below the bound.
  EXPECT_GT(child_bytes, (size_t{1} << 20) - 1100);
  EXPECT_NE(std::string::npos, line.find("further lines are dropped")) << line;
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

// A handler is a plain function pointer and cannot capture, so the tests reach it through globals.
// g_seen points to a string local to the test, which is why the handler has to be removed when the
// case ends, as TearDown does.
bool g_swallow = false;
std::string* g_seen = nullptr;

bool RecordingHandler(int severity, const char*, int line, size_t message_start,
                      const std::string& str) {
  *g_seen +=
      std::to_string(severity) + "@" + std::to_string(line) + ":" + str.substr(message_start);
  return g_swallow;
}

TEST_F(LoggingTest, MessageHandlerSeesEveryMessageAndMaySwallowIt) {
  std::string seen;
  g_seen = &seen;
  g_swallow = false;
  SetLogMessageHandler(RecordingHandler);
  EXPECT_EQ(RecordingHandler, GetLogMessageHandler());
  LogMessage("x.cc", 7, LOG_INFO).stream() << "shown";
  EXPECT_EQ("0@7:shown\n", seen);
  EXPECT_NE(std::string::npos, LogText().find("shown"));

  // A swallowed FATAL message does not end the process.
  g_swallow = true;
  LOG(FATAL) << "swallowed";
  // The handler still received the message, FATAL being severity 4, although the file did not.
  EXPECT_NE(std::string::npos, seen.find("4@"));
  EXPECT_EQ(std::string::npos, LogText().find("swallowed"));
}

std::string* g_asserted = nullptr;
// Overwrites the string, so only the latest message is kept. It serves as assert handler and as
// report handler, and g_asserted must point to a live string while it is installed.
void RecordAssert(const std::string& str) { *g_asserted = str; }

TEST_F(LoggingTest, AssertAndReportHandlers) {
  std::string asserted;
  g_asserted = &asserted;
  SetLogAssertHandler(RecordAssert);
  testing::internal::CaptureStderr();
  // With an assert handler installed, the failed check is passed to it and the process goes on to
  // the lines below.
  CHECK(1 + 1 == 3) << "math";
  testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, asserted.find(":FATAL:logging_test.cc(")) << asserted;
  EXPECT_NE(std::string::npos, asserted.find("] Check failed: 1 + 1 == 3. math\n")) << asserted;

  std::string reported;
  // A second string keeps the report apart from the assertion text recorded above.
  g_asserted = &reported;
  SetLogReportHandler(RecordAssert);
  testing::internal::CaptureStderr();
  LOG(ERROR_REPORT) << "report";
  testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, reported.find(":ERROR_REPORT:")) << reported;
}

// Holds the latest message box and the number of boxes so far, so that a second box cannot pass
// unnoticed by overwriting the first.
struct ShownBox {
  std::wstring text;
  std::wstring caption;
  UINT type = 0;
  int count = 0;
};
ShownBox* g_shown_box = nullptr;
// Assigning to the std::wstring members copies the text, so the record does not depend on the
// caller's buffers.
void RecordMessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  g_shown_box->text = text;
  g_shown_box->caption = caption;
  g_shown_box->type = type;
  ++g_shown_box->count;
}

TEST_F(LoggingTest, UnhandledReportShowsAMessageBoxOnlyWhenDialogsAreOn) {
  ShownBox box;
  g_shown_box = &box;
  SetMessageBoxSink(RecordMessageBox);
  testing::internal::CaptureStderr();
  LOG(ERROR_REPORT) << "quiet";
  EXPECT_EQ(0, box.count);

  SetShowErrorDialogs(true);
  // The three bytes are the UTF-8 form of U+6587, which must appear in the box as one wide
  // character.
  LOG(ERROR_REPORT) << "shown \xE6\x96\x87";
  LOG(ERROR) << "not a report";
  std::string reported;
  g_asserted = &reported;
  // From here on a handler takes the reports, so the next one must not bring up a box.
  SetLogReportHandler(RecordAssert);
  LOG(ERROR_REPORT) << "handled";
  // TearDown does not reset the dialogs or the sink, so it is done here, before g_shown_box is
  // left pointing at a box that is gone.
  SetShowErrorDialogs(false);
  SetMessageBoxSink(nullptr);
  testing::internal::GetCapturedStderr();

  // Of the four messages only the second counts: the first came with dialogs off, the third is a
  // plain ERROR and the fourth went to the handler.
  EXPECT_EQ(1, box.count);
  EXPECT_NE(std::wstring::npos, box.text.find(L"] shown \u6587\n")) << box.text.size();
  EXPECT_EQ(L"Fatal error", box.caption);
  // Masked to the two flags under test, so the type may carry others as well.
  EXPECT_EQ(static_cast<UINT>(MB_ICONHAND | MB_TOPMOST), box.type & (MB_ICONHAND | MB_TOPMOST));
  EXPECT_NE(std::string::npos, reported.find("handled")) << reported;
}

TEST_F(LoggingTest, TooLargeFileStartsAfreshKeepingTheOldOne) {
  LOG(INFO) << "first";
  ASSERT_NE(std::string::npos, LogText().find("first"));
  // The line already written is longer than the limit of 10 bytes, so the file is moved to the
  // .old name and the next message starts an empty one.
  ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 10));
  LOG(INFO) << "second";
  const std::string text = LogText();
  EXPECT_EQ(std::string::npos, text.find("first")) << text;
  EXPECT_NE(std::string::npos, text.find("second")) << text;
  const std::string old = ReadFile(log_path_ + ".old");
  EXPECT_NE(std::string::npos, old.find("first")) << old;
  EXPECT_EQ(std::string::npos, old.find("second")) << old;

  // With a large limit the same file is opened for appending, so the second message stays.
  ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  LOG(INFO) << "third";
  EXPECT_NE(std::string::npos, LogText().find("second"));
}

TEST_F(LoggingTest, DefaultFileIsBesideTheExecutable) {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(length, 0);
  // readlink does not terminate the text with a null, so the string is built from the returned
  // length.
  std::string exe_path(exe, length);
  const std::string default_log = exe_path.substr(0, exe_path.rfind('/') + 1) + "debug.log";
  // A null path selects the default file.
  ASSERT_TRUE(BaseInitLoggingImpl(nullptr, LOG_ONLY_TO_FILE, LOCK_LOG_FILE, APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  // This log lies outside the temporary folder and is appended to, so it may hold lines of earlier
  // runs; the process id tells this run's line from theirs.
  const std::string marker = "beside the executable " + std::to_string(getpid());
  LOG(INFO) << marker;
  CloseLogFile();
  EXPECT_NE(std::string::npos, ReadFile(default_log).find("] " + marker + "\n"));
}

// A log that cannot be opened, that is no regular file (a FIFO, even one with a reader, or a
// device: writing there could block or go nowhere) or that is a symbolic link (which could lead
// the lines into any file of the user's) gives way to debug.log in the user's state folder, made
// for its owner alone; never to the working folder, which a skin may control.
TEST_F(LoggingTest, UnusableFileGivesWayToTheUsersStateFolder) {
  const std::string state = dir_ + "/state";
  // Puts the state folder inside the temporary one, so that the test leaves the user's real log
  // alone.
  const ScopedEnvironmentVariable state_home("XDG_STATE_HOME", state);
  // With no reader, opening this FIFO for writing would block, or fail if opened non-blocking.
  ASSERT_EQ(0, mkfifo((dir_ + "/fifo.log").c_str(), 0644));
  ASSERT_EQ(0, mkfifo((dir_ + "/read-fifo.log").c_str(), 0644));
  // O_NONBLOCK lets this open return without a writer. Once a reader exists, opening the FIFO for
  // writing succeeds, so the logger has to refuse it by its type and cannot count on a failed
  // open.
  const int reader = open((dir_ + "/read-fifo.log").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(0, mkdir((dir_ + "/folder.log").c_str(), 0755));
  {
    std::ofstream victim(dir_ + "/victim");
    victim << "kept\n";
  }
  // Following this link would append log lines to victim, whose content is compared at the end.
  ASSERT_EQ(0, symlink((dir_ + "/victim").c_str(), (dir_ + "/link.log").c_str()));
  char old_dir[4096];
  ASSERT_NE(nullptr, getcwd(old_dir, sizeof(old_dir)));
  // Makes the temporary folder the working folder, so that a debug.log wrongly written there would
  // be found by the check below. The old one is restored after the loop, as the whole process
  // shares it.
  ASSERT_EQ(0, chdir(dir_.c_str()));
  for (const std::string& name :
       {dir_ + "/no/such/dir/x.log", dir_ + "/fifo.log", dir_ + "/read-fifo.log",
        dir_ + "/folder.log", dir_ + "/link.log", std::string("/dev/null")}) {
    // Initialisation is expected to succeed for these names too; the fallback shows only in where
    // the line ends up.
    EXPECT_TRUE(BaseInitLoggingImpl(Widen(name).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                    APPEND_TO_OLD_LOG_FILE,
                                    DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
    // The cases all append to one debug.log, so the message carries the name to tell them apart.
    LOG(INFO) << "fallback from " << name;
    CloseLogFile();
    EXPECT_NE(std::string::npos,
              ReadFile(state + "/skinshot/debug.log").find("fallback from " + name))
        << name;
  }
  ASSERT_EQ(0, chdir(old_dir));
  close(reader);
  char drained[64];
  EXPECT_LE(read(reader, drained, sizeof(drained)), 0);
  EXPECT_EQ("kept\n", ReadFile(dir_ + "/victim"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/debug.log"));
  struct stat folder;
  ASSERT_EQ(0, stat((state + "/skinshot").c_str(), &folder));
  // st_mode also holds the file type, so it is masked down to the permission bits.
  EXPECT_EQ(0700u, folder.st_mode & 0777);

  // Without an absolute XDG_STATE_HOME the state folder is ~/.local/state, each folder made
  // for its owner alone.
  const ScopedEnvironmentVariable relative_state("XDG_STATE_HOME", std::string("relative"));
  const ScopedEnvironmentVariable home("HOME", dir_ + "/home");
  // Only home is made by the test; .local and the folders below it are left to the logger, and the
  // mode of .local is checked at the end.
  ASSERT_EQ(0, mkdir((dir_ + "/home").c_str(), 0755));
  EXPECT_TRUE(BaseInitLoggingImpl(Widen(dir_ + "/folder.log").c_str(), LOG_ONLY_TO_FILE,
                                  LOCK_LOG_FILE, APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  LOG(INFO) << "under home";
  CloseLogFile();
  EXPECT_NE(std::string::npos,
            ReadFile(dir_ + "/home/.local/state/skinshot/debug.log").find("under home"));
  ASSERT_EQ(0, stat((dir_ + "/home/.local").c_str(), &folder));
  EXPECT_EQ(0700u, folder.st_mode & 0777);
}

// Whatever a message holds (a name from markup with line breaks, terminal controls, C1 controls
// or bidirectional overrides), it is one line of the file, its controls written as escapes.
TEST_F(LoggingTest, EveryMessageKeepsToOneLine) {
  // The text holds a CR LF followed by what looks like a new line's prefix, a terminal escape,
  // U+009B both as UTF-8 and as a stray byte, then U+202E and U+2028. The last character is
  // ordinary text and must come through unchanged.
  LOG(INFO) << "image a\r\n[0101/000000:ERROR:forged.cc(1)] line\x1b[2J\xc2\x9b\x9b"
            << "\xe2\x80\xae\xe2\x80\xa8 \xe5\xae\x8b";
  // The inner line feed is escaped, while the final one is kept as the end of the line.
  WriteToLogFile("handler\nline\n");
  std::istringstream lines(LogText());
  std::string message, handler, rest;
  ASSERT_TRUE(std::getline(lines, message));
  ASSERT_TRUE(std::getline(lines, handler));
  EXPECT_FALSE(std::getline(lines, rest)) << rest;
  EXPECT_TRUE(message.ends_with(
      "] image a\\r\\n[0101/000000:ERROR:forged.cc(1)] line\\x1b[2J\\u009b\\x9b\\u202e\\u2028 "
      "\xe5\xae\x8b"))
      << message;
  EXPECT_EQ("handler\\nline", handler);
}

// A full log whose ".old" name cannot be written (a folder holds it) is emptied all the same,
// its first line saying that the previous lines are lost, so that it never grows past its bound.
TEST_F(LoggingTest, FullFileWhoseOldNameCannotBeWrittenStartsAfreshAllTheSame) {
  // A file cannot be renamed onto a folder, so this makes keeping the old log fail.
  ASSERT_EQ(0, mkdir((log_path_ + ".old").c_str(), 0755));
  LOG(INFO) << "first";
  ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 10));
  LOG(INFO) << "second";
  const std::string text = LogText();
  EXPECT_EQ(0u, text.find("[logging] the full log could not be kept")) << text;
  EXPECT_EQ(std::string::npos, text.find("first")) << text;
  EXPECT_NE(std::string::npos, text.find("second")) << text;
  EXPECT_TRUE(std::filesystem::is_directory(log_path_ + ".old"));
}

// A fatal signal's handler writes through the file already open, or opens it where a message
// would.
TEST_F(LoggingTest, SignalHandlerLinesReachTheLogFile) {
  // Done while ordinary code may still allocate memory and take locks, which a signal handler must
  // not do.
  PrepareLogFileForSignalHandlers();
  LOG(INFO) << "open";
  WriteToLogFileFromSignalHandler("[fatal] through the open file\n");
  // With the file closed, the next call has to open it by itself and append after the lines
  // already there.
  CloseLogFile();
  WriteToLogFileFromSignalHandler("[fatal] opened afresh\n");
  const std::string text = LogText();
  EXPECT_NE(std::string::npos, text.find("] open\n[fatal] through the open file\n")) << text;
  EXPECT_TRUE(text.ends_with("[fatal] opened afresh\n")) << text;
}

TEST_F(LoggingTest, NoFileDestination) {
  EXPECT_TRUE(BaseInitLoggingImpl(nullptr, LOG_NONE, LOCK_LOG_FILE, APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  LOG(INFO) << "nowhere";
  testing::internal::CaptureStderr();
  EXPECT_TRUE(BaseInitLoggingImpl(nullptr, LOG_ONLY_TO_SYSTEM_DEBUG_LOG, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  // This destination sends even INFO to standard error, which the file destination reserves for
  // ERROR and above.
  LOG(INFO) << "debug output";
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("] debug output\n"));
  // Neither destination includes a file, so the log named in SetUp must stay without a line.
  EXPECT_EQ("", LogText());
}

TEST_F(LoggingTest, VerboseSwitchesTakeEffectAtInitialisation) {
  // The command line is shared by the process: it is reset here so that Init starts afresh, and
  // again at the end so that the switches do not reach later tests.
  CommandLine::Reset();
  const char* const argv[] = {"prog", "--v=1", "--vmodule=logging_test=3"};
  ASSERT_TRUE(CommandLine::Init(3, argv));
  ASSERT_TRUE(BaseInitLoggingImpl(Widen(log_path_).c_str(), LOG_ONLY_TO_FILE, LOCK_LOG_FILE,
                                  APPEND_TO_OLD_LOG_FILE,
                                  DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF));
  // --v=1 turns into a minimum level of -1. --vmodule gives this source file, named without its
  // extension, a level of its own, so VLOG(3) is on here although the general level is 1.
  EXPECT_EQ(-1, GetMinLogLevel());
  EXPECT_TRUE(VLOG_IS_ON(3));
  EXPECT_FALSE(VLOG_IS_ON(4));
  VLOG(3) << "module level";
  EXPECT_NE(std::string::npos, LogText().find("] module level\n"));
  CommandLine::Reset();
}

// The checks that end the process run in a child process.
TEST(LoggingDeathTest, FailedCheckEndsTheProcess) {
  // In this style the child starts the program anew and runs the test again up to its check, so
  // the statements before a check must bear being repeated. It does not depend on threads or locks
  // left by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Errors reach standard error whatever the destination; keep the log file out of it.
  BaseInitLoggingImpl(nullptr, LOG_NONE, LOCK_LOG_FILE, APPEND_TO_OLD_LOG_FILE,
                      DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS, 0x7FFFFFFF);
  // A fatal message ends the process by an ordinary exit with code 1 and not by a signal.
  EXPECT_EXIT(CHECK(false) << "why", testing::ExitedWithCode(1),
              R"(:FATAL:logging_test\.cc\([0-9]+\)\] Check failed: false\. why)");
  const int a = 1;
  const int b = 2;
  EXPECT_EXIT(CHECK_EQ(a, b), testing::ExitedWithCode(1), R"(Check failed: a == b \(1 vs\. 2\))");
  // 2 to the power 40 does not fit in 32 bits, so the printed 1099511627776 shows that the value
  // is not cut when compared with an int.
  const int64_t big = int64_t{1} << 40;
  EXPECT_EXIT(CHECK_LT(big, 5), testing::ExitedWithCode(1),
              R"(Check failed: big < 5 \(1099511627776 vs\. 5\))");
  // RawLog ends the process on FATAL as well, after adding the line feed that the text lacks.
  EXPECT_EXIT(RawLog(LOG_FATAL, "raw fatal"), testing::ExitedWithCode(1), "raw fatal\n");
}

TEST(LoggingDeathTest, PassingChecksDoNothing) {
  CHECK(true) << "never";
  CHECK_EQ(1, 1);
  CHECK_NE(1, 2);
  CHECK_LE(1, 1);
  CHECK_GE(2, 1);
  CHECK_GT(2, 1);
  // The forms take an `else` of the caller's `if`.
  bool else_ran = false;
  // If the macro expanded to a bare if, it would take this else for itself and else_ran would stay
  // false.
  if (false)
    CHECK_EQ(1, 1);
  else
    else_ran = true;
  EXPECT_TRUE(else_ran);
}

TEST(RawLogTest, AddsTheMissingLineFeed) {
  testing::internal::CaptureStderr();
  RawLog(LOG_ERROR, "raw");
  // Text that already ends in a line feed gets no second one.
  RawLog(LOG_ERROR, "line\n");
  EXPECT_EQ("raw\nline\n", testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace cr_base
