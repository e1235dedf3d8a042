// Tests of Location, LocationSnapshot and FROM_HERE.
#include "base/location.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace cr_base {
namespace {

// Checks what a Location holds and prints: a default one reads as unknown with line -1, Write
// formats the parts asked for with angle brackets escaped, and FROM_HERE records the place of its
// use, which a LocationSnapshot then repeats.
TEST(LocationTest, DefaultLocationIsUnknown) {
  Location location;
  EXPECT_EQ("Unknown@Unknown:-1", location.ToString());
  EXPECT_EQ(nullptr, location.program_counter());
  LocationSnapshot snapshot;
  EXPECT_EQ(-1, snapshot.line_number);
}

TEST(LocationTest, WriteFormats) {
  struct Case {
    const char* file;
    const char* function;
    int line;
    bool show_file;
    bool show_function;
    const char* expected;
  };
  const Case cases[] = {
      {"a.cc", "f", 42, false, false, "line[42] "},
      {"a.cc", "f<int>", 7, true, true, "a.cc[7] f&lt;int&gt; "},
      {"a.cc", "g", 3, true, false, "a.cc[3] "},
      {"a.cc", "g", 3, false, true, "line[3] g "},
  };
  for (const Case& c : cases) {
    // The leading x shows that Write appends to the string and does not replace what it holds.
    std::string out = "x";
    Location(c.function, c.file, c.line, nullptr).Write(c.show_file, c.show_function, &out);
    EXPECT_EQ(std::string("x") + c.expected, out) << c.function;
  }
}

TEST(LocationTest, FromHereRecordsThisSite) {
  // Hence the + 1: FROM_HERE must stay on the very next line.
  const int line = __LINE__ + 1;
  Location here = FROM_HERE;
  // gtest's TEST macro puts the body into a method of this name.
  EXPECT_STREQ("TestBody", here.function_name());
  EXPECT_NE(nullptr, strstr(here.file_name(), "location_test.cc"));
  EXPECT_EQ(line, here.line_number());
  EXPECT_NE(nullptr, here.program_counter());

  LocationSnapshot snapshot(here);
  EXPECT_EQ(here.file_name(), snapshot.file_name);
  EXPECT_EQ("TestBody", snapshot.function_name);
  EXPECT_EQ(line, snapshot.line_number);
}

}  // namespace
}  // namespace cr_base
