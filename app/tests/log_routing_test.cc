// Diagnostics reach the log file beside the executable and never standard error.
#include "app/log_routing.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace app
