// Diagnostics reach the log file beside the executable and never standard error.
#include "app/log_routing.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/tests/skinshot_test_util.h"
#include "base/logging.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/ui_util.h"

namespace app {
namespace {

// Runs `emit` with standard error sent into a pipe; what it wrote there.
template <typename Emit>
std::string CaptureStandardError(Emit emit) {
  int fds[2];
  EXPECT_EQ(pipe2(fds, O_NONBLOCK), 0);
  fflush(stderr);
  const int saved = dup(2);
  dup2(fds[1], 2);
  close(fds[1]);
  emit();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string captured;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) captured.append(buffer, n);
  close(fds[0]);
  return captured;
}

TEST(LogRoutingTest, ErrorsGlibWarningsAndMessageBoxesGoToTheLogFileOnly) {
  RouteDiagnosticsToLog();
  // Installing twice changes nothing.
  RouteDiagnosticsToLog();
  const std::string tag = "routing-" + std::to_string(getpid()) + "-";
  const std::string err = CaptureStandardError([&] {
    // windows.h takes the name ERROR, so the message is made by hand.
    cr_base::LogMessage(__FILE__, __LINE__, cr_base::LOG_ERROR).stream() << tag << "error";
    g_log(nullptr, G_LOG_LEVEL_WARNING, "%sglib", tag.c_str());
    g_log_structured("Pango", G_LOG_LEVEL_WARNING, "MESSAGE", "%sstructured", tag.c_str());
    const std::wstring box = cr_base::SysUTF8ToWide(tag + "box");
    MessageBoxW(nullptr, box.c_str(), L"UIFW", MB_OK);
  });
  EXPECT_EQ(err, "");

  const std::string log = ReadFile(cr_base::SysWideToUTF8(uiext::GetExeDirectory()) + "/debug.log");
  for (const char* what : {"error", "glib", "structured", "box"}) {
    EXPECT_NE(log.find(tag + what), std::string::npos) << what;
  }
  EXPECT_NE(log.find("Pango: " + tag + "structured"), std::string::npos);
}

// An installed renderer cannot write beside itself (here its debug.log is a folder); a skin whose
// folder holds debug.log as a symbolic link to a file of the user's, and names an image whose
// name holds a line break, C1 and bidirectional controls, neither reaches that file nor forges a
// line: the log goes to the user's state folder, the name escaped on one line.
TEST(LogRoutingTest, AHostileSkinFolderNeitherHoldsNorForgesTheLog) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  const std::string skin = dir + "/skin";
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/bin/debug.log").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(skin.c_str(), 0755), 0);
  WriteFile(skin + "/victim", "kept\n");
  ASSERT_EQ(symlink((skin + "/victim").c_str(), (skin + "/debug.log").c_str()), 0);
  const std::string name = "a\n[ERROR:x.cc(1)] forged \xc2\x9b\xe2\x80\xae.png";
  // Wider than any image may be, so that its refusal is logged with its name.
  WriteFile(skin + "/" + name, SolidPng(40000, 1, 0, 0, 0, 255));
  RunOptions options;
  options.program = CopyRenderer(dir + "/bin");
  options.working_folder = skin;
  options.env = {"XDG_STATE_HOME=" + dir + "/state"};
  const RunResult run = RunSkinshot(
      "<Window size=\"20,10\"><VerticalLayout bkimage=\"" + name + "\"/></Window>", options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");

  EXPECT_EQ(ReadFile(skin + "/victim"), "kept\n");
  const std::string log = ReadFile(dir + "/state/skinshot/debug.log");
  EXPECT_NE(log.find("] image a\\n[ERROR:x.cc(1)] forged \\u009b\\u202e.png is "
                     "not loaded"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

}  // namespace
}  // namespace app
