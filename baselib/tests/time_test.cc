// Tests of TimeDelta, Time and TimeTicks.
#include "base/time/time.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/memory/tests/fresh_process_test_util.h"

namespace cr_base {
namespace {

// The tests move values between the units and forms of the time classes and compare them with
// constants worked out by hand. Time counts microseconds from 1601, its zero is the null value,
// and null also stands for a failed conversion from exploded fields. TimeTicks is tried with a
// replaced tick source, which must be put back afterwards. That test runs in another process
// because the clock keeps its rollovers. The tests of local time and of the high resolution timer
// change state of the whole process.
TEST(TimeDeltaTest, ConversionsTruncateOrRoundAsDocumented) {
  struct Case {
    int64_t us;
    int64_t ms;
    int64_t ms_rounded_up;
  };
  const Case cases[] = {
      {1, 0, 1}, {1000, 1, 1}, {1001, 1, 2}, {-1500, -1, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    const TimeDelta delta = TimeDelta::FromMicroseconds(c.us);
    EXPECT_EQ(c.ms, delta.InMilliseconds()) << c.us;
    EXPECT_EQ(c.ms_rounded_up, delta.InMillisecondsRoundedUp()) << c.us;
  }
  const TimeDelta day = TimeDelta::FromDays(1) + TimeDelta::FromHours(1);
  // The sum is 25 hours: InDays drops the odd hour, and the smaller units keep it.
  EXPECT_EQ(1, day.InDays());
  EXPECT_EQ(25, day.InHours());
  EXPECT_EQ(1500, day.InMinutes());
  EXPECT_EQ(90000, day.InSeconds());
  EXPECT_DOUBLE_EQ(1.5, TimeDelta::FromMilliseconds(1500).InSecondsF());
  EXPECT_DOUBLE_EQ(0.25, TimeDelta::FromMicroseconds(250).InMillisecondsF());
}

TEST(TimeTest, TimeTAndFileTimeConversions) {
  // Zero is special in both directions: it maps to the null time and not to 1970, and the null
  // time maps back to 0.
  EXPECT_TRUE(Time::FromTimeT(0).is_null());
  EXPECT_EQ(0, Time().ToTimeT());
  // 1601 to 1970 is 11644473600 seconds; one more second, in microseconds, gives this value.
  EXPECT_EQ(11644473601000000LL, Time::FromTimeT(1).ToInternalValue());
  EXPECT_EQ(1234567890, Time::FromTimeT(1234567890).ToTimeT());
  EXPECT_TRUE(Time::FromDoubleT(0.0).is_null());
  EXPECT_EQ(0.0, Time().ToDoubleT());
  EXPECT_DOUBLE_EQ(1.5, Time::FromDoubleT(1.5).ToDoubleT());
  // File times count units of 100 nanoseconds from 1601, so the same 11644473600 seconds are
  // multiplied by 10000000.
  EXPECT_EQ(116444736000000000ULL, Time::UnixEpoch().ToFileTime());
  EXPECT_EQ(Time::UnixEpoch(), Time::FromFileTime(116444736000000000ULL));
  timespec ts = {100, 500000000};
  EXPECT_EQ(Time::FromTimeT(100) + TimeDelta::FromMilliseconds(500), Time::FromTimeSpec(ts));
  const timespec back = Time::FromTimeSpec(ts).ToTimeSpec();
  EXPECT_EQ(100, back.tv_sec);
  EXPECT_EQ(500000000, back.tv_nsec);
}

TEST(TimeTest, ExplodeInUtc) {
  Time::Exploded exploded;
  Time::UnixEpoch().UTCExplode(&exploded);
  EXPECT_EQ(1970, exploded.year);
  EXPECT_EQ(1, exploded.month);
  // Weekdays count from Sunday as 0, so 4 is Thursday.
  EXPECT_EQ(4, exploded.day_of_week);
  EXPECT_EQ(1, exploded.day_of_month);
  EXPECT_EQ(0, exploded.hour);
  EXPECT_EQ(0, exploded.minute);
  EXPECT_EQ(0, exploded.second);
  EXPECT_EQ(0, exploded.millisecond);

  (Time::FromTimeT(951782400) + TimeDelta::FromMilliseconds(1234)).UTCExplode(&exploded);
  EXPECT_EQ(2000, exploded.year);  // 2000-02-29 00:00:01.234, a Tuesday.
  EXPECT_EQ(2, exploded.month);
  EXPECT_EQ(29, exploded.day_of_month);
  EXPECT_EQ(2, exploded.day_of_week);
  EXPECT_EQ(1, exploded.second);
  EXPECT_EQ(234, exploded.millisecond);
}

TEST(TimeTest, NegativeTimeExplodesToZeros) {
  Time::Exploded exploded;
  // A nonzero start shows that the fields are really written and not just left alone.
  exploded.year = 5;
  Time::FromInternalValue(-1).UTCExplode(&exploded);
  const int fields[] = {exploded.year, exploded.month,  exploded.day_of_week, exploded.day_of_month,
                        exploded.hour, exploded.minute, exploded.second,      exploded.millisecond};
  for (int field : fields) EXPECT_EQ(0, field);
}

TEST(TimeTest, HasValidValues) {
  struct Case {
    Time::Exploded exploded;
    bool valid;
  };
  const Case cases[] = {
      {{2020, 1, 0, 1, 0, 0, 60, 0}, true},  {{2020, 12, 6, 31, 23, 59, 59, 999}, true},
      {{2020, 0, 0, 1, 0, 0, 0, 0}, false},  {{2020, 13, 0, 1, 0, 0, 0, 0}, false},
      {{2020, 1, -1, 1, 0, 0, 0, 0}, false}, {{2020, 1, 0, 1, 0, 0, 0, 1000}, false},
  };
  // Second 60 passes this range check, though FromUTCExploded refuses it in the next test.
  for (const Case& c : cases) EXPECT_EQ(c.valid, c.exploded.HasValidValues());
}

TEST(TimeTest, FromExplodedRoundTripsAndRejectsImpossibleDates) {
  const Time::Exploded leap_day = {2000, 2, 2, 29, 12, 34, 56, 789};
  const Time utc = Time::FromUTCExploded(leap_day);
  ASSERT_FALSE(utc.is_null());
  // 951782400 is midnight of that day; 12:34:56 adds 45296 seconds and the milliseconds follow.
  EXPECT_EQ(951827696789000LL, (utc - Time::UnixEpoch()).InMicroseconds());

  struct Case {
    Time::Exploded exploded;
  };
  const Case invalid[] = {
      {{2001, 2, 0, 29, 0, 0, 0, 0}},  // Not a leap year.
      {{2000, 4, 0, 31, 0, 0, 0, 0}},  // April has 30 days.
      {{1600, 1, 0, 1, 0, 0, 0, 0}},   // Before the epoch.
      {{2000, 1, 0, 1, 24, 0, 0, 0}}, {{2000, 1, 0, 1, 0, 0, 60, 0}},
  };
  // A refused date is reported only as the null time, so callers have to test for it.
  for (const Case& c : invalid) EXPECT_TRUE(Time::FromUTCExploded(c.exploded).is_null());
}

TEST(TimeTest, LocalTimeUsesTheZoneRulesOfTheDate) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  // 2021-01-15 12:00 UTC is 07:00 EST; 2021-07-15 12:00 UTC is 08:00 EDT.
  Time::Exploded exploded;
  Time::FromTimeT(1610712000).LocalExplode(&exploded);
  EXPECT_EQ(7, exploded.hour);
  Time::FromTimeT(1626350400).LocalExplode(&exploded);
  EXPECT_EQ(8, exploded.hour);
  // The fields still hold 08:00 of the July day, so the way back must apply that date's daylight
  // offset of four hours, not the winter one of five.
  EXPECT_EQ(Time::FromTimeT(1626350400), Time::FromLocalExploded(exploded));

  const Time midnight = Time::FromTimeT(1626350400).LocalMidnight();
  midnight.LocalExplode(&exploded);
  EXPECT_EQ(15, exploded.day_of_month);
  EXPECT_EQ(0, exploded.hour);
  EXPECT_EQ(0, exploded.minute);
}

TEST(TimeTest, NowFollowsTheSystemClock) {
  const int64_t system_seconds = ::time(nullptr);
  const Time now = Time::Now();
  // The clocks are read one after another and cut to whole seconds, so a small difference is
  // allowed.
  EXPECT_LE(std::llabs(now.ToTimeT() - system_seconds), 2);
  EXPECT_LE(std::llabs(Time::NowFromSystemTime().ToTimeT() - system_seconds), 2);
  // Reading the system clock afresh re-bases Now(), which runs on a millisecond tick counter, so
  // Now() may step back by up to about a tick, never more.
  EXPECT_GE(Time::Now(), now - TimeDelta::FromMilliseconds(20));
}

class MockTicks {
 public:
  // Gives the first value once and the second from then on, so further reads see a counter that
  // stands still.
  static uint32_t Next() { return values_[index_ < 2 ? index_++ : 1]; }
  // The first value is 16 ms before the 32-bit counter wraps and the second 16 ms after it, which
  // makes the expected step 32 ms.
  static inline uint32_t values_[2] = {0xFFFFFFF0u, 0x00000010u};
  static inline int index_ = 0;
};

// A rollover moves the process's tick clock on by 2^32 ms for good (it never goes back), so it is
// tried in a fresh process.
TEST(TimeTicksTest, TickCounterRolloverKeepsTheClockMonotonic) {
  ExpectInAFreshProcess(
      [] {
        TimeTicks::TickFunctionType previous = TimeTicks::SetMockTickFunction(&MockTicks::Next);
        const TimeTicks before = TimeTicks::Now();
        const TimeTicks after = TimeTicks::Now();
        // The real counter is put back before the last comparison, which shows that the clock does
        // not step back when its source changes.
        TimeTicks::SetMockTickFunction(previous);
        return "a step of " + std::to_string((after - before).InMilliseconds()) + " ms, then " +
               (TimeTicks::Now() >= after ? "onwards" : "back");
      },
      "a step of 32 ms, then onwards");
}

TEST(TimeTicksTest, HighResolutionClockWorks) {
  EXPECT_TRUE(TimeTicks::IsHighResClockWorking());
  const TimeTicks a = TimeTicks::HighResNow();
  const TimeTicks b = TimeTicks::HighResNow();
  EXPECT_GE(b, a);
  EXPECT_LT(TimeTicks::GetQPCDriftMicroseconds(), 1000000);
}

TEST(TimeTest, HighResolutionTimerNeedsEnabling) {
  // Until the timer is enabled, a request to activate it is refused and leaves it out of use.
  EXPECT_FALSE(Time::ActivateHighResolutionTimer(true));
  EXPECT_FALSE(Time::IsHighResolutionTimerInUse());
  Time::EnableHighResolutionTimer(true);
  EXPECT_TRUE(Time::ActivateHighResolutionTimer(true));
  EXPECT_TRUE(Time::IsHighResolutionTimerInUse());
  // Each activation is paired with a release, after which the timer no longer counts as in use.
  EXPECT_TRUE(Time::ActivateHighResolutionTimer(false));
  EXPECT_FALSE(Time::IsHighResolutionTimerInUse());
  // Puts back the disabled state that the first check of this test relies on.
  Time::EnableHighResolutionTimer(false);
}

}  // namespace
}  // namespace cr_base
