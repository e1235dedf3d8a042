// Tests of what the UI and I/O pumps share: the delay until delayed work.
#include "base/message_loop/message_pump_win.h"

#include <gtest/gtest.h>

#include "task_test_util.h"

namespace cr_base {
namespace {

using test::ScopedMockTicks;

// Exposes the delay computation of the shared pump base.
class DelayProbe : public MessagePumpWin {
 public:
  int DelayUntil(TimeTicks time) {
    delayed_work_time_ = time;
    return GetCurrentDelay();
  }
  void ScheduleWork() override {}
  void ScheduleDelayedWork(const TimeTicks&) override {}

 private:
  ~DelayProbe() override = default;
  void DoRunLoop() override {}
};

TEST(MessagePumpWinTest, CurrentDelayIsRoundedUpToWholeMilliseconds) {
  ScopedMockTicks ticks;
  scoped_refptr<DelayProbe> probe(new DelayProbe());
  const TimeTicks now = TimeTicks::Now();
  EXPECT_EQ(-1, probe->DelayUntil(TimeTicks()));
  EXPECT_EQ(4, probe->DelayUntil(now + TimeDelta::FromMicroseconds(3200)));
  EXPECT_EQ(3, probe->DelayUntil(now + TimeDelta::FromMilliseconds(3)));
  EXPECT_EQ(0, probe->DelayUntil(now - TimeDelta::FromMilliseconds(5)));
}

}  // namespace
}  // namespace cr_base
