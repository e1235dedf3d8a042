// Time (wall clock), TimeDelta (signed interval) and TimeTicks (monotonic clock).
#pragma once

#include <stdint.h>
#include <time.h>

#include <compare>

namespace cr_base {

class Time;
class TimeTicks;

class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  static constexpr TimeDelta FromDays(int64_t days) { return TimeDelta(days * 86400000000LL); }
  static constexpr TimeDelta FromHours(int64_t hours) { return TimeDelta(hours * 3600000000LL); }
  static constexpr TimeDelta FromMinutes(int64_t minutes) {
    return TimeDelta(minutes * 60000000LL);
  }
  static constexpr TimeDelta FromSeconds(int64_t secs) { return TimeDelta(secs * 1000000LL); }
  static constexpr TimeDelta FromMilliseconds(int64_t ms) { return TimeDelta(ms * 1000LL); }
  static constexpr TimeDelta FromMicroseconds(int64_t us) { return TimeDelta(us); }
  static constexpr TimeDelta FromInternalValue(int64_t delta) { return TimeDelta(delta); }

  constexpr int64_t ToInternalValue() const { return delta_; }

  int InDays() const;
  int InHours() const;
  int InMinutes() const;
  double InSecondsF() const;
  int64_t InSeconds() const;
  double InMillisecondsF() const;
  int64_t InMilliseconds() const;
  // (count + 999) / 1000: a positive fraction of a millisecond counts as a whole one.
  int64_t InMillisecondsRoundedUp() const;
  int64_t InMicroseconds() const;

  constexpr TimeDelta operator+(TimeDelta other) const { return TimeDelta(delta_ + other.delta_); }
  constexpr TimeDelta operator-(TimeDelta other) const { return TimeDelta(delta_ - other.delta_); }
  TimeDelta& operator+=(TimeDelta other) {
    delta_ += other.delta_;
    return *this;
  }
  TimeDelta& operator-=(TimeDelta other) {
    delta_ -= other.delta_;
    return *this;
  }
  constexpr TimeDelta operator-() const { return TimeDelta(-delta_); }
  constexpr TimeDelta operator*(int64_t a) const { return TimeDelta(delta_ * a); }
  constexpr TimeDelta operator/(int64_t a) const { return TimeDelta(delta_ / a); }
  constexpr int64_t operator/(TimeDelta a) const { return delta_ / a.delta_; }

  constexpr bool operator==(TimeDelta other) const { return delta_ == other.delta_; }
  constexpr auto operator<=>(TimeDelta other) const { return delta_ <=> other.delta_; }

 private:
  friend class Time;
  friend class TimeTicks;

  explicit constexpr TimeDelta(int64_t delta_us) : delta_(delta_us) {}

  int64_t delta_ = 0;
};

constexpr TimeDelta operator*(int64_t a, TimeDelta td) { return td * a; }

// Microseconds since 1601-01-01 00:00:00 UTC; 0 is the null time.
class Time {
 public:
  static constexpr int64_t kMillisecondsPerSecond = 1000;
  static constexpr int64_t kMicrosecondsPerMillisecond = 1000;
  static constexpr int64_t kMicrosecondsPerSecond = 1000000;
  static constexpr int64_t kMicrosecondsPerMinute = 60000000;
  static constexpr int64_t kMicrosecondsPerHour = 3600000000LL;
  static constexpr int64_t kMicrosecondsPerDay = 86400000000LL;
  // 1970-01-01 00:00:00 UTC as a Time.
  static constexpr int64_t kTimeTToMicrosecondsOffset = 11644473600000000LL;

  // A time broken into calendar fields.
  struct Exploded {
    int year;
    int month;         // 1-12
    int day_of_week;   // 0 = Sunday ... 6
    int day_of_month;  // 1-31
    int hour;          // 0-23
    int minute;        // 0-59
    int second;        // 0-60 (a leap second is allowed)
    int millisecond;   // 0-999

    // Every field but the year is within its range.
    bool HasValidValues() const;
  };

  constexpr Time() = default;

  bool is_null() const { return us_ == 0; }

  static Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }
  static Time Now();
  // Reads the system clock afresh and returns that reading.
  static Time NowFromSystemTime();

  static Time FromTimeT(int64_t tt);
  int64_t ToTimeT() const;
  static Time FromDoubleT(double dt);
  double ToDoubleT() const;
  // A Windows file time: 100-nanosecond units since 1601.
  static Time FromFileTime(uint64_t ft) { return Time(static_cast<int64_t>(ft / 10)); }
  uint64_t ToFileTime() const { return static_cast<uint64_t>(us_) * 10; }
  static Time FromTimeSpec(const timespec& ts);
  timespec ToTimeSpec() const;

  static constexpr Time FromInternalValue(int64_t us) { return Time(us); }
  constexpr int64_t ToInternalValue() const { return us_; }

  // Raising the system timer resolution is allowed only after EnableHighResolutionTimer(true).
  static void EnableHighResolutionTimer(bool enable);
  static bool ActivateHighResolutionTimer(bool activating);
  static bool IsHighResolutionTimerInUse();

  static Time FromUTCExploded(const Exploded& exploded) { return FromExploded(false, exploded); }
  static Time FromLocalExploded(const Exploded& exploded) { return FromExploded(true, exploded); }
  void UTCExplode(Exploded* exploded) const { Explode(false, exploded); }
  void LocalExplode(Exploded* exploded) const { Explode(true, exploded); }

  // Fills all eight fields, or zeros when the time is negative or cannot be converted.
  void Explode(bool is_local, Exploded* exploded) const;
  // The null time when the fields do not name a valid calendar time.
  static Time FromExploded(bool is_local, const Exploded& exploded);

  // Parses a free-form date and time ("Tue, 15 Nov 1994 08:12:31 GMT", "11/15/94 8:12 pm", ...).
  // Without a zone in the text, FromString reads local time and FromUTCString UTC. False, with
  // `parsed_time` untouched, for a null or empty text or one that is not a date.
  static bool FromString(const char* time_string, Time* parsed_time);
  static bool FromUTCString(const char* time_string, Time* parsed_time);

  // Midnight of this time's day in local time.
  Time LocalMidnight() const;

  constexpr TimeDelta operator-(Time other) const { return TimeDelta(us_ - other.us_); }
  constexpr Time operator+(TimeDelta delta) const { return Time(us_ + delta.delta_); }
  constexpr Time operator-(TimeDelta delta) const { return Time(us_ - delta.delta_); }
  Time& operator+=(TimeDelta delta) {
    us_ += delta.delta_;
    return *this;
  }
  Time& operator-=(TimeDelta delta) {
    us_ -= delta.delta_;
    return *this;
  }
  constexpr bool operator==(Time other) const { return us_ == other.us_; }
  constexpr auto operator<=>(Time other) const { return us_ <=> other.us_; }

 private:
  explicit constexpr Time(int64_t us) : us_(us) {}

  static bool FromStringInternal(const char* time_string, bool is_local, Time* parsed_time);

  int64_t us_ = 0;
};

// Microseconds since an arbitrary start: the start of the tick counter.
class TimeTicks {
 public:
  // A 32-bit millisecond counter that wraps after 49.7 days.
  typedef uint32_t (*TickFunctionType)();

  constexpr TimeTicks() = default;

  bool is_null() const { return ticks_ == 0; }

  // Millisecond resolution, kept monotonic across the counter's wrap.
  static TimeTicks Now();
  // Microsecond resolution where the high-resolution clock works, else Now().
  static TimeTicks HighResNow();
  // How far the high-resolution clock has drifted from the tick clock since it was set up.
  static int64_t GetQPCDriftMicroseconds();
  static bool IsHighResClockWorking();
  // Replaces the tick counter (for tests); returns the previous one.
  static TickFunctionType SetMockTickFunction(TickFunctionType ticker);

  static constexpr TimeTicks FromInternalValue(int64_t ticks) { return TimeTicks(ticks); }
  constexpr int64_t ToInternalValue() const { return ticks_; }

  constexpr TimeDelta operator-(TimeTicks other) const { return TimeDelta(ticks_ - other.ticks_); }
  constexpr TimeTicks operator+(TimeDelta delta) const { return TimeTicks(ticks_ + delta.delta_); }
  constexpr TimeTicks operator-(TimeDelta delta) const { return TimeTicks(ticks_ - delta.delta_); }
  TimeTicks& operator+=(TimeDelta delta) {
    ticks_ += delta.delta_;
    return *this;
  }
  TimeTicks& operator-=(TimeDelta delta) {
    ticks_ -= delta.delta_;
    return *this;
  }
  constexpr bool operator==(TimeTicks other) const { return ticks_ == other.ticks_; }
  constexpr auto operator<=>(TimeTicks other) const { return ticks_ <=> other.ticks_; }

 private:
  explicit constexpr TimeTicks(int64_t ticks) : ticks_(ticks) {}

  int64_t ticks_ = 0;
};

}  // namespace cr_base
