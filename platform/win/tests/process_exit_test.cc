/*
 * Checks that windows still open when a program ends hear no message during its shutdown. One test
 * starts this same executable again, filtered to the other test, and names an empty notes file in
 * the child's environment. The child leaves windows, a timer and a posted message behind, then
 * sets a flag; from then on the window procedure appends a line for each message. The file must
 * still be empty after the child has exited with code 0.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace {

namespace fs = std::filesystem;

bool g_body_done = false;

// Notes every message heard after the test body ended in the file the parent named.
LRESULT CALLBACK NotingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages sent while the windows are created and focused are expected and not noted.
  if (g_body_done) {
    if (FILE* notes = std::fopen(std::getenv("WU_EXIT_NOTES"), "a")) {
      std::fprintf(notes, "heard %u\n", message);
      std::fclose(notes);
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Runs as its own process (see the next test): leaves windows and a timer behind and returns.
TEST(ProcessExitTest, ChildLeavesWindowsBehind) {
  // In an ordinary run the variable is unset and the test skips itself.
  if (std::getenv("WU_EXIT_NOTES") == nullptr) GTEST_SKIP() << "runs only as the child";
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = &NotingProc;
  window_class.lpszClassName = L"Noting";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  HWND top = CreateWindowExW(0, L"Noting", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(
      CreateWindowExW(0, L"Noting", nullptr, WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr),
      nullptr);
  // No message loop runs here, so the timer and the posted message are still pending when the body
  // returns.
  SetTimer(top, 1, 10, nullptr);
  PostMessageW(top, WM_APP, 0, 0);
  SetFocus(top);
  g_body_done = true;
}

TEST(ProcessExitTest, NoWindowHearsAnythingAtExit) {
  const ScopedTempFolder temp;
  const fs::path notes = temp.path() / "notes";
  std::ofstream(notes).close();
  std::string self = fs::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=ProcessExitTest.ChildLeavesWindowsBehind";
  char* argv[] = {self.data(), filter.data(), nullptr};
  std::string variable = "WU_EXIT_NOTES=" + notes.string();
  char* envp[] = {variable.data(), nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::stringstream heard;
  heard << std::ifstream(notes).rdbuf();
  EXPECT_EQ(heard.str(), "");
}

}  // namespace
