// StatisticsRecorder: the process-wide registry of histograms by name, active while one exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cr_base {

class Histogram;

class StatisticsRecorder {
 public:
  typedef std::vector<Histogram*> Histograms;

  StatisticsRecorder();
  ~StatisticsRecorder();
  StatisticsRecorder(const StatisticsRecorder&) = delete;
  StatisticsRecorder& operator=(const StatisticsRecorder&) = delete;

  static bool IsActive();

  // The registered histogram of that name: the offered one when new (its ranges then shared
  // with an equal registered record), else the earlier one, the offered one being deleted.
  // Returns the histogram unregistered while inactive.
  static Histogram* RegisterOrDeleteDuplicate(Histogram* histogram);

  static bool FindHistogram(const std::string& name, Histogram** histogram);
  // In name order.
  static void GetHistograms(Histograms* output);
  // Those whose names contain `query`, in name order.
  static void GetSnapshot(const std::string& query, Histograms* snapshot);

  static void WriteGraph(const std::string& query, std::string* output);
  static void WriteHTMLGraph(const std::string& query, std::string* output);

  // Records the range-sharing counters in histograms named by the upload round and `suffix`.
  // Each is made once, with the suffix of its first use, and kept for the process, registered
  // or not.
  static void CollectHistogramStats(const std::string& suffix);
  // Back to the first upload round, with none of its histograms made yet, as the process starts;
  // for tests, which share one process.
  static void ResetUploadsForTesting();
};

}  // namespace cr_base
