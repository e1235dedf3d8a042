// The parser of free-form date and time texts ("Tue, 15 Nov 1994 08:12:31 GMT",
// "11/15/94 8:12 pm", "15-Nov-1994 08:12:31 +0100" ...) into microseconds since 1970.
#pragma once

#include <stdint.h>

namespace cr_base {

// A broken-down time; NormalizeTime brings every field into range.
struct ExplodedTime {
  int32_t microseconds;     // 0-999999
  int32_t seconds;          // 0-59
  int32_t minutes;          // 0-59
  int32_t hours;            // 0-23
  int32_t day_of_month;     // 1-31
  int32_t month;            // 0 (January) - 11
  int16_t year;             // the full year
  int8_t day_of_week;       // 0 (Sunday) - 6
  int16_t day_of_year;      // 0-365
  int32_t zone_offset;      // seconds east of UTC
  int32_t daylight_offset;  // seconds
};

struct TimeParameters {
  int32_t zone_offset;
  int32_t daylight_offset;
};

// The zone and daylight offsets (in seconds) that hold at a normalised time.
typedef TimeParameters (*TimeParametersFunction)(const ExplodedTime* time);

// Offsets of 0: the fields are UTC.
TimeParameters GMTParameters(const ExplodedTime* time);

// Moves the offsets into the fields, carries every field into range, recomputes the day of week
// and of year, then applies the offsets `parameters` gives. False, with the fields unspecified,
// when the year leaves the 16-bit range.
bool NormalizeTime(ExplodedTime* time, TimeParametersFunction parameters);

// Microseconds since 1970-01-01 00:00:00 UTC (millisecond precision); 0 when the fields are not
// a calendar time from 1601 to 30827.
int64_t ImplodeTime(const ExplodedTime* time);

// 0 with the microseconds since 1970 in `result`, or -1 (result untouched) when the text is
// empty, names no month, day or year, has a year above 32767, or has too many tokens. Without
// a zone in the text the fields are local time, or UTC when `default_to_utc` is set.
int ParseTimeString(const char* time_string, bool default_to_utc, int64_t* result);

}  // namespace cr_base
