// Task tracking: per-thread records, birth and death tallies, snapshots and shutdown.
#include "base/tracked_objects.h"

#include <unistd.h>

#include <atomic>

#include "base/debug/leak_annotations.h"
#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/threading/thread_local_storage.h"

namespace cr_base {

namespace {

// Counts task births by source location and task deaths by birth, with queue and run times, in one
// record per thread. Posting a task tallies a birth in the current thread's record; its end
// tallies a death in the record of the thread that ran it, keyed by that birth. Records are
// reached through a thread-local slot and chained in a process-wide list that snapshots walk. The
// list lock guards the chain and the pool of retired workers, while a record's own lock guards its
// maps. Shutdown detaches the records so that the next initialisation starts a new chain.
std::atomic<NowFunction> g_alternate_now{nullptr};
std::atomic<int> g_alternate_type{TIME_SOURCE_TYPE_WALL_TIME};

// Process-wide state of the records. The status and the "now" function are read on every task
// run without a lock, so they are atomics; the rest lives under the list lock.
std::atomic<int> g_status{ThreadData::UNINITIALIZED};
std::atomic<NowFunction> g_now_function{nullptr};
std::atomic<ThreadLocalStorage::Slot*> g_tls{nullptr};
// Linked through next_, newest first. A retired worker's record stays here while it also waits in
// the retired list, so its tallies still reach snapshots.
ThreadData* g_all_thread_data_list_head = nullptr;
ThreadData* g_first_retired_worker = nullptr;
int g_worker_thread_data_creation_count = 0;
int g_cleanup_count = 0;
int g_incarnation_counter = 0;

// Leaky, so the lock is not destroyed at process exit and a thread that ends late can still take
// it in its termination callback.
LazyInstance<Lock>::Leaky g_list_lock;

// Adds in unsigned arithmetic, because signed overflow is undefined. A long-lived sum wraps
// instead: 2147483647 plus 1 gives -2147483648.
int32_t WrappingAdd(int32_t left, int32_t right) {
  return static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(right));
}

}  // namespace

// ---- Alternate time source ----

void SetAlternateTimeSource(NowFunction now_function, TimeSourceType type) {
  // Nothing reads the function until Initialize() copies it into g_now_function, so a call made
  // while tracking is initialised takes effect only after a shutdown and a new initialisation.
  g_alternate_now.store(now_function);
  g_alternate_type.store(type);
}

NowFunction GetAlternateTimeSource() { return g_alternate_now.load(); }

TimeSourceType GetTimeSourceType() { return static_cast<TimeSourceType>(g_alternate_type.load()); }

// ---- Births and deaths ----

BirthOnThread::BirthOnThread(const Location& location, const ThreadData& current)
    : location_(location), birth_thread_(&current) {}

// Starts at one because the object is created by the first birth at its location; later births
// there go through RecordBirth().
Births::Births(const Location& location, const ThreadData& current)
    : BirthOnThread(location, current), birth_count_(1) {}

void DeathData::RecordDeath(int32_t queue_duration, int32_t run_duration, uint32_t random_number) {
  // Counted first, since the sampling below divides by a count that includes this death. The first
  // death is sampled whatever the number, as x % 1 is 0; the fourth replaces the sample when the
  // number is a multiple of 4, such as 12.
  ++count_;
  queue_duration_sum_ = WrappingAdd(queue_duration_sum_, queue_duration);
  run_duration_sum_ = WrappingAdd(run_duration_sum_, run_duration);
  if (queue_duration_max_ < queue_duration) queue_duration_max_ = queue_duration;
  if (run_duration_max_ < run_duration) run_duration_max_ = run_duration;
  // Each death is kept as the sample with equal chance.
  if (count_ > 0 && random_number % static_cast<uint32_t>(count_) == 0) {
    queue_duration_sample_ = queue_duration;
    run_duration_sample_ = run_duration;
  }
}

// Leaves the count, sums and samples alone, so a snapshot can restart the maxima for the next
// interval without losing the totals.
void DeathData::ResetMax() {
  run_duration_max_ = 0;
  queue_duration_max_ = 0;
}

void DeathData::Clear() { *this = DeathData(); }

BirthOnThreadSnapshot::BirthOnThreadSnapshot(const BirthOnThread& birth)
    : location(birth.location()), thread_name(birth.birth_thread()->thread_name()) {}

DeathDataSnapshot::DeathDataSnapshot(const DeathData& death_data)
    : count(death_data.count()),
      run_duration_sum(death_data.run_duration_sum()),
      run_duration_max(death_data.run_duration_max()),
      run_duration_sample(death_data.run_duration_sample()),
      queue_duration_sum(death_data.queue_duration_sum()),
      queue_duration_max(death_data.queue_duration_max()),
      queue_duration_sample(death_data.queue_duration_sample()) {}

TaskSnapshot::TaskSnapshot(const BirthOnThread& birth, const DeathData& death_data,
                           const std::string& death_thread_name)
    : birth(birth), death_data(death_data), death_thread_name(death_thread_name) {}

bool LocationOrder::operator()(const Location& left, const Location& right) const {
  // Names are compared by address and not by text, which keeps lookups cheap. Two copies of the
  // same file name at different addresses therefore count as different locations, and the order
  // can change from run to run.
  if (left.line_number() != right.line_number()) return left.line_number() < right.line_number();
  const auto left_file = reinterpret_cast<uintptr_t>(left.file_name());
  const auto right_file = reinterpret_cast<uintptr_t>(right.file_name());
  if (left_file != right_file) return left_file < right_file;
  return reinterpret_cast<uintptr_t>(left.function_name()) <
         reinterpret_cast<uintptr_t>(right.function_name());
}

// ---- ThreadData: records ----

ThreadData::ThreadData(const std::string& suggested_name)
    : thread_name_(suggested_name), worker_thread_number_(0) {
  PushToHeadOfList();
}

ThreadData::ThreadData(int thread_number)
    : thread_name_(StringPrintf("WorkerThread-%d", thread_number)),
      worker_thread_number_(thread_number) {
  // Zero is reserved: it marks a record with a suggested name, which OnThreadTerminationCleanup()
  // keeps out of the worker pool.
  CHECK_GT(thread_number, 0);
  PushToHeadOfList();
}

ThreadData::~ThreadData() = default;

void ThreadData::PushToHeadOfList() {
  // Seeds the sampling from the record's address and the time, so that threads tend to follow
  // different sequences.
  random_number_ += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) / sizeof(*this));
  random_number_ ^= static_cast<uint32_t>(Now().ToInternalValue());
  AutoLock lock(g_list_lock.Get());
  // Stamped under the list lock, so the record belongs to the same incarnation as the list it
  // joins.
  incarnation_count_for_pool_ = g_incarnation_counter;
  next_ = g_all_thread_data_list_head;
  g_all_thread_data_list_head = this;
}

ThreadData* ThreadData::first() {
  AutoLock lock(g_list_lock.Get());
  return g_all_thread_data_list_head;
}

void ThreadData::InitializeThreadContext(const std::string& suggested_name) {
  if (!Initialize()) return;
  ThreadLocalStorage::Slot* slot = g_tls.load();
  // The first record wins: a thread that already has one, even a worker record made by Get(),
  // keeps it and the new name is ignored.
  if (slot->Get()) return;
  auto* data = new ThreadData(suggested_name);
  // Thread records and births outlive their threads: snapshots read them until exit.
  AnnotateLeakingObject(data);
  slot->Set(data);
}

ThreadData* ThreadData::Get() {
  ThreadLocalStorage::Slot* slot = g_tls.load();
  // The slot exists only after a successful Initialize(); before that, callers get null and skip
  // their tally.
  if (!slot) return nullptr;
  if (auto* registered = static_cast<ThreadData*>(slot->Get())) return registered;

  ThreadData* worker = nullptr;
  int worker_number = 0;
  {
    AutoLock lock(g_list_lock.Get());
    // A retired record is reused with its name and tallies intact, so short-lived workers do not
    // add a record each. New numbers are handed out only when the pool is empty, beginning with 1.
    if (g_first_retired_worker) {
      worker = g_first_retired_worker;
      g_first_retired_worker = worker->next_retired_worker_;
      worker->next_retired_worker_ = nullptr;
    } else {
      worker_number = ++g_worker_thread_data_creation_count;
    }
  }
  if (!worker) {
    // Built after the list lock is released, because the constructor takes that same lock to link
    // the record.
    worker = new ThreadData(worker_number);
    AnnotateLeakingObject(worker);
  }
  slot->Set(worker);
  return worker;
}

void ThreadData::OnThreadTermination(void* thread_data) {
  if (thread_data) static_cast<ThreadData*>(thread_data)->OnThreadTerminationCleanup();
}

void ThreadData::OnThreadTerminationCleanup() {
  AutoLock lock(g_list_lock.Get());
  // A record of an earlier incarnation was detached by a shutdown and is not reused.
  if (incarnation_count_for_pool_ != g_incarnation_counter) return;
  ++g_cleanup_count;
  if (worker_thread_number_ == 0) return;
  next_retired_worker_ = g_first_retired_worker;
  g_first_retired_worker = this;
}

// ---- ThreadData: tallies ----

Births* ThreadData::TallyABirthIfActive(const Location& location) {
  // A null birth marks the task as untracked. The death tallies ignore null, so such a task stays
  // uncounted even if tracking is on by the time it runs.
  if (!TrackingStatus()) return nullptr;
  ThreadData* current = Get();
  return current ? current->TallyABirth(location) : nullptr;
}

Births* ThreadData::TallyABirth(const Location& location) {
  // Tallies take the record's lock too, so that a snapshot on another thread never reads a
  // count while it changes.
  AutoLock lock(map_lock_);
  auto found = birth_map_.find(location);
  if (found != birth_map_.end()) {
    found->second->RecordBirth();
    return found->second;
  }
  // The record owns its births through birth_map_. Pending tasks and the death maps of other
  // threads hold plain pointers to them, so a birth must not be freed while these are in use.
  auto* births = new Births(location, *this);
  AnnotateLeakingObject(births);
  birth_map_[location] = births;
  return births;
}

void ThreadData::TallyADeath(const Births& birth, int32_t queue_duration, int32_t run_duration) {
  // Stirs the thread's own random state without a lock, which works because the callers pass only
  // the current thread's record. The sum is unsigned and may wrap.
  random_number_ +=
      static_cast<uint32_t>(queue_duration) + static_cast<uint32_t>(run_duration) + 2147483647u;
  random_number_ ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&birth) / sizeof(Births));
  // An alternate time source measures running alone.
  if (g_now_function.load(std::memory_order_relaxed)) queue_duration = 0;
  AutoLock lock(map_lock_);
  death_map_[&birth].RecordDeath(queue_duration, run_duration, random_number_);
}

void ThreadData::TallyRunOnNamedThreadIfTracking(const TrackingInfo& completed_task,
                                                 const TrackedTime& start_of_run,
                                                 const TrackedTime& end_of_run) {
  const Births* birth = completed_task.birth_tally;
  if (!birth) return;
  // A delayed task counts as queued from the time it was due, not from when it was posted. Posted
  // at 100 ms, due at 600 ms and started at 610 ms, it has a queue time of 10 ms.
  const TrackedTime effective_post_time = completed_task.delayed_run_time.is_null()
                                              ? TrackedTime(completed_task.time_posted)
                                              : TrackedTime(completed_task.delayed_run_time);
  TallyRunOnWorkerThreadIfTracking(birth, effective_post_time, start_of_run, end_of_run);
}

void ThreadData::TallyRunOnWorkerThreadIfTracking(const Births* birth,
                                                  const TrackedTime& time_posted,
                                                  const TrackedTime& start_of_run,
                                                  const TrackedTime& end_of_run) {
  if (!birth) return;
  ThreadData* current = Get();
  if (!current) return;
  int32_t queue_duration = 0;
  int32_t run_duration = 0;
  // A null start means that no time was taken, so the death is still counted but with both
  // durations at 0.
  if (!start_of_run.is_null()) {
    queue_duration = (start_of_run - time_posted).InMilliseconds();
    if (!end_of_run.is_null()) run_duration = (end_of_run - start_of_run).InMilliseconds();
  }
  current->TallyADeath(*birth, queue_duration, run_duration);
}

void ThreadData::TallyRunInAScopedRegionIfTracking(const Births* birth,
                                                   const TrackedTime& start_of_run,
                                                   const TrackedTime& end_of_run) {
  if (!birth) return;
  ThreadData* current = Get();
  if (!current) return;
  int32_t run_duration = 0;
  if (!start_of_run.is_null() && !end_of_run.is_null())
    run_duration = (end_of_run - start_of_run).InMilliseconds();
  current->TallyADeath(*birth, 0, run_duration);
}

TrackedTime ThreadData::NowForStartOfRun(const Births*) { return Now(); }

TrackedTime ThreadData::NowForEndOfRun() { return Now(); }

TrackedTime ThreadData::Now() {
  // The alternate source answers even while tracking is off; otherwise an inactive tracker returns
  // a null time, which the tallies read as no measurement.
  if (NowFunction now = g_now_function.load(std::memory_order_relaxed))
    return TrackedTime::FromMilliseconds(now());
  if (!TrackingStatus()) return TrackedTime();
  return TrackedTime::Now();
}

void ThreadData::SetAlternateTimeSource(NowFunction now) {
  DCHECK(now);
  g_now_function.store(now);
}

// ---- ThreadData: status ----

bool ThreadData::Initialize() {
  // Checked again under the lock, so that threads racing to initialise create one slot and one
  // incarnation. The first check spares later callers the lock.
  if (g_status.load() > DORMANT_DURING_TESTS) return true;
  AutoLock lock(g_list_lock.Get());
  if (g_status.load() > DORMANT_DURING_TESTS) return true;
  if (NowFunction alternate = GetAlternateTimeSource()) g_now_function.store(alternate);
  // The slot survives a shutdown and is used again by the next initialisation.
  if (!g_tls.load()) {
    auto* slot = new ThreadLocalStorage::Slot(&ThreadData::OnThreadTermination);
    if (!slot->initialized()) {
      delete slot;
      return false;
    }
    g_tls.store(slot);
  }
  ++g_incarnation_counter;
  // Stored last, so a thread that sees an active status also finds the slot in place.
  g_status.store(PROFILING_ACTIVE);
  return true;
}

bool ThreadData::InitializeAndSetTrackingStatus(Status status) {
  DCHECK_GE(status, DEACTIVATED);
  DCHECK_LE(status, PROFILING_CHILDREN_ACTIVE);
  // Must run before the store below, since a first initialisation sets PROFILING_ACTIVE itself and
  // would overwrite the requested status.
  if (!Initialize()) return false;
  // Parent/child tracking is not offered.
  g_status.store(status < PROFILING_ACTIVE ? status : PROFILING_ACTIVE);
  return true;
}

ThreadData::Status ThreadData::status() {
  return static_cast<Status>(g_status.load(std::memory_order_relaxed));
}

bool ThreadData::TrackingStatus() { return status() > DEACTIVATED; }

bool ThreadData::TrackingParentChildStatus() { return status() > PROFILING_ACTIVE; }

// ---- ThreadData: snapshots and shutdown ----

void ThreadData::Snapshot(bool reset_max, ProcessDataSnapshot* process_data) {
  BirthCountMap birth_counts;
  // The walk holds no list lock. Records are only added at the head and next_ stays fixed once
  // linked, so one added meanwhile is just missed; a shutdown that deletes records must not
  // overlap.
  for (ThreadData* thread_data = first(); thread_data; thread_data = thread_data->next())
    thread_data->SnapshotExecutedTasks(reset_max, process_data, &birth_counts);
  for (const auto& [births, count] : birth_counts) {
    if (count > 0)
      process_data->tasks.push_back(TaskSnapshot(*births, DeathData(count), "Still_Alive"));
  }
  process_data->process_id = static_cast<int>(getpid());
}

void ThreadData::SnapshotExecutedTasks(bool reset_max, ProcessDataSnapshot* process_data,
                                       BirthCountMap* birth_counts) {
  std::vector<std::pair<const Births*, int>> births;
  std::vector<std::pair<const Births*, DeathData>> deaths;
  {
    // Copies both maps and leaves the lock before going on, because LockedBirthCount() takes the
    // lock of the birth thread's record, which may be this one.
    AutoLock lock(map_lock_);
    for (const auto& entry : birth_map_)
      births.emplace_back(entry.second, entry.second->birth_count());
    for (auto& entry : death_map_) {
      deaths.emplace_back(entry.first, entry.second);
      if (reset_max) entry.second.ResetMax();
    }
  }
  for (const auto& [birth, death_data] : deaths) {
    process_data->tasks.push_back(TaskSnapshot(*birth, death_data, thread_name()));
    (*birth_counts)[birth] -= birth->birth_thread()->LockedBirthCount(*birth);
  }
  for (const auto& [birth, count] : births) (*birth_counts)[birth] += count;
}

int ThreadData::LockedBirthCount(const Births& birth) const {
  // The count changes on the birth thread, under that record's lock.
  AutoLock lock(map_lock_);
  return birth.birth_count();
}

void ThreadData::ResetAllThreadData() {
  for (ThreadData* thread_data = first(); thread_data; thread_data = thread_data->next())
    thread_data->Reset();
}

void ThreadData::Reset() {
  AutoLock lock(map_lock_);
  // Entries are zeroed and not erased, since pending tasks may still hold pointers to these
  // births.
  for (auto& entry : death_map_) entry.second.Clear();
  for (auto& entry : birth_map_) entry.second->Clear();
}

void ThreadData::ShutdownSingleThreadedCleanup(bool leak) {
  // Also makes sure that the slot exists, as the code below uses it without a null check.
  if (!InitializeAndSetTrackingStatus(DEACTIVATED)) return;
  ThreadData* thread_data_list = nullptr;
  {
    AutoLock lock(g_list_lock.Get());
    thread_data_list = g_all_thread_data_list_head;
    g_all_thread_data_list_head = nullptr;
    ++g_incarnation_counter;
    while (g_first_retired_worker) {
      ThreadData* worker = g_first_retired_worker;
      CHECK_GT(worker->worker_thread_number_, 0);
      g_first_retired_worker = worker->next_retired_worker_;
      worker->next_retired_worker_ = nullptr;
    }
  }
  g_worker_thread_data_creation_count = 0;
  g_cleanup_count = 0;
  // Only the calling thread's slot is cleared. Other threads' slots keep their old records, so
  // with leak false no other thread may use its record any more.
  g_tls.load()->Set(nullptr);
  // The next initialisation takes the process's time source again, not this incarnation's.
  g_now_function.store(nullptr);
  g_status.store(DORMANT_DURING_TESTS);
  if (leak) return;
  while (thread_data_list) {
    ThreadData* next = thread_data_list->next_;
    // Deletes only the births this record owns. Keys in death_map_ may belong to other records,
    // perhaps already deleted, so they are not followed.
    for (auto& entry : thread_data_list->birth_map_) delete entry.second;
    delete thread_data_list;
    thread_data_list = next;
  }
}

void ThreadData::EnsureCleanupWasCalled(int) { AutoLock lock(g_list_lock.Get()); }

}  // namespace cr_base
