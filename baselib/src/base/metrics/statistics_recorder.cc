// The histogram registry, the sharing of equal bucket boundaries and the graph output of all.
#include "base/metrics/statistics_recorder.h"

#include <atomic>
#include <list>
#include <map>

#include "base/metrics/cached_ranges.h"
#include "base/metrics/histogram.h"
#include "base/synchronization/lock.h"

namespace cr_base {

namespace {

typedef std::map<std::string, Histogram*> HistogramMap;
typedef std::map<uint32_t, std::list<CachedRanges*>*> RangesMap;

// Created by the first recorder and never deleted, so that late callers can still take it.
std::atomic<Lock*> g_lock{nullptr};

Lock* ExistingLock() { return g_lock.load(std::memory_order_acquire); }

Lock* EnsureLock() {
  Lock* lock = ExistingLock();
  if (lock) return lock;
  Lock* created = new Lock;
  if (g_lock.compare_exchange_strong(lock, created, std::memory_order_acq_rel)) return created;
  delete created;
  return lock;
}
HistogramMap* g_histograms = nullptr;
RangesMap* g_ranges = nullptr;

int g_number_of_histograms = 0;
int g_number_of_vectors_saved = 0;
int g_saved_ranges_size = 0;
int g_uploads = 0;

// Under the lock: `histogram` keeps its record or switches to an equal registered one.
void RegisterOrDeleteDuplicateRanges(Histogram* histogram) {
  CachedRanges* ranges = histogram->cached_ranges();
  ranges->SetRangeChecksum(histogram->range_checksum());
  auto found = g_ranges->find(ranges->range_checksum());
  if (found == g_ranges->end()) {
    (*g_ranges)[ranges->range_checksum()] = new std::list<CachedRanges*>(1, ranges);
    return;
  }
  std::list<CachedRanges*>* candidates = found->second;
  for (CachedRanges* existing : *candidates) {
    if (existing->Equals(*ranges)) {
      histogram->set_cached_ranges(existing);
      ++g_number_of_vectors_saved;
      g_saved_ranges_size += static_cast<int>(ranges->size());
      delete ranges;
      return;
    }
  }
  candidates->push_front(ranges);
}

// The nine histograms of the sharing statistics (three rounds of three counters), each made on
// its first use and kept for the process: without a recorder the factory would make a new one
// on every call, and its samples would never add up.
struct SharingHistograms {
  Lock lock;
  Histogram* by_round[3][3] = {};
};

SharingHistograms& Sharing() {
  // Never destroyed, like the histograms it holds.
  static SharingHistograms* sharing = new SharingHistograms;
  return *sharing;
}

}  // namespace

StatisticsRecorder::StatisticsRecorder() {
  AutoLock auto_lock(*EnsureLock());
  g_histograms = new HistogramMap;
  g_ranges = new RangesMap;
}

StatisticsRecorder::~StatisticsRecorder() {
  HistogramMap* histograms = nullptr;
  RangesMap* ranges = nullptr;
  {
    AutoLock auto_lock(*ExistingLock());
    histograms = g_histograms;
    ranges = g_ranges;
    g_histograms = nullptr;
    g_ranges = nullptr;
  }
  // The histograms and their ranges records outlive the registry.
  for (auto& entry : *ranges) delete entry.second;
  delete ranges;
  delete histograms;
}

bool StatisticsRecorder::IsActive() {
  if (!ExistingLock()) return false;
  AutoLock auto_lock(*ExistingLock());
  return g_histograms != nullptr;
}

Histogram* StatisticsRecorder::RegisterOrDeleteDuplicate(Histogram* histogram) {
  if (!ExistingLock()) return histogram;
  AutoLock auto_lock(*ExistingLock());
  if (!g_histograms) return histogram;
  const std::string& name = histogram->histogram_name();
  auto found = g_histograms->find(name);
  if (found == g_histograms->end()) {
    (*g_histograms)[name] = histogram;
    RegisterOrDeleteDuplicateRanges(histogram);
    ++g_number_of_histograms;
    return histogram;
  }
  // The duplicate's ranges were never shared.
  delete histogram->cached_ranges();
  delete histogram;
  return found->second;
}

bool StatisticsRecorder::FindHistogram(const std::string& name, Histogram** histogram) {
  if (!ExistingLock()) return false;
  AutoLock auto_lock(*ExistingLock());
  if (!g_histograms) return false;
  auto found = g_histograms->find(name);
  if (found == g_histograms->end()) return false;
  *histogram = found->second;
  return true;
}

void StatisticsRecorder::GetHistograms(Histograms* output) { GetSnapshot(std::string(), output); }

void StatisticsRecorder::GetSnapshot(const std::string& query, Histograms* snapshot) {
  if (!ExistingLock()) return;
  AutoLock auto_lock(*ExistingLock());
  if (!g_histograms) return;
  for (const auto& entry : *g_histograms) {
    if (entry.first.find(query) != std::string::npos) snapshot->push_back(entry.second);
  }
}

void StatisticsRecorder::WriteGraph(const std::string& query, std::string* output) {
  if (!IsActive()) return;
  if (query.empty()) {
    output->append("Collections of all histograms\n");
  } else {
    output->append("Collections of histograms for " + query + "\n");
  }
  Histograms snapshot;
  GetSnapshot(query, &snapshot);
  for (const Histogram* histogram : snapshot) {
    histogram->WriteAscii(true, "\n", output);
    output->append("\n");
  }
}

void StatisticsRecorder::WriteHTMLGraph(const std::string& query, std::string* output) {
  if (!IsActive()) return;
  Histograms snapshot;
  GetSnapshot(query, &snapshot);
  for (const Histogram* histogram : snapshot) {
    histogram->WriteHTMLGraph(output);
    output->append("<br><hr><br>");
  }
}

void StatisticsRecorder::CollectHistogramStats(const std::string& suffix) {
  static const char* const kRounds[] = {"FirstUpload.", "SecondUpload.", "RestOfUploads."};
  static const char* const kCounters[] = {"Count.", "RangesSaved.", "ElementsSaved."};
  static const int kMaximums[] = {10000, 10000, 1000000};
  int values[3] = {};
  int round = 0;
  {
    AutoLock auto_lock(*EnsureLock());
    ++g_uploads;
    round = g_uploads < 3 ? g_uploads - 1 : 2;
    values[0] = g_number_of_histograms;
    values[1] = g_number_of_vectors_saved;
    values[2] = g_saved_ranges_size;
    if (g_uploads <= 2) {
      g_number_of_histograms = 0;
      g_number_of_vectors_saved = 0;
      g_saved_ranges_size = 0;
    }
  }
  // Outside the recorder's lock, which the factory takes itself.
  SharingHistograms& sharing = Sharing();
  for (int counter = 0; counter < 3; ++counter) {
    Histogram* histogram = nullptr;
    {
      AutoLock auto_lock(sharing.lock);
      Histogram*& slot = sharing.by_round[round][counter];
      if (!slot) {
        slot = Histogram::FactoryGet(
            std::string("Histogram.SharedRange.") + kCounters[counter] + kRounds[round] + suffix, 1,
            kMaximums[counter], 50, Histogram::kUmaTargetedHistogramFlag);
      }
      histogram = slot;
    }
    histogram->Add(values[counter]);
  }
}

void StatisticsRecorder::ResetUploadsForTesting() {
  {
    AutoLock auto_lock(*EnsureLock());
    g_uploads = 0;
    g_number_of_histograms = 0;
    g_number_of_vectors_saved = 0;
    g_saved_ranges_size = 0;
  }
  // The histograms made so far live on, as every histogram does.
  SharingHistograms& sharing = Sharing();
  AutoLock auto_lock(sharing.lock);
  for (auto& round : sharing.by_round) {
    for (Histogram*& slot : round) slot = nullptr;
  }
}

}  // namespace cr_base
