// ExpectInAFreshProcess: what a process does once, observed where no other test came first.
#include "fresh_process_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

void ExpectInAFreshProcess(const std::function<std::string()>& observe,
                           const std::string& expected) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // This style starts the program afresh; the default one forks the process as it stands.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fprintf(stderr, "%s\n", observe().c_str());
        exit(0);
      },
      testing::ExitedWithCode(0), expected + "\n");
  GTEST_FLAG_SET(death_test_style, style);
}
