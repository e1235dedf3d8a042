// Histograms with caller-given bucket boundaries.
#include "base/metrics/custom_histogram.h"

#include <algorithm>

#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"

namespace cr_base {

namespace {

// Adds the zero boundary, then sorts and drops repeats: {5, 1, 5} becomes {0, 1, 5}, and an empty
// list ends as {0, 1}.
std::vector<Histogram::Sample> SortedBoundaries(std::vector<Histogram::Sample> ranges) {
  ranges.push_back(0);
  std::sort(ranges.begin(), ranges.end());
  ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
  // At least one bucket above the zero bucket.
  if (ranges.size() < 2) ranges.push_back(1);
  return ranges;
}

}  // namespace

CustomHistogram::CustomHistogram(const std::string& name, Sample minimum, Sample maximum,
                                 size_t bucket_count)
    : Histogram(name, minimum, maximum, bucket_count) {}

Histogram* CustomHistogram::FactoryGet(const std::string& name,
                                       const std::vector<Sample>& custom_ranges, int32_t flags) {
  Histogram* histogram = nullptr;
  // A known name wins: the existing histogram is returned and custom_ranges is not compared with
  // it.
  if (StatisticsRecorder::FindHistogram(name, &histogram)) return histogram;
  const std::vector<Sample> ranges = SortedBoundaries(custom_ranges);
  // Index 1 exists because SortedBoundaries returns at least two values.
  Sample minimum = ranges[1];
  Sample maximum = ranges.back();
  ClampArguments(&minimum, &maximum);
  auto* custom = new CustomHistogram(name, minimum, maximum, ranges.size());
  custom->InitializedCustomBucketRange(ranges);
  return Register(custom, flags);
}

void CustomHistogram::InitializedCustomBucketRange(const std::vector<Sample>& custom_ranges) {
  // Sets the lower bounds only; the upper end of the last bucket was set by the Histogram
  // constructor. The checksum comes after, since it covers these values.
  for (size_t i = 0; i < custom_ranges.size(); ++i) SetBucketRange(i, custom_ranges[i]);
  ResetRangeChecksum();
}

Histogram::ClassType CustomHistogram::GetHistogramType() const { return CUSTOM_HISTOGRAM; }

// Pairs each value with its successor so that it gets a bucket of its own: {1, 3} gives {1, 2, 3,
// 4}, where 3 falls in the bucket from 3 up to 4. Repeats, as in the result for {1, 2}, are left
// for FactoryGet to drop.
std::vector<Histogram::Sample> CustomHistogram::ArrayToCustomRanges(const Sample* values,
                                                                    size_t num_values) {
  std::vector<Sample> all_values;
  for (size_t i = 0; i < num_values; ++i) {
    all_values.push_back(values[i]);
    // The largest sample has no value above it: it stays as it is.
    all_values.push_back(values[i] < kSampleType_MAX ? values[i] + 1 : kSampleType_MAX);
  }
  return all_values;
}

bool CustomHistogram::SerializeRanges(Pickle* pickle) const {
  for (size_t i = 0; i <= bucket_count(); ++i) {
    if (!pickle->WriteInt(ranges(i))) return false;
  }
  return true;
}

double CustomHistogram::GetBucketSize(Count, size_t) const { return 1; }

}  // namespace cr_base
