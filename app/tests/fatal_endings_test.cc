// Running out of memory ends as the error exit; every other crash keeps its signal and leaves one
// line naming it in the log.
#include "app/fatal_endings.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/log_routing.h"
#include "app/tests/skinshot_test_util.h"
#include "base/logging.h"

namespace app {
namespace {

// The child is forked (the default style), so that it writes the parent's files.
class FatalEndingsTest : public ::testing::Test {
 protected:
  // In the child: the log goes to the test's file and standard output to another, and the
  // renderer's endings are in place.
  void PrepareChild() const {
    const std::wstring log(log_.begin(), log_.end());
    cr_base::BaseInitLoggingImpl(log.c_str(), cr_base::LOG_ONLY_TO_FILE, cr_base::LOCK_LOG_FILE,
                                 cr_base::APPEND_TO_OLD_LOG_FILE,
                                 cr_base::DISABLE_DCHECK_FOR_NON_OFFICIAL_RELEASE_BUILDS,
                                 0x7FFFFFFF);
    const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(out, STDOUT_FILENO);
    RouteDiagnosticsToLog();
    InstallFatalEndings();
  }

  const ScopedTempFolder temp_;
  const std::string log_ = temp_.path().string() + "/debug.log";
  const std::string out_ = temp_.path().string() + "/out";
};

TEST_F(FatalEndingsTest, CrashesKeepTheirSignalAndLeaveOneLineNamingThem) {
  struct Case {
    const char* name;
    void (*crash)();
    int signal;
    const char* line;
  };
  const Case cases[] = {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    {"segmentation fault", [] { raise(SIGSEGV); }, SIGSEGV,
     "[fatal] the process ends on signal 11 (SIGSEGV)\n"},
#endif
    {"abort", [] { abort(); }, SIGABRT, "[fatal] the process ends on signal 6 (SIGABRT)\n"},
    {"uncaught exception",
     [] { std::thread([] { throw std::runtime_error("broken\ntree"); }).join(); }, SIGABRT,
     "] [fatal] the process ends on an uncaught exception: broken\\ntree\n"},
    {"failed check", [] { CHECK(false) << "why"; }, SIGABRT, "] Check failed: false. why\n"},
    {"GLib error", [] { g_error("no such %s", "thing"); }, SIGTRAP,
     "[fatal] the process ends on signal 5 (SIGTRAP)\n"},
  };
  for (const Case& c : cases) {
    unlink(log_.c_str());
    EXPECT_EXIT(
        {
          PrepareChild();
          c.crash();
        },
        ::testing::KilledBySignal(c.signal), "")
        << c.name;
    const std::string log = ReadFile(log_);
    EXPECT_TRUE(log.ends_with(c.line)) << c.name << ": " << log;
    EXPECT_EQ(log.find("[fatal]"), log.rfind("[fatal]")) << c.name << ": " << log;
    EXPECT_EQ(ReadFile(out_), "") << c.name;
  }
}

TEST_F(FatalEndingsTest, RunningOutOfMemoryIsTheErrorExit) {
  struct Case {
    const char* name;
    void (*fail)();
  };
  const Case cases[] = {
      {"operator new", [] { std::thread([] { throw std::bad_alloc(); }).join(); }},
      {"GLib's allocator",
       [] { g_error("%s: failed to allocate %" G_GSIZE_FORMAT " bytes", "gmem.c:1", gsize{99}); }},
  };
  for (const Case& c : cases) {
    unlink(log_.c_str());
    EXPECT_EXIT(
        {
          PrepareChild();
          c.fail();
        },
        ::testing::ExitedWithCode(1), "")
        << c.name;
    EXPECT_EQ(ReadFile(out_), kErrorExitMessage) << c.name;
    EXPECT_EQ(ReadFile(log_).find("[fatal]"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace app
