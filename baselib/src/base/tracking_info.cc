// The birth tally and posting time of a pending task.
#include "base/tracking_info.h"

#include "base/tracked_objects.h"

namespace cr_base {

TrackingInfo::TrackingInfo() = default;

TrackingInfo::TrackingInfo(const Location& posted_from, TimeTicks delayed_run_time)
    : birth_tally(ThreadData::TallyABirthIfActive(posted_from)),
      time_posted(TimeTicks::Now()),
      delayed_run_time(delayed_run_time) {}

TrackingInfo::~TrackingInfo() = default;

}  // namespace cr_base
