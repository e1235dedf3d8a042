// The Windows face metrics table: names found as Windows finds them, and substitutes that agree
// with the font configuration.
#include "fonts/windows_face_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "fonts/font_config.h"

namespace platform_fonts {
namespace {

// Checks the Windows metrics table from three sides: which names lead to a row, which numbers the
// rows hold, and whether each row's substitute is the family MatchFace picks. The first two tests
// look up listed names through FindWindowsFaceMetrics. The last walks AllWindowsFaceMetrics, so a
// new row is checked against the font configuration without being listed here.
TEST(WindowsFaceMetricsTest, FindsFacesByEitherNameWithoutRegardToLatinCase) {
  struct Case {
    const char* name;
    const char* face;  // null: not in the table
  };
  // A longer name, a trailing space and an empty name must find nothing, even though a row's local
  // name may be empty.
  const Case cases[] = {
      {"SimSun", "SimSun"},
      {"simsun", "SimSun"},
      {"宋体", "SimSun"},
      {"新宋体", "NSimSun"},
      {"NSIMSUN", "NSimSun"},
      {"微软雅黑", "Microsoft YaHei"},
      {"microsoft yahei", "Microsoft YaHei"},
      {"Segoe UI", "Segoe UI"},
      {"TAHOMA", "Tahoma"},
      {"verdana", "Verdana"},
      {"Arial", nullptr},  // its substitute already has its metrics
      {"Microsoft YaHei UI", nullptr},
      {"Tahoma ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const WindowsFaceMetrics* row = FindWindowsFaceMetrics(c.name);
    if (!c.face) {
      EXPECT_EQ(row, nullptr) << c.name;
    } else {
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_EQ(row->face, c.face) << c.name;
    }
  }
}

TEST(WindowsFaceMetricsTest, HoldsThePublishedVerticalMetrics) {
  struct Case {
    const char* face;
    int units_per_em, ascent, descent;
  };
  // SimSun's 220 and 36 add up to its 256 units, exactly one em; Microsoft YaHei's 2167 and 536
  // make 2703 of 2048, about 1.32 em.
  const Case cases[] = {
      {"SimSun", 256, 220, 36},
      {"NSimSun", 256, 220, 36},
      {"Microsoft YaHei", 2048, 2167, 536},
      {"Segoe UI", 2048, 2210, 514},
      {"Tahoma", 2048, 2049, 423},
      {"Verdana", 2048, 2059, 430},
  };
  // A row added to the table fails this count until its numbers are listed above.
  EXPECT_EQ(AllWindowsFaceMetrics().size(), std::size(cases));
  for (const Case& c : cases) {
    const WindowsFaceMetrics* row = FindWindowsFaceMetrics(c.face);
    ASSERT_NE(row, nullptr) << c.face;
    EXPECT_EQ(row->units_per_em, c.units_per_em) << c.face;
    EXPECT_EQ(row->win_ascent, c.ascent) << c.face;
    EXPECT_EQ(row->win_descent, c.descent) << c.face;
  }
}

TEST(WindowsFaceMetricsTest, SubstitutesAreWhatTheFontConfigurationPicks) {
  for (const WindowsFaceMetrics& row : AllWindowsFaceMetrics()) {
    EXPECT_EQ(MatchFace(row.face, 400, false).family, row.substitute) << row.face;
    if (!row.local_name.empty()) {
      EXPECT_EQ(MatchFace(row.local_name, 400, false).family, row.substitute) << row.face;
    }
  }
}

}  // namespace
}  // namespace platform_fonts
