// Tests of per-file verbosity from the "v" and "vmodule" switches.
#include "base/vlog.h"

#include <gtest/gtest.h>

namespace cr_base {
namespace {

// A question mark stands for exactly one character and a star for any run, including none, so "br"
// fails "b?r" while "" matches "*". The whole string must match. Either slash in a pattern matches
// either slash in the string.
TEST(VlogTest, MatchVlogPattern) {
  struct Case {
    const char* string;
    const char* pattern;
    bool match;
  } cases[] = {
      {"bar", "b?r", true},
      {"br", "b?r", false},
      {"a", "a*", true},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "*b", false},
      {"", "", true},
      {"", "*", true},
      {"x", "", false},
      {"a\\b", "a/b", true},
      {"a/b", "a\\b", true},
      {"a/b", "a?b", true},
      {"src/bar/x.cc", "*/bar/*", true},
      {"src/baz/x.cc", "*/bar/*", false},
      {"aXbXc", "a*b*c", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.match, MatchVlogPattern(c.string, c.pattern)) << c.string << " / " << c.pattern;
  }
}

TEST(VlogTest, ModulePatternsAndDefaultLevel) {
  int min_log_level = 0;
  const VlogInfo info("1", "foo=2,*/bar/*=3", &min_log_level);
  EXPECT_EQ(-1, min_log_level);
  struct Case {
    const char* file;
    int level;
  } cases[] = {
      {"foo.cc", 2},       {"src/foo-inl.h", 2}, {"C:\\src\\foo.cc", 2}, {"foobar.cc", 1},
      {"src/bar/x.cc", 3}, {"src\\bar\\y.h", 3}, {"bar.cc", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.level, info.GetVlogLevel(c.file)) << c.file;
}

TEST(VlogTest, UnparsedLevels) {
  int min_log_level = 0;
  // The unreadable level "x" leaves the minimum log level as it was. "a=b" has no digits and
  // counts as 0.
  const VlogInfo info("x", "a=b,c=4x", &min_log_level);
  EXPECT_EQ(0, min_log_level);
  EXPECT_EQ(0, info.GetVlogLevel("a.cc"));
  EXPECT_EQ(4, info.GetVlogLevel("c.cc"));  // the digits before the bad character count
  EXPECT_EQ(0, info.GetVlogLevel("d.cc"));
}

}  // namespace
}  // namespace cr_base
