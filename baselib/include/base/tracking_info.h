// TrackingInfo: the task-tracking part of a pending task: where it was born and when posted.
#pragma once

#include "base/location.h"
#include "base/time/time.h"

namespace cr_base {

class Births;

struct TrackingInfo {
  TrackingInfo();
  // Tallies the birth at `posted_from` when tracking is on.
  TrackingInfo(const Location& posted_from, TimeTicks delayed_run_time);
  ~TrackingInfo();

  // Null while tracking is off.
  Births* birth_tally = nullptr;
  TimeTicks time_posted;
  // Null: run as soon as possible.
  TimeTicks delayed_run_time;
};

}  // namespace cr_base
