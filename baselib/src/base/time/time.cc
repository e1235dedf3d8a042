// Time, TimeDelta and TimeTicks over the POSIX clocks.
#include "base/time/time.h"

#include <errno.h>

#include <limits>

#include "base/memory/singleton.h"
#include "base/synchronization/lock.h"
#include "base/time/time_parser.h"

namespace cr_base {

namespace {

// The wall clock is read afresh when the tick clock has run this long since the last reading.
constexpr int64_t kMaxMillisecondsToAvoidDrift = 60000;
// 369 years with 89 leap days make 134774 days, and 134774 * 86400 gives this count.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kNanosecondsPerMicrosecond = 1000;

int64_t ReadClockMicroseconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<int64_t>(ts.tv_sec) * Time::kMicrosecondsPerSecond +
         ts.tv_nsec / kNanosecondsPerMicrosecond;
}

// The milliseconds since boot, cut to 32 bits like the system tick counter it stands for.
uint32_t SystemTickCount() {
  // The cast wraps to 0 after 2^32 ms, about 49.7 days; TimeTicks::Now() adds the lost span back.
  return static_cast<uint32_t>(ReadClockMicroseconds(CLOCK_MONOTONIC) /
                               Time::kMicrosecondsPerMillisecond);
}

// The lock guards the other three fields, which change together on each reading.
struct TickState {
  Lock rollover_lock;
  TimeTicks::TickFunctionType tick_function = SystemTickCount;
  int64_t rollover_ms = 0;
  uint32_t last_seen = 0;
};

// Never destroyed, so that threads still running at exit can read the clock.
TickState& GetTickState() {
  static TickState& state = *new TickState;
  return state;
}

// The pair of wall-clock time and tick count taken together at the last synchronisation.
struct WallClockBase {
  Lock lock;
  // Zero marks a pair that has not been taken yet, which makes the first Time::Now() synchronise.
  int64_t initial_time = 0;
  TimeTicks initial_ticks;
};

WallClockBase& GetWallClockBase() {
  static WallClockBase& base = *new WallClockBase;
  return base;
}

// Call with the base's lock held, so that the pair is never seen half written.
void SynchronizeLocked(WallClockBase& base) {
  // TimeTicks::Now() takes the rollover lock while the base's lock is held. A tick function must
  // therefore not call Time::Now(), which would need both locks again.
  base.initial_ticks = TimeTicks::Now();
  base.initial_time = ReadClockMicroseconds(CLOCK_REALTIME) + Time::kTimeTToMicrosecondsOffset;
}

bool g_high_resolution_timer_enabled = false;
int g_high_resolution_timer_activations = 0;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // January and February count as the end of the previous year, which puts the leap day last. For
  // 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306 and day of era
  // 135080; 4 * 146097 + 135080 - 719468 is 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// The range of calendar fields that the Windows file-time conversion accepts.
bool IsConvertibleCalendarTime(int year, int month, int day, int hour, int minute, int second,
                               int millisecond) {
  // Hour, minute, second and millisecond have no lower bound here, so the caller must pass them
  // non-negative. Second 60 is refused, although HasValidValues() accepts it.
  return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour < 24 && minute < 60 && second < 60 &&
         millisecond < 1000;
}

// The high-resolution clock: CLOCK_MONOTONIC in nanosecond ticks, read in 64-bit integers.
class HighResClock {
 public:
  static HighResClock* GetInstance() { return Singleton<HighResClock>::get(); }

  // The divisor stays 0 when the constructor could not query the clock, so check this before
  // NowMicroseconds(), which divides by it.
  bool IsUsable() const { return ticks_per_microsecond_ != 0; }
  int64_t skew() const { return skew_; }

  int64_t NowMicroseconds() const {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t ticks = static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return ticks / ticks_per_microsecond_;
  }

 private:
  friend struct DefaultSingletonTraits<HighResClock>;

  HighResClock() {
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return;
    ticks_per_microsecond_ = kNanosecondsPerMicrosecond;
    // Records how far this clock is from TimeTicks::Now() at construction. The divisor has to be
    // set before this line, because NowMicroseconds() uses it.
    skew_ = NowMicroseconds() - TimeTicks::Now().ToInternalValue();
  }

  int64_t ticks_per_microsecond_ = 0;
  int64_t skew_ = 0;
};

}  // namespace

// Integer division cuts toward zero, here and in the other whole-unit getters: 36 hours give 1 day
// and -36 hours give -1.
int TimeDelta::InDays() const { return static_cast<int>(delta_ / Time::kMicrosecondsPerDay); }

int TimeDelta::InHours() const { return static_cast<int>(delta_ / Time::kMicrosecondsPerHour); }

int TimeDelta::InMinutes() const { return static_cast<int>(delta_ / Time::kMicrosecondsPerMinute); }

double TimeDelta::InSecondsF() const {
  return static_cast<double>(delta_) / Time::kMicrosecondsPerSecond;
}

int64_t TimeDelta::InSeconds() const { return delta_ / Time::kMicrosecondsPerSecond; }

double TimeDelta::InMillisecondsF() const {
  return static_cast<double>(delta_) / Time::kMicrosecondsPerMillisecond;
}

int64_t TimeDelta::InMilliseconds() const { return delta_ / Time::kMicrosecondsPerMillisecond; }

int64_t TimeDelta::InMillisecondsRoundedUp() const {
  // Adding 999 before the division lifts a started millisecond to a whole one: 1 us gives 1000 /
  // 1000 = 1, 1001 us give 2000 / 1000 = 2, and 0 stays 0.
  return (delta_ + Time::kMicrosecondsPerMillisecond - 1) / Time::kMicrosecondsPerMillisecond;
}

int64_t TimeDelta::InMicroseconds() const { return delta_; }

bool Time::Exploded::HasValidValues() const {
  // Each field is checked by itself, so February 31 passes here; FromExploded() checks the day
  // against its month.
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 && day_of_month >= 1 &&
         day_of_month <= 31 && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 60 && millisecond >= 0 && millisecond <= 999;
}

// Adds the ticks elapsed since the last synchronisation to the wall time taken then, so the result
// advances in the tick clock's millisecond steps. The pair is copied under the lock and used
// outside it. After more than 60000 ms a new pair is taken and the loop starts over with it;
// exactly 60000 ms still uses the old one.
Time Time::Now() {
  WallClockBase& base = GetWallClockBase();
  while (true) {
    int64_t initial_time;
    TimeTicks initial_ticks;
    {
      AutoLock lock(base.lock);
      if (base.initial_time == 0) SynchronizeLocked(base);
      initial_time = base.initial_time;
      initial_ticks = base.initial_ticks;
    }
    const TimeDelta elapsed = TimeTicks::Now() - initial_ticks;
    if (elapsed.InMilliseconds() > kMaxMillisecondsToAvoidDrift) {
      AutoLock lock(base.lock);
      SynchronizeLocked(base);
      continue;
    }
    return Time(initial_time + elapsed.InMicroseconds());
  }
}

// Replaces the shared pair as well, so later Now() calls count from this reading and pick up a
// changed system clock.
Time Time::NowFromSystemTime() {
  WallClockBase& base = GetWallClockBase();
  AutoLock lock(base.lock);
  SynchronizeLocked(base);
  return Time(base.initial_time);
}

Time Time::FromTimeT(int64_t tt) {
  // Zero stands for the null Time instead of the 1970 epoch, and ToTimeT() maps null back to 0, so
  // the round trip holds.
  if (tt == 0) return Time();
  return Time(tt * kMicrosecondsPerSecond + kTimeTToMicrosecondsOffset);
}

int64_t Time::ToTimeT() const {
  if (is_null()) return 0;
  return (us_ - kTimeTToMicrosecondsOffset) / kMicrosecondsPerSecond;
}

Time Time::FromDoubleT(double dt) {
  if (dt == 0.0) return Time();
  // The offset is added in integers: a double cannot hold it to the microsecond.
  return Time(static_cast<int64_t>(dt * kMicrosecondsPerSecond) + kTimeTToMicrosecondsOffset);
}

double Time::ToDoubleT() const {
  if (is_null()) return 0.0;
  // The offset is subtracted in integers first: at about 1.16e16 it lies above 2^53, where a
  // double no longer holds every microsecond.
  return static_cast<double>(us_ - kTimeTToMicrosecondsOffset) / kMicrosecondsPerSecond;
}

Time Time::FromTimeSpec(const timespec& ts) {
  // Unlike FromTimeT(), a zero input is not turned into null here: it gives the 1970 epoch itself.
  return Time(static_cast<int64_t>(ts.tv_sec) * kMicrosecondsPerSecond +
              ts.tv_nsec / kNanosecondsPerMicrosecond + kTimeTToMicrosecondsOffset);
}

timespec Time::ToTimeSpec() const {
  const int64_t unix_us = us_ - kTimeTToMicrosecondsOffset;
  int64_t seconds = unix_us / kMicrosecondsPerSecond;
  int64_t remainder_us = unix_us % kMicrosecondsPerSecond;
  // Division cuts toward zero, but tv_nsec must not be negative. One microsecond before 1970 gives
  // 0 seconds and remainder -1, which becomes -1 second and 999999 us.
  if (remainder_us < 0) {
    --seconds;
    remainder_us += kMicrosecondsPerSecond;
  }
  timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>(remainder_us * kNanosecondsPerMicrosecond);
  return ts;
}

void Time::EnableHighResolutionTimer(bool enable) { g_high_resolution_timer_enabled = enable; }

// Deactivating succeeds even after the timer was disabled, so that earlier activations can still
// be balanced. Deactivate only after an activation that returned true, or the count drops too low.
bool Time::ActivateHighResolutionTimer(bool activating) {
  if (activating && !g_high_resolution_timer_enabled) return false;
  // Timers here already run at full resolution; only the bookkeeping remains.
  g_high_resolution_timer_activations += activating ? 1 : -1;
  return true;
}

bool Time::IsHighResolutionTimerInUse() {
  return g_high_resolution_timer_enabled && g_high_resolution_timer_activations > 0;
}

void Time::Explode(bool is_local, Exploded* exploded) const {
  *exploded = Exploded{};
  // The file time (count x 10) must fit a signed 64-bit value.
  if (us_ < 0 || us_ > std::numeric_limits<int64_t>::max() / 10) return;
  // The check above rules out negative values, so the remainder below is 0 to 999. For
  // 11644473600123456 us this is 11644473600123 ms, which gives Unix second 0 and millisecond 123;
  // the last 456 us are dropped.
  const int64_t total_ms = us_ / kMicrosecondsPerMillisecond;
  const time_t unix_seconds =
      static_cast<time_t>(total_ms / kMillisecondsPerSecond - kSecondsFrom1601To1970);
  tm fields{};
  if (!(is_local ? localtime_r(&unix_seconds, &fields) : gmtime_r(&unix_seconds, &fields))) {
    return;
  }
  exploded->year = fields.tm_year + 1900;
  exploded->month = fields.tm_mon + 1;
  exploded->day_of_week = fields.tm_wday;
  exploded->day_of_month = fields.tm_mday;
  exploded->hour = fields.tm_hour;
  exploded->minute = fields.tm_min;
  exploded->second = fields.tm_sec;
  exploded->millisecond = static_cast<int>(total_ms % kMillisecondsPerSecond);
}

Time Time::FromExploded(bool is_local, const Exploded& exploded) {
  // Each field is cut to 16 bits, as the calendar record of the platform holds them.
  const int year = static_cast<uint16_t>(exploded.year);
  const int month = static_cast<uint16_t>(exploded.month);
  const int day = static_cast<uint16_t>(exploded.day_of_month);
  const int hour = static_cast<uint16_t>(exploded.hour);
  const int minute = static_cast<uint16_t>(exploded.minute);
  const int second = static_cast<uint16_t>(exploded.second);
  const int millisecond = static_cast<uint16_t>(exploded.millisecond);
  // A negative field has become a large number by now, for example hour -1 is 65535, and fails the
  // upper limit. The day of week is not consulted.
  if (!IsConvertibleCalendarTime(year, month, day, hour, minute, second, millisecond)) {
    return Time();
  }
  int64_t unix_seconds;
  if (is_local) {
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Lets mktime() work out whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    // -1 is also the valid result for one second before 1970, so only errno, cleared beforehand,
    // tells an error apart.
    errno = 0;
    const time_t converted = mktime(&fields);
    if (converted == static_cast<time_t>(-1) && errno != 0) return Time();
    unix_seconds = converted;
  } else {
    unix_seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  }
  const int64_t us = (unix_seconds + kSecondsFrom1601To1970) * kMicrosecondsPerSecond +
                     millisecond * kMicrosecondsPerMillisecond;
  // Local midnight of 1601-01-01 in a zone east of UTC lies before the 1601 origin and comes out
  // negative, hence null.
  return us < 0 ? Time() : Time(us);
}

bool Time::FromString(const char* time_string, Time* parsed_time) {
  return FromStringInternal(time_string, true, parsed_time);
}

bool Time::FromUTCString(const char* time_string, Time* parsed_time) {
  return FromStringInternal(time_string, false, parsed_time);
}

// `is_local` matters only for text that names no zone. On failure `parsed_time` is left untouched.
bool Time::FromStringInternal(const char* time_string, bool is_local, Time* parsed_time) {
  if (!time_string || time_string[0] == '\0') return false;
  int64_t result_time = 0;
  if (ParseTimeString(time_string, !is_local, &result_time) != 0) return false;
  *parsed_time = Time(result_time + kTimeTToMicrosecondsOffset);
  return true;
}

// Rebuilds the time from its calendar fields instead of subtracting the hours passed, so the zone
// offset in force at midnight applies even on a day when daylight saving changes.
Time Time::LocalMidnight() const {
  Exploded exploded;
  LocalExplode(&exploded);
  exploded.hour = 0;
  exploded.minute = 0;
  exploded.second = 0;
  exploded.millisecond = 0;
  return FromLocalExploded(exploded);
}

// A reading below the last one counts as a wrap: 5 after 4294967290 adds 4294967296 and gives
// 4294967301 ms, 11 ms later. The clock is read under the lock, since an older reading stored
// after a newer one would look like a wrap. Two calls must not lie a full 49.7 days apart, or a
// wrap can go unnoticed.
TimeTicks TimeTicks::Now() {
  TickState& state = GetTickState();
  AutoLock lock(state.rollover_lock);
  const uint32_t now = state.tick_function();
  if (now < state.last_seen) state.rollover_ms += 0x100000000LL;
  state.last_seen = now;
  return TimeTicks((now + state.rollover_ms) * Time::kMicrosecondsPerMillisecond);
}

// Its origin can differ from that of Now() by the skew, so subtract only readings of the same
// function.
TimeTicks TimeTicks::HighResNow() {
  HighResClock* clock = HighResClock::GetInstance();
  if (!clock->IsUsable()) return Now();
  return TimeTicks(clock->NowMicroseconds());
}

int64_t TimeTicks::GetQPCDriftMicroseconds() {
  HighResClock* clock = HighResClock::GetInstance();
  if (!clock->IsUsable()) return 0;
  // Taking off the skew leaves what the clocks have moved apart since construction. Now() has
  // whole milliseconds, so a small difference appears even without drift.
  const int64_t drift = clock->NowMicroseconds() - Now().ToInternalValue() - clock->skew();
  return drift < 0 ? -drift : drift;
}

bool TimeTicks::IsHighResClockWorking() { return HighResClock::GetInstance()->IsUsable(); }

// The last reading and the rollover sum are kept, so a new function that starts below the last
// reading counts as a wrap. The old function is returned so that the caller can put it back.
TimeTicks::TickFunctionType TimeTicks::SetMockTickFunction(TickFunctionType ticker) {
  TickState& state = GetTickState();
  AutoLock lock(state.rollover_lock);
  TickFunctionType previous = state.tick_function;
  state.tick_function = ticker;
  return previous;
}

}  // namespace cr_base
