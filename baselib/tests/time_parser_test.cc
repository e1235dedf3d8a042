// Tests of the time-string parser, the normalisation of broken-down times and Time::FromString.
#include "base/time/time_parser.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "base/time/time.h"

namespace cr_base {
namespace {

// Most tests here feed text or broken-down fields to the parser and compare the result with
// microseconds since 1970 in UTC. Tables hold whole seconds and are scaled by this constant. Text
// goes through ParseTimeString, while NormalizeTime and ImplodeTime are also tested directly on
// ExplodedTime, whose months count from 0. The last test goes through the Time class, whose
// exploded months count from 1. Tests of failure preload the output, so that an unwanted write
// shows.
constexpr int64_t kSecond = 1000000;

// Sets the local zone for one test and restores the previous one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* previous = getenv("TZ");
    had_previous_ = previous != nullptr;
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv changes the variable.
    if (had_previous_) previous_ = previous;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; the destructor does the same after putting the old value
    // back.
    tzset();
  }
  ~ScopedTimeZone() {
    // A separate flag tells a variable that was unset from one that was set to an empty string.
    if (had_previous_) {
      setenv("TZ", previous_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_previous_ = false;
  std::string previous_;
};

TEST(TimeParserTest, ParseStringTable) {
  struct Case {
    const char* text;
    // An offset east of UTC is subtracted: 08:12:31 +0100 is 07:12:31 UTC, 3600 seconds less. Of
    // two zones the first counts, as in "PST +0100", and the three-digit "+123" has no effect.
    // Fields beyond their range carry over: 25:00 on Nov 15 is 01:00 on Nov 16, and Nov 31 is Dec
    // 1.
    int64_t seconds;  // since 1970, UTC
  } cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", 784887151},
      {"15 Nov 1994 08:12:31 +0100", 784887151 - 3600},
      {"15 Nov 1994 08:12:31 -0130", 784887151 + 5400},
      {"15 Nov 1994 08:12:31 +01", 784887151 - 3600},
      {"15 Nov 1994 08:12:31 -1", 784887151 + 3600},
      {"15 Nov 1994 08:12:31 GMT+0200", 784887151 - 7200},
      {"15 Nov 1994 08:12:31 PST", 784887151 + 8 * 3600},
      {"15 Nov 1994 08:12:31 PDT", 784887151 + 7 * 3600},
      {"15 Nov 1994 08:12:31 PST +0100", 784887151 + 8 * 3600},
      {"15 Nov 1994 08:12:31 jst", 784887151 - 9 * 3600},
      {"15 Nov 1994 08:12:31 NST", 784887151 + 210 * 60},
      {"15 Nov 1994 08:12:31 +123", 784887151},
      {"15-Nov-1994 08:12:31 +0100", 784887151 - 3600},
      {"Tuesday, 15-Nov-94 08:12:31 GMT", 784887151},
      {"Mon Nov 15 1994 08:12:31 GMT", 784887151},
      {"November 15, 1994 8:12:31 UT", 784887151},
      {"11/15/94 8:12 pm", 784930320},
      {"15/11/94 8:12 pm", 784930320},
      {"94/11/15 8:12 pm", 784930320},
      {"11-15-1994 20:12", 784930320},
      {"12:30 am Nov 15 1994 UT", 784859400},
      {"12:30 pm Nov 15 1994 UT", 784902600},
      {"13:30 pm Nov 15 1994 UT", 784906200},
      {"Nov 15 25:00:00 1994 GMT", 784947600},
      {"Nov 31 1994 GMT", 786240000},
      {"30-Nov-94 GMT", 786153600},
      {"Nov 30 2069 GMT", 3152995200},
      {"Nov 30 70 GMT", 28771200},
      {"30-Aug-1966 GMT", -105408000},
      {"15/0/95 GMT", 787449600},  // month 0 is the December before
      {"95/0/15 GMT", 787449600},
      {"12/0/94 GMT", 786153600},  // day 0 is the last of the month before
  };
  for (const Case& c : cases) {
    // No row expects 1 microsecond, so a parse that reports success without storing a result is
    // caught.
    int64_t result = 1;
    EXPECT_EQ(0, ParseTimeString(c.text, true, &result)) << c.text;
    EXPECT_EQ(c.seconds * kSecond, result) << c.text;
  }
}

TEST(TimeParserTest, FailuresLeaveTheResult) {
  const char* const texts[] = {
      "",
      "1994-11-15",
      "Nov 15",
      "Nov 15 40000",
      "Nov 15 32768",
      "15 1994",
      "no date at all",
      "Nov 15 123456",  // six digits are no year
      "0/15/95",        // a year-first date with a month above 12
  };
  for (const char* text : texts) {
    int64_t result = 42;
    EXPECT_EQ(-1, ParseTimeString(text, true, &result)) << text;
    EXPECT_EQ(42, result) << text;
  }
  int64_t result = 42;
  EXPECT_EQ(-1, ParseTimeString(nullptr, true, &result));
  // Too many tokens.
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "x ";
  EXPECT_EQ(-1, ParseTimeString((many + "Nov 15 1994").c_str(), true, &result));
  // A long text is not refused for its length: one word of 100000 characters after the date still
  // parses, while the 1100 short words above do not.
  EXPECT_EQ(0, ParseTimeString(("Nov 15 1994 " + std::string(100000, 'x')).c_str(), true, &result));
}

TEST(TimeParserTest, HugeFieldsNeverOverflow) {
  const char* const texts[] = {
      "Dec 31 32767 23:59:59 -1259",      "Dec 31 32767 99:99:99 GMT", "Jan 1 1 00:00 +1259",
      "99999999999999999999 Nov 15 1994", "Nov 15 99999 GMT",
  };
  for (const char* text : texts) {
    int64_t result = 42;
    const int status = ParseTimeString(text, true, &result);
    // Either outcome passes, but a refusal must leave the 42 in place.
    EXPECT_TRUE(status == 0 || (status == -1 && result == 42)) << text;
  }
}

TEST(TimeParserTest, YearsOutsideTheCalendarGiveZero) {
  int64_t result = 42;
  // The status is success even though the year cannot be represented, so a caller cannot tell this
  // 0 from the first instant of 1970 by the status.
  EXPECT_EQ(0, ParseTimeString("Jan 1 1500 GMT", true, &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(0, ParseTimeString("Jan 1 31000 GMT", true, &result));
  EXPECT_EQ(0, result);
}

TEST(TimeParserTest, NormalizeCarriesAndComputesWeekdays) {
  ExplodedTime time{};
  time.microseconds = -1;
  time.seconds = 59;
  time.minutes = 59;
  time.hours = 23;
  time.day_of_month = 31;
  time.month = 11;
  time.year = 1999;
  time.zone_offset = -3600;  // one hour west: one hour later in UTC
  // The -1 microsecond borrows a second, giving 23:59:58.999999. Taking away the offset of -3600
  // adds an hour, which carries through day, month and year to 00:59:58.999999 on January 1, 2000.
  ASSERT_TRUE(NormalizeTime(&time, GMTParameters));
  EXPECT_EQ(999999, time.microseconds);
  EXPECT_EQ(58, time.seconds);
  EXPECT_EQ(0, time.hours);
  EXPECT_EQ(1, time.day_of_month);
  EXPECT_EQ(0, time.month);
  EXPECT_EQ(2000, time.year);
  EXPECT_EQ(6, time.day_of_week);  // Saturday
  EXPECT_EQ(0, time.day_of_year);
  EXPECT_EQ(0, time.zone_offset);

  ExplodedTime leap{};
  leap.day_of_month = 60;  // day 60 of 2000 is February 29
  leap.year = 2000;
  ASSERT_TRUE(NormalizeTime(&leap, GMTParameters));
  EXPECT_EQ(1, leap.month);
  EXPECT_EQ(29, leap.day_of_month);
  // Days of the year count from 0: 31 days of January plus 28 earlier days of February make 59.
  EXPECT_EQ(59, leap.day_of_year);
  EXPECT_EQ(2, leap.day_of_week);  // Tuesday

  ExplodedTime overflow{};
  overflow.day_of_month = 1;
  overflow.month = 12;
  overflow.year = 32767;
  // Month 12 is January of the following year, and 32768 is one more than a signed 16-bit year can
  // hold.
  EXPECT_FALSE(NormalizeTime(&overflow, GMTParameters));
  ExplodedTime far{};
  far.day_of_month = 2147483647;
  far.year = 1970;
  // That many days is nearly 5.9 million years, so the year overflows here too.
  EXPECT_FALSE(NormalizeTime(&far, GMTParameters));
}

TEST(TimeParserTest, ImplodeAppliesOffsets) {
  ExplodedTime time{};
  time.day_of_month = 2;
  time.month = 0;
  time.year = 1970;
  time.microseconds = 1999;  // kept to the millisecond
  // January 2 is 86400 seconds after the epoch, and 1999 microseconds are cut to 1000.
  EXPECT_EQ(86400 * kSecond + 1000, ImplodeTime(&time));
  time.zone_offset = 3600;
  time.daylight_offset = 60;
  // Both offsets are subtracted together: 3600 + 60 = 3660 seconds.
  EXPECT_EQ((86400 - 3660) * kSecond + 1000, ImplodeTime(&time));
  time.month = 12;
  // ImplodeTime does not carry a month past 11 into the next year; it gives 0.
  EXPECT_EQ(0, ImplodeTime(&time));
}

TEST(TimeParserTest, LocalTimeWithoutZone) {
  // The zone is a POSIX rule string that holds its own daylight saving dates, so the test needs no
  // zone database: five hours west of UTC, four from the second Sunday of March to the first
  // Sunday of November.
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    const char* text;
    int64_t seconds;
  } cases[] = {
      {"11/15/94 8:12 pm", 784930320 + 5 * 3600},
      {"Jul 4 2000 12:00", 962712000 + 4 * 3600},  // daylight saving time
      {"Aug 30 1966", -105408000 + 5 * 3600},      // before 1970: the zone's offset then
      {"Aug 30 1966 GMT", -105408000},
  };
  for (const Case& c : cases) {
    int64_t result = 0;
    // Passing false makes a text without a zone local time; the last row shows that a zone in the
    // text still wins.
    ASSERT_EQ(0, ParseTimeString(c.text, false, &result)) << c.text;
    EXPECT_EQ(c.seconds * kSecond, result) << c.text;
  }
}

TEST(TimeParserTest, TimeFromString) {
  Time parsed;
  ASSERT_TRUE(Time::FromUTCString("Tue, 15 Nov 1994 08:12:31 GMT", &parsed));
  EXPECT_EQ(784887151, parsed.ToTimeT());

  // The text is read as local time and exploded as local time, so the fields match in whatever
  // zone the machine is set to.
  ASSERT_TRUE(Time::FromString("11/15/94 8:12 pm", &parsed));
  Time::Exploded local;
  parsed.LocalExplode(&local);
  EXPECT_EQ(1994, local.year);
  EXPECT_EQ(11, local.month);
  EXPECT_EQ(15, local.day_of_month);
  EXPECT_EQ(20, local.hour);
  EXPECT_EQ(12, local.minute);

  const Time before = parsed;
  EXPECT_FALSE(Time::FromString("", &parsed));
  EXPECT_FALSE(Time::FromString(nullptr, &parsed));
  EXPECT_FALSE(Time::FromString("Nov 15 40000", &parsed));
  EXPECT_EQ(before, parsed);
}

}  // namespace
}  // namespace cr_base
