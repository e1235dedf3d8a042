// TrackedTime and Duration: 32-bit millisecond times and spans of task tracking; zero is null.
#pragma once

#include <cstdint>

#include "base/time/time.h"

namespace cr_base {

// Holds wrapping 32-bit millisecond counts, one type for points in time and one for spans between
// them. TrackedTime::Now converts a TimeTicks value, subtracting two times gives a Duration, and
// adding a Duration to a time gives another time. Duration's friend declaration lets TrackedTime
// build spans through the private constructor.
class Duration {
 public:
  Duration() = default;
  static Duration FromMilliseconds(int ms) { return Duration(ms); }

  Duration& operator+=(const Duration& other) {
    // The sum is formed unsigned because signed overflow is undefined in C++; 2147483647 + 1 wraps
    // to -2147483648.
    ms_ = static_cast<int32_t>(static_cast<uint32_t>(ms_) + static_cast<uint32_t>(other.ms_));
    return *this;
  }
  Duration operator+(const Duration& other) const { return Duration(*this) += other; }
  bool operator==(const Duration& other) const { return ms_ == other.ms_; }
  bool operator!=(const Duration& other) const { return ms_ != other.ms_; }
  bool operator<(const Duration& other) const { return ms_ < other.ms_; }
  bool operator>(const Duration& other) const { return ms_ > other.ms_; }

  void Clear() { ms_ = 0; }
  int32_t InMilliseconds() const { return ms_; }

 private:
  friend class TrackedTime;
  explicit Duration(int32_t ms) : ms_(ms) {}

  int32_t ms_ = 0;
};

class TrackedTime {
 public:
  TrackedTime() = default;
  // The tick value's milliseconds, wrapping like the system's millisecond timer.
  explicit TrackedTime(const TimeTicks& time)
      : ms_(static_cast<int32_t>(static_cast<uint32_t>(time.ToInternalValue() / 1000))) {}

  static TrackedTime Now() { return TrackedTime(TimeTicks::Now()); }
  static TrackedTime FromMilliseconds(int32_t ms) { return TrackedTime(ms); }

  // Differences survive the 32-bit wrap-around of the timer.
  Duration operator-(const TrackedTime& other) const {
    // A start of 2147483647 and an end 3 ms later, stored as -2147483646, subtract as 2147483650 -
    // 2147483647 = 3.
    return Duration(
        static_cast<int32_t>(static_cast<uint32_t>(ms_) - static_cast<uint32_t>(other.ms_)));
  }
  TrackedTime operator+(const Duration& other) const {
    return TrackedTime(
        static_cast<int32_t>(static_cast<uint32_t>(ms_) + static_cast<uint32_t>(other.ms_)));
  }
  bool operator==(const TrackedTime& other) const { return ms_ == other.ms_; }
  bool operator!=(const TrackedTime& other) const { return ms_ != other.ms_; }
  bool operator<(const TrackedTime& other) const { return ms_ < other.ms_; }

  void Clear() { ms_ = 0; }
  // A tick value of 999 also divides down to 0, so a time built from it reads as null.
  bool is_null() const { return ms_ == 0; }
  int32_t ToInternalValue() const { return ms_; }

 private:
  explicit TrackedTime(int32_t ms) : ms_(ms) {}

  int32_t ms_ = 0;
};

}  // namespace cr_base
