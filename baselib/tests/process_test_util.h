// A copy of /bin/sleep under a name no other process has, so that tests can find, count and
// kill their own children by executable name.
#pragma once

#include <string>

#include "file_test_util.h"

namespace cr_base {

class UniqueSleepProgram {
 public:
  UniqueSleepProgram();
  UniqueSleepProgram(const UniqueSleepProgram&) = delete;
  UniqueSleepProgram& operator=(const UniqueSleepProgram&) = delete;

  // The executable's file name, as the process list shows it.
  const std::wstring& name() const { return name_; }
  // The command line that sleeps for `seconds`.
  std::wstring CommandLine(int seconds) const;

 private:
  const ScopedTempFolder folder_;
  std::wstring name_;
  std::wstring path_;
};

}  // namespace cr_base
