// The smart-route table's accepted and rejected lines.
#include "webclient/client/smart_route_table.h"

#include <gtest/gtest.h>

namespace {

TEST(SmartRouteTableTest, CountsOnlyWellFormedLines) {
  struct Case {
    const char* text;
    int32_t count;
  } cases[] = {
      {"", 0},
      {"\n\n\n", 0},
      {"1.2.3.0 255.255.255.0", 1},
      {"1.2.3.0 255.255.255.0\r\n", 1},  // the carriage return reads as the last part's end
      {"1.2.3.0  255.255.255.0", 0},     // two spaces: the mask field is empty
      {" 1.2.3.0 255.255.255.0", 0},     // leading space: the address field is empty
      {"1.2.3.0\t255.255.255.0", 0},     // a tab is no separator
      {"1.2.3.0", 0},
      {"255.255.255.255 255.0.0.0", 0},  // the all-ones address never counts
      {"1.2.3 255.0.0.0", 1},
      {"0x7f.1 255.0.0.0", 1},
      {"010.1.1.1 255.0.0.0", 1},
      {"1.2.3.4.5 255.0.0.0", 0},
      {"host 255.0.0.0", 0},
      {"1.2.3.0 256.0.0.0", 0},
      {"1.2.3.0 -1.0.0.0", 0},
      {"1.2.3.0 99999999999999999999.0.0.0", 0},
      {"1.2.3.0 a.b.c.d", 1},  // parts without digits read as 0
      {"1.2.3.0 1..2.3", 1},
      {"1.2.3.0 255.255.0", 0},
      {"1.2.3.0 255.255.0.0.0", 0},
      {"1.2.3.0 255.255.0.0 comment here", 1},
      {"1.2.3.0 +7.0.0. 0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.count, CountSmartRouteEntries(c.text)) << c.text;
}

TEST(SmartRouteTableTest, InvalidLinesDoNotSpoilTheTable) {
  std::string text;
  for (int i = 0; i < 11; ++i) {
    text += "10.0." + std::to_string(i) + ".0 255.255.255.0\n";
    text += "junk line " + std::to_string(i) + "\n\n";
  }
  EXPECT_EQ(11, CountSmartRouteEntries(text));
}

}  // namespace
