// Task tracking: births of tasks per posting site and thread, their deaths with queueing and
// running times, and snapshots of the whole process. Off unless something initialises it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "base/location.h"
#include "base/profiler/tracked_time.h"
#include "base/synchronization/lock.h"
#include "base/tracking_info.h"

namespace cr_base {

class ThreadData;

// A posting site and the record of the thread that posted there.
class BirthOnThread {
 public:
  BirthOnThread(const Location& location, const ThreadData& current);

  const Location location() const { return location_; }
  const ThreadData* birth_thread() const { return birth_thread_; }

 private:
  const Location location_;
  const ThreadData* const birth_thread_;
};

class Births : public BirthOnThread {
 public:
  // Counts the first birth.
  Births(const Location& location, const ThreadData& current);

  int birth_count() const { return birth_count_; }
  void RecordBirth() { ++birth_count_; }
  void ForgetBirth() { --birth_count_; }
  void Clear() { birth_count_ = 0; }

 private:
  int birth_count_;
};

// Deaths of the tasks of one site on one thread, with the sums, maxima and a random sample of
// their queueing and running times in milliseconds.
class DeathData {
 public:
  DeathData() = default;
  explicit DeathData(int count) : count_(count) {}

  // Takes the sample when `random_number` modulo the new count is 0.
  void RecordDeath(int32_t queue_duration, int32_t run_duration, uint32_t random_number);

  int count() const { return count_; }
  int32_t run_duration_sum() const { return run_duration_sum_; }
  int32_t run_duration_max() const { return run_duration_max_; }
  int32_t run_duration_sample() const { return run_duration_sample_; }
  int32_t queue_duration_sum() const { return queue_duration_sum_; }
  int32_t queue_duration_max() const { return queue_duration_max_; }
  int32_t queue_duration_sample() const { return queue_duration_sample_; }

  void ResetMax();
  void Clear();

 private:
  int count_ = 0;
  int32_t run_duration_sum_ = 0;
  int32_t queue_duration_sum_ = 0;
  int32_t run_duration_max_ = 0;
  int32_t queue_duration_max_ = 0;
  int32_t run_duration_sample_ = 0;
  int32_t queue_duration_sample_ = 0;
};

struct BirthOnThreadSnapshot {
  BirthOnThreadSnapshot() = default;
  explicit BirthOnThreadSnapshot(const BirthOnThread& birth);

  LocationSnapshot location;
  std::string thread_name;
};

struct DeathDataSnapshot {
  DeathDataSnapshot() = default;
  explicit DeathDataSnapshot(const DeathData& death_data);

  int count = -1;
  int32_t run_duration_sum = -1;
  int32_t run_duration_max = -1;
  int32_t run_duration_sample = -1;
  int32_t queue_duration_sum = -1;
  int32_t queue_duration_max = -1;
  int32_t queue_duration_sample = -1;
};

struct TaskSnapshot {
  TaskSnapshot() = default;
  TaskSnapshot(const BirthOnThread& birth, const DeathData& death_data,
               const std::string& death_thread_name);

  BirthOnThreadSnapshot birth;
  DeathDataSnapshot death_data;
  std::string death_thread_name;
};

struct ParentChildPairSnapshot {
  BirthOnThreadSnapshot parent;
  BirthOnThreadSnapshot child;
};

struct ProcessDataSnapshot {
  std::vector<TaskSnapshot> tasks;
  std::vector<ParentChildPairSnapshot> descendants;
  int process_id = 0;
};

// Sites by line, then by the file-name and function-name pointers.
struct LocationOrder {
  bool operator()(const Location& left, const Location& right) const;
};

// A process-wide time source standing in for the millisecond timer.
typedef int (*NowFunction)();
enum TimeSourceType {
  TIME_SOURCE_TYPE_WALL_TIME,
  TIME_SOURCE_TYPE_TCMALLOC,
};
void SetAlternateTimeSource(NowFunction now_function, TimeSourceType type);
NowFunction GetAlternateTimeSource();
TimeSourceType GetTimeSourceType();

// The tracking record of one thread. Only its own thread writes its maps; snapshots read them
// from other threads under the record's map lock.
class ThreadData {
 public:
  enum Status {
    UNINITIALIZED = 0,
    DORMANT_DURING_TESTS = 1,
    DEACTIVATED = 2,
    PROFILING_ACTIVE = 3,
    PROFILING_CHILDREN_ACTIVE = 4,
  };

  typedef std::map<Location, Births*, LocationOrder> BirthMap;
  typedef std::map<const Births*, DeathData> DeathMap;
  typedef std::set<std::pair<const Births*, const Births*>> ParentChildSet;
  typedef std::stack<const Births*> ParentStack;

  ThreadData(const ThreadData&) = delete;
  ThreadData& operator=(const ThreadData&) = delete;

  // Gives the calling thread a record under that name, once tracking is initialised.
  static void InitializeThreadContext(const std::string& suggested_name);
  // The calling thread's record; a thread without one gets a (possibly retired) worker record.
  // Null until tracking was initialised.
  static ThreadData* Get();

  static Births* TallyABirthIfActive(const Location& location);
  static void TallyRunOnNamedThreadIfTracking(const TrackingInfo& completed_task,
                                              const TrackedTime& start_of_run,
                                              const TrackedTime& end_of_run);
  static void TallyRunOnWorkerThreadIfTracking(const Births* birth, const TrackedTime& time_posted,
                                               const TrackedTime& start_of_run,
                                               const TrackedTime& end_of_run);
  static void TallyRunInAScopedRegionIfTracking(const Births* birth,
                                                const TrackedTime& start_of_run,
                                                const TrackedTime& end_of_run);

  // Null times while tracking is off.
  static TrackedTime NowForStartOfRun(const Births* parent);
  static TrackedTime NowForEndOfRun();

  // Requires a function.
  static void SetAlternateTimeSource(NowFunction now);

  static bool Initialize();
  static bool InitializeAndSetTrackingStatus(Status status);
  static Status status();
  static bool TrackingStatus();
  static bool TrackingParentChildStatus();

  static void Snapshot(bool reset_max, ProcessDataSnapshot* process_data);
  static void ResetAllThreadData();
  // Forgets every record and the time source given to SetAlternateTimeSource; with `leak` false
  // also deletes the records. Only while one thread runs.
  static void ShutdownSingleThreadedCleanup(bool leak);
  static void EnsureCleanupWasCalled(int major_threads_shutdown_count);

  static ThreadData* first();
  ThreadData* next() const { return next_; }
  const std::string thread_name() const { return thread_name_; }
  int worker_thread_number() const { return worker_thread_number_; }

 private:
  typedef std::map<const Births*, int> BirthCountMap;

  explicit ThreadData(const std::string& suggested_name);
  explicit ThreadData(int thread_number);
  ~ThreadData();

  void PushToHeadOfList();
  static void OnThreadTermination(void* thread_data);
  void OnThreadTerminationCleanup();

  Births* TallyABirth(const Location& location);
  void TallyADeath(const Births& birth, int32_t queue_duration, int32_t run_duration);
  static TrackedTime Now();

  void SnapshotExecutedTasks(bool reset_max, ProcessDataSnapshot* process_data,
                             BirthCountMap* birth_counts);
  void Reset();
  int LockedBirthCount(const Births& birth) const;

  ThreadData* next_ = nullptr;
  ThreadData* next_retired_worker_ = nullptr;
  const std::string thread_name_;
  const int worker_thread_number_;
  BirthMap birth_map_;
  DeathMap death_map_;
  ParentChildSet parent_child_set_;
  mutable Lock map_lock_;
  ParentStack parent_stack_;
  int incarnation_count_for_pool_ = -1;
  uint32_t random_number_ = 0;
};

}  // namespace cr_base
