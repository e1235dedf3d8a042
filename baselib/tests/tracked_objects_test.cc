// Task tracking: off by default, worker records and their reuse, and process snapshots after
// tasks ran on two threads.
#include "base/tracked_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "platform/memory/tests/fresh_process_test_util.h"

namespace cr_base {
namespace {

// Tests leave tracking shut down (dormant), so the next one may initialise it again.
class TrackedObjectsTest : public testing::Test {
 protected:
  void TearDown() override { ThreadData::ShutdownSingleThreadedCleanup(true); }
};

// What a process shows of tracking, as one line: its status, then whatever it tallied or timed.
std::string TrackingSeen() {
  const std::string status = "status " + std::to_string(ThreadData::status());
  std::string tallied;
  if (ThreadData::TallyABirthIfActive(FROM_HERE)) tallied += ", a birth";
  if (!ThreadData::NowForStartOfRun(nullptr).is_null()) tallied += ", a start time";
  if (!ThreadData::NowForEndOfRun().is_null()) tallied += ", an end time";
  if (ThreadData::Get()) tallied += ", a thread record";
  // A pending task carries no birth, and running it tallies nothing.
  TrackingInfo info(FROM_HERE, TimeTicks());
  if (info.birth_tally) tallied += ", a task's birth";
  ThreadData::TallyRunOnNamedThreadIfTracking(info, TrackedTime::Now(), TrackedTime::Now());
  ProcessDataSnapshot snapshot;
  ThreadData::Snapshot(false, &snapshot);
  if (!snapshot.tasks.empty()) tallied += ", tasks in the snapshot";
  if (ThreadData::first()) tallied += ", a first record";
  return status + (tallied.empty() ? ", nothing tallied" : tallied);
}

// Tracking is off in a process that never turned it on. The other tests leave it dormant, so this
// is seen in a fresh process.
TEST(TrackedObjectsOffTest, NothingIsTalliedUntilInitialised) {
  ExpectInAFreshProcess(&TrackingSeen, "status 0, nothing tallied");
}

TEST_F(TrackedObjectsTest, StatusIsCappedBelowParentChildTracking) {
  ASSERT_TRUE(ThreadData::InitializeAndSetTrackingStatus(ThreadData::PROFILING_CHILDREN_ACTIVE));
  EXPECT_EQ(ThreadData::status(), ThreadData::PROFILING_ACTIVE);
  EXPECT_TRUE(ThreadData::TrackingStatus());
  EXPECT_FALSE(ThreadData::TrackingParentChildStatus());
  ASSERT_TRUE(ThreadData::InitializeAndSetTrackingStatus(ThreadData::DEACTIVATED));
  EXPECT_FALSE(ThreadData::TrackingStatus());
  EXPECT_EQ(ThreadData::TallyABirthIfActive(FROM_HERE), nullptr);
}

TEST_F(TrackedObjectsTest, RetiredWorkerRecordsAreReused) {
  ASSERT_TRUE(ThreadData::Initialize());
  ThreadData* first_record = nullptr;
  std::string first_name;
  std::thread([&] {
    first_record = ThreadData::Get();
    first_name = first_record->thread_name();
    ThreadData::TallyABirthIfActive(FROM_HERE);
  }).join();
  EXPECT_EQ(first_name, "WorkerThread-1");
  ThreadData* second_record = nullptr;
  std::thread([&] { second_record = ThreadData::Get(); }).join();
  EXPECT_EQ(second_record, first_record);
  EXPECT_EQ(second_record->thread_name(), "WorkerThread-1");
  // A thread still holding its record keeps it from reuse.
  ThreadData::InitializeThreadContext("Main");
  EXPECT_EQ(ThreadData::Get()->thread_name(), "Main");
  EXPECT_EQ(ThreadData::Get()->worker_thread_number(), 0);
}

TEST(DeathDataTest, RecordsSumsMaximaAndSamples) {
  DeathData data;
  data.RecordDeath(5, 7, 12345);  // modulo 1 is 0: always sampled
  EXPECT_EQ(data.queue_duration_sample(), 5);
  EXPECT_EQ(data.run_duration_sample(), 7);
  data.RecordDeath(2, 9, 1);  // 1 % 2: not sampled
  EXPECT_EQ(data.count(), 2);
  EXPECT_EQ(data.queue_duration_sum(), 7);
  EXPECT_EQ(data.run_duration_sum(), 16);
  EXPECT_EQ(data.queue_duration_max(), 5);
  EXPECT_EQ(data.run_duration_max(), 9);
  EXPECT_EQ(data.run_duration_sample(), 7);
  data.ResetMax();
  EXPECT_EQ(data.run_duration_max(), 0);
  EXPECT_EQ(data.run_duration_sum(), 16);
  data.Clear();
  EXPECT_EQ(data.count(), 0);
  EXPECT_EQ(DeathDataSnapshot().count, -1);
}

int FixedNow() { return 1000; }

TEST_F(TrackedObjectsTest, DurationsComeFromTheRunTimes) {
  ASSERT_TRUE(ThreadData::Initialize());
  ThreadData::InitializeThreadContext("Main");
  TrackingInfo info(FROM_HERE, TimeTicks());
  ASSERT_NE(info.birth_tally, nullptr);
  const TrackedTime posted(info.time_posted);
  ThreadData::TallyRunOnNamedThreadIfTracking(info, posted + Duration::FromMilliseconds(30),
                                              posted + Duration::FromMilliseconds(45));
  // A null end leaves the run at 0; a null start both.
  ThreadData::TallyRunOnNamedThreadIfTracking(info, posted + Duration::FromMilliseconds(10),
                                              TrackedTime());
  ThreadData::TallyRunOnNamedThreadIfTracking(info, TrackedTime(), TrackedTime());
  ProcessDataSnapshot snapshot;
  ThreadData::Snapshot(false, &snapshot);
  ASSERT_EQ(snapshot.tasks.size(), 1u);
  const DeathDataSnapshot& death = snapshot.tasks[0].death_data;
  EXPECT_EQ(death.count, 3);
  EXPECT_EQ(death.queue_duration_sum, 40);
  EXPECT_EQ(death.queue_duration_max, 30);
  EXPECT_EQ(death.run_duration_sum, 15);
  EXPECT_EQ(snapshot.tasks[0].death_thread_name, "Main");
  EXPECT_EQ(snapshot.tasks[0].birth.thread_name, "Main");

  // With a time source of its own, queueing is not measured.
  ThreadData::SetAlternateTimeSource(&FixedNow);
  EXPECT_EQ(ThreadData::NowForStartOfRun(nullptr).ToInternalValue(), 1000);
}

TEST_F(TrackedObjectsTest, SnapshotCountsTasksPerSiteAndThread) {
  ASSERT_TRUE(ThreadData::Initialize());
  ThreadData::InitializeThreadContext("Main");
  Thread a("A");
  Thread b("B");
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  // The first task on each thread names its record.
  const Location naming_site = FROM_HERE;
  for (Thread* thread : {&a, &b}) {
    thread->message_loop()->PostTask(naming_site, LambdaClosure([thread] {
                                       ThreadData::InitializeThreadContext(thread->thread_name());
                                     }));
  }
  // Three posts to A from one site, one of them never due; one post to B.
  const Location site = FROM_HERE;
  for (int i = 0; i < 3; ++i)
    a.message_loop()->PostDelayedTask(site, LambdaClosure([] {}), i == 2 ? 3600 * 1000 : 0);
  const Location b_site = FROM_HERE;
  b.message_loop()->PostTask(b_site, LambdaClosure([] {}));
  const Location alive_site = FROM_HERE;
  ThreadData::TallyABirthIfActive(alive_site);
  // Snapshots may run while the threads tally.
  for (int i = 0; i < 20; ++i) {
    ProcessDataSnapshot racing;
    ThreadData::Snapshot(true, &racing);
  }
  a.Stop();
  b.Stop();

  ProcessDataSnapshot snapshot;
  ThreadData::Snapshot(false, &snapshot);
  EXPECT_GT(snapshot.process_id, 0);
  struct Expected {
    int line;
    std::string died_on;
    int count;
  };
  // Births of a site with deaths are subtracted in full: the one task of the site that never
  // ran does not show as still alive.
  const Expected expected[] = {
      {naming_site.line_number(), "A", 1},
      {naming_site.line_number(), "B", 1},
      {site.line_number(), "A", 2},
      {b_site.line_number(), "B", 1},
  };
  for (const Expected& e : expected) {
    const auto found =
        std::find_if(snapshot.tasks.begin(), snapshot.tasks.end(), [&](const TaskSnapshot& task) {
          return task.birth.location.line_number == e.line && task.death_thread_name == e.died_on;
        });
    ASSERT_NE(found, snapshot.tasks.end()) << e.line << " " << e.died_on;
    EXPECT_EQ(found->death_data.count, e.count) << e.line;
    EXPECT_EQ(found->birth.thread_name, "Main");
  }
  // The lone birth tallied here is the only one still alive.
  const auto alive = std::count_if(
      snapshot.tasks.begin(), snapshot.tasks.end(),
      [](const TaskSnapshot& task) { return task.death_thread_name == "Still_Alive"; });
  EXPECT_EQ(alive, 1);
  for (const TaskSnapshot& task : snapshot.tasks) {
    EXPECT_EQ(task.birth.thread_name, "Main");
    if (task.death_thread_name != "Still_Alive") continue;
    EXPECT_EQ(task.birth.location.line_number, alive_site.line_number());
    EXPECT_EQ(task.death_data.count, 1);
    EXPECT_EQ(task.death_data.run_duration_sum, 0);
  }

  ThreadData::ResetAllThreadData();
  ProcessDataSnapshot cleared;
  ThreadData::Snapshot(false, &cleared);
  for (const TaskSnapshot& task : cleared.tasks) EXPECT_EQ(task.death_data.count, 0);
}

}  // namespace
}  // namespace cr_base
