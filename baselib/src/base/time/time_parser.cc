// The free-form time-string parser, with the normalisation and implosion of broken-down times.
#include "base/time/time_parser.h"

#include <string.h>
#include <time.h>

#include <iterator>
#include <limits>
#include <optional>

#include "base/time/time.h"

namespace cr_base {

namespace {

// More token passes than this make the parse fail.
constexpr int kMaxTokenPasses = 1001;
constexpr int kMaxParsedYear = 32767;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` 0-11.
int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && IsLeapYear(year) ? 29 : kDays[month];
}

// Days in the months before `month` (0-11).
int DaysBeforeMonth(int64_t year, int month) {
  static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return kBefore[month] + (month > 1 && IsLeapYear(year) ? 1 : 0);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days from 1970-01-01 to January 1 of `year`.
int64_t DaysBeforeYear(int64_t year) {
  const auto days_from_zero = [](int64_t y) {
    return 365 * y + FloorDiv(y + 3, 4) - FloorDiv(y + 99, 100) + FloorDiv(y + 399, 400);
  };
  return days_from_zero(year) - days_from_zero(1970);
}

// Moves the overflow of `low` (beyond [0, base)) into `high`.
void Carry(int64_t* low, int64_t* high, int64_t base) {
  *high += FloorDiv(*low, base);
  *low -= FloorDiv(*low, base) * base;
}

// The fields being normalised, wide enough that no carry can overflow.
struct WideTime {
  int64_t microseconds, seconds, minutes, hours, day, month, year;
};

// Carries every field into range; false when the year leaves the 16-bit range.
bool NormalizeWide(WideTime* t) {
  // Far enough out that the year is surely out of range; keeps the day loops short.
  constexpr int64_t kMaxDays = 70000LL * 366;
  Carry(&t->microseconds, &t->seconds, kMicrosecondsPerSecond);
  Carry(&t->seconds, &t->minutes, 60);
  Carry(&t->minutes, &t->hours, 60);
  Carry(&t->hours, &t->day, 24);
  Carry(&t->month, &t->year, 12);
  if (t->day > kMaxDays || t->day < -kMaxDays || t->year > 70000 || t->year < -70000) {
    return false;
  }
  while (t->day < 1) {
    if (--t->month < 0) {
      t->month = 11;
      --t->year;
    }
    t->day += DaysInMonth(t->year, static_cast<int>(t->month));
  }
  while (t->day > DaysInMonth(t->year, static_cast<int>(t->month))) {
    t->day -= DaysInMonth(t->year, static_cast<int>(t->month));
    if (++t->month > 11) {
      t->month = 0;
      ++t->year;
    }
  }
  return t->year >= std::numeric_limits<int16_t>::min() &&
         t->year <= std::numeric_limits<int16_t>::max();
}

// Stores normalised fields with the day of year and the day of week they fall on.
void StoreWide(const WideTime& t, ExplodedTime* time) {
  time->microseconds = static_cast<int32_t>(t.microseconds);
  time->seconds = static_cast<int32_t>(t.seconds);
  time->minutes = static_cast<int32_t>(t.minutes);
  time->hours = static_cast<int32_t>(t.hours);
  time->day_of_month = static_cast<int32_t>(t.day);
  time->month = static_cast<int32_t>(t.month);
  time->year = static_cast<int16_t>(t.year);
  time->day_of_year = static_cast<int16_t>(t.day - 1 + DaysBeforeMonth(t.year, time->month));
  const int64_t days = DaysBeforeYear(t.year) + time->day_of_year;
  // 1970-01-01 was a Thursday.
  const int64_t day_of_week = (days + 4) % 7;
  time->day_of_week = static_cast<int8_t>(day_of_week < 0 ? day_of_week + 7 : day_of_week);
}

// Lower-cased ASCII letter, or 0.
char LowerLetter(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? c : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return LowerLetter(c) != 0; }

// Whether the word at `p` starts with the three lower-case letters of `name`.
bool StartsWithName(const char* p, const char* name) {
  for (int i = 0; i < 3; ++i) {
    if (LowerLetter(p[i]) != name[i]) return false;
  }
  return true;
}

// Finds `p`'s three-letter name in `names`, returning its index or -1.
int FindName(const char* p, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) {
    if (StartsWithName(p, names[i])) return i;
  }
  return -1;
}

struct Zone {
  const char* name;
  int offset;    // minutes
  int daylight;  // minutes
};

constexpr Zone kZones[] = {
    {"pst", -480, 0},  {"pdt", -480, 60}, {"mst", -420, 0},  {"mdt", -420, 60}, {"cst", -360, 0},
    {"cdt", -360, 60}, {"est", -300, 0},  {"edt", -300, 60}, {"ast", -240, 0},  {"nst", -210, 0},
    {"gmt", 0, 0},     {"bst", 0, 60},    {"met", 60, 0},    {"eet", 120, 0},   {"jst", 540, 0},
};
constexpr int kGmtZone = 10;
constexpr int kNoZone = -1;

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// The value of a run of 1 to 5 digits.
int DigitsValue(const char* begin, const char* end) {
  int value = 0;
  for (const char* p = begin; p < end; ++p) value = value * 10 + (*p - '0');
  return value;
}

// Two-digit years: below 70 are in this century, below 100 in the last.
int ExpandYear(int year) {
  if (year < 70) return year + 2000;
  if (year < 100) return year + 1900;
  return year;
}

bool IsDelimiter(char c) { return c == '\0' || strchr("\t ()+,-/;[]", c) != nullptr; }

bool IsSeparator(char c) { return c != '\0' && strchr("\t (),/;[]", c) != nullptr; }

// What the text has named so far; no field is replaced once set.
class TimeTokens {
 public:
  explicit TimeTokens(const char* text) : text_(text) {}

  bool Scan() {
    const char* rest = text_;
    int passes = 0;
    while (*rest) {
      if (++passes > kMaxTokenPasses) return false;
      rest = ReadToken(rest);
      while (!IsDelimiter(*rest)) ++rest;
      while (true) {
        while (IsSeparator(*rest)) ++rest;
        // A dash before a word, or after a word while no year is known, only separates.
        if (*rest == '-' && ((rest > text_ && IsLetter(rest[-1]) && !year_) || !IsDigit(rest[1]))) {
          ++rest;
          continue;
        }
        break;
      }
    }
    return true;
  }

  // Fills `time` (zeroed by the caller) when month, day and a year within range are known.
  bool Explode(ExplodedTime* time) const {
    if (!month_ || !day_ || !year_ || *year_ > kMaxParsedYear) return false;
    time->seconds = second_.value_or(0);
    time->minutes = minute_.value_or(0);
    time->hours = hour_.value_or(0);
    time->day_of_month = *day_;
    time->month = *month_;
    time->year = static_cast<int16_t>(*year_);
    if (day_of_week_) time->day_of_week = static_cast<int8_t>(*day_of_week_);
    return true;
  }

  // The offset of the text's zone in minutes, its daylight offset in `daylight`; nothing when the
  // text names no zone.
  std::optional<int> ZoneOffset(int* daylight) const {
    *daylight = 0;
    if (zone_offset_) return zone_offset_;
    if (zone_ == kNoZone) return std::nullopt;
    *daylight = kZones[zone_].daylight;
    return kZones[zone_].offset;
  }

 private:
  // Handles the token at `p`; returns where it stopped reading.
  const char* ReadToken(const char* p) {
    if (IsLetter(*p)) {
      ReadWord(p);
      return p;
    }
    if ((*p == '+' || *p == '-') && IsDigit(p[1])) return ReadZoneOffset(p);
    if (*p == '+' || *p == '-') return p + 1;
    if (IsDigit(*p)) return ReadNumber(p);
    return p;
  }

  void ReadWord(const char* p) {
    const int month = FindName(p, kMonths, 12);
    if (month >= 0) {
      if (!month_) month_ = month;
      return;
    }
    const int day = FindName(p, kDays, 7);
    if (day >= 0) {
      if (!day_of_week_) day_of_week_ = day;
      return;
    }
    int zone = -1;
    for (int i = 0; i < static_cast<int>(std::size(kZones)); ++i) {
      if (StartsWithName(p, kZones[i].name)) zone = i;
    }
    if (zone < 0 && LowerLetter(p[0]) == 'u' && LowerLetter(p[1]) == 't' && !IsLetter(p[2])) {
      zone = kGmtZone;
    }
    if (zone >= 0 && zone_ == kNoZone) zone_ = zone;
  }

  // "+hhmm", "+hh" or "+h"; other digit counts are ignored.
  const char* ReadZoneOffset(const char* p) {
    const int sign = *p == '+' ? 1 : -1;
    const char* digits = p + 1;
    if (zone_offset_ || (zone_ != kNoZone && zone_ != kGmtZone)) return digits;
    const char* end = digits;
    while (IsDigit(*end)) ++end;
    int minutes;
    switch (end - digits) {
      case 4:
        minutes = DigitsValue(digits, digits + 2) * 60 + DigitsValue(digits + 2, end);
        break;
      case 2:
      case 1:
        minutes = DigitsValue(digits, end) * 60;
        break;
      default:
        return digits;
    }
    zone_offset_ = sign * minutes;
    zone_ = kGmtZone;
    return digits;
  }

  const char* ReadNumber(const char* p) {
    const char* end = p;
    while (IsDigit(*end)) ++end;
    const ptrdiff_t length = end - p;
    if (*end == ':') return ReadClockTime(p, end);
    if ((*end == '/' || *end == '-') && IsDigit(end[1])) return ReadNumericDate(p);
    if (IsLetter(*end)) return p;
    if (length == 4 || length == 5) {
      if (!year_) year_ = DigitsValue(p, end);
    } else if (length == 2) {
      const int n = DigitsValue(p, end);
      if (!day_ && n < 32) {
        day_ = n;
      } else if (!year_) {
        year_ = n < 70 ? 2000 + n : 1900 + n;
      }
    } else if (length == 1) {
      if (!day_) day_ = DigitsValue(p, end);
    }
    return p;
  }

  // "h:mm", "hh:mm:ss", with "am" or "pm" after an hour up to 12.
  const char* ReadClockTime(const char* p, const char* end) {
    if ((hour_ && minute_) || end - p > 2) return p;
    int hour = DigitsValue(p, end);
    const char* rest = end + 1;
    end = rest;
    while (IsDigit(*end)) ++end;
    if (end == rest || end - rest > 2) return p;
    const int minute = DigitsValue(rest, end);
    std::optional<int> second;
    rest = end;
    if (*rest == ':') ++rest;
    end = rest;
    while (IsDigit(*end)) ++end;
    if (end - rest > 2) return p;
    if (end > rest) second = DigitsValue(rest, end);
    if (hour <= 12) {
      const char* s = end;
      while (*s == ' ' || *s == '\t') ++s;
      if (LowerLetter(s[0]) == 'p' && LowerLetter(s[1]) == 'm') {
        hour = hour == 12 ? 12 : hour + 12;
      } else if (hour == 12 && LowerLetter(s[0]) == 'a' && LowerLetter(s[1]) == 'm') {
        hour = 0;
      }
    }
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    return end;
  }

  // Reads 1 or 2 digits (`max_digits` allowing more) at `*s`; -1 when there are none.
  static int ReadDatePart(const char** s, int max_digits) {
    const char* begin = *s;
    while (IsDigit(**s) && *s - begin < max_digits) ++*s;
    return *s == begin ? -1 : DigitsValue(begin, *s);
  }

  // "A/B/C" with "/" or "-": year first, day first or month first, by the numbers' ranges.
  const char* ReadNumericDate(const char* p) {
    if (month_) return p;
    const char* s = p;
    const int a = ReadDatePart(&s, 2);
    if (*s != '/' && *s != '-') return p;
    ++s;
    const int b = ReadDatePart(&s, 2);
    if (b < 0 || (*s != '/' && *s != '-')) return p;
    ++s;
    const char* c_begin = s;
    const int c = ReadDatePart(&s, 5);
    if (c < 0 || s - c_begin == 3 || IsDigit(*s) || IsLetter(*s)) return p;
    if (a == 0 || a > 31) {
      if (b > 12 || c > 31) return p;
      SetDate(ExpandYear(a), b, c);
    } else if (a <= 12 || b <= 12) {
      if (a > 12) {
        SetDate(ExpandYear(c), b, a);
      } else {
        SetDate(ExpandYear(c), a, b);
      }
    }
    return s;
  }

  // `month` 1-12, or 0 for December of the year before.
  void SetDate(int year, int month, int day) {
    if (!year_) year_ = year;
    if (!month_) month_ = month - 1;
    if (!day_) day_ = day;
  }

  const char* const text_;
  std::optional<int> month_;  // 0-11, or -1 for the December before
  std::optional<int> day_of_week_;
  int zone_ = kNoZone;              // index into kZones
  std::optional<int> zone_offset_;  // minutes
  std::optional<int> day_;
  std::optional<int> year_;
  std::optional<int> hour_;
  std::optional<int> minute_;
  std::optional<int> second_;
};

// The local zone's offset from UTC at 1970-01-02 00:00:00 UTC, in minutes.
int LocalOffsetAtEpoch() {
  const time_t second_day = 86400;
  tm local{};
  if (!localtime_r(&second_day, &local)) return 0;
  return local.tm_mday * 1440 + local.tm_hour * 60 + local.tm_min - 2880;
}

}  // namespace

TimeParameters GMTParameters(const ExplodedTime*) { return TimeParameters{0, 0}; }

bool NormalizeTime(ExplodedTime* time, TimeParametersFunction parameters) {
  WideTime t{time->microseconds, time->seconds, time->minutes, time->hours,
             time->day_of_month, time->month,   time->year};
  t.seconds -= static_cast<int64_t>(time->zone_offset) + time->daylight_offset;
  time->zone_offset = 0;
  time->daylight_offset = 0;
  if (!NormalizeWide(&t)) return false;
  StoreWide(t, time);
  const TimeParameters offsets = parameters(time);
  time->zone_offset = offsets.zone_offset;
  time->daylight_offset = offsets.daylight_offset;
  t.seconds += static_cast<int64_t>(offsets.zone_offset) + offsets.daylight_offset;
  if (!NormalizeWide(&t)) return false;
  StoreWide(t, time);
  return true;
}

int64_t ImplodeTime(const ExplodedTime* time) {
  Time::Exploded exploded{
      time->year,  time->month + 1, time->day_of_week, time->day_of_month,
      time->hours, time->minutes,   time->seconds,     time->microseconds / 1000};
  // The conversion refuses fields outside the calendar, and years outside 1601 to 30827.
  const Time utc = Time::FromUTCExploded(exploded);
  if (utc.is_null()) return 0;
  return utc.ToInternalValue() -
         (static_cast<int64_t>(time->zone_offset) + time->daylight_offset) *
             kMicrosecondsPerSecond -
         Time::kTimeTToMicrosecondsOffset;
}

int ParseTimeString(const char* time_string, bool default_to_utc, int64_t* result) {
  if (!time_string || !*time_string) return -1;
  TimeTokens tokens(time_string);
  ExplodedTime time{};
  if (!tokens.Scan() || !tokens.Explode(&time)) return -1;
  if (!NormalizeTime(&time, GMTParameters)) return -1;
  int daylight = 0;
  std::optional<int> zone_offset = tokens.ZoneOffset(&daylight);
  if (!zone_offset && default_to_utc) zone_offset = 0;
  if (!zone_offset) {
    if (time.year >= 1970) {
      tm local{};
      local.tm_sec = time.seconds;
      local.tm_min = time.minutes;
      local.tm_hour = time.hours;
      local.tm_mday = time.day_of_month;
      local.tm_mon = time.month;
      local.tm_year = time.year - 1900;
      local.tm_isdst = -1;
      const time_t seconds = mktime(&local);
      if (seconds != static_cast<time_t>(-1)) {
        *result = static_cast<int64_t>(seconds) * kMicrosecondsPerSecond;
        return 0;
      }
    }
    zone_offset = LocalOffsetAtEpoch();
  }
  time.zone_offset = *zone_offset * 60;
  time.daylight_offset = daylight * 60;
  *result = ImplodeTime(&time);
  return 0;
}

}  // namespace cr_base
