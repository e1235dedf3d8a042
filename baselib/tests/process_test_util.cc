// A copy of /bin/sleep under a name no other process has.
#include "process_test_util.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace cr_base {

UniqueSleepProgram::UniqueSleepProgram() {
  static std::atomic<int> serial{0};
  // Short enough to stay whole in the kernel's 15-character process name.
  name_ = L"slp" + std::to_wstring(getpid() % 100000) + L"x" + std::to_wstring(serial++);
  path_ = PathOf(folder_).Append(name_).value();
  std::filesystem::copy_file("/bin/sleep", PathOf(folder_).Append(name_).AsUTF8Unsafe());
}

std::wstring UniqueSleepProgram::CommandLine(int seconds) const {
  return path_ + L" " + std::to_wstring(seconds);
}

}  // namespace cr_base
