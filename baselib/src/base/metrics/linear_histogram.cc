// Linear and boolean histograms.
#include "base/metrics/linear_histogram.h"

#include "base/metrics/statistics_recorder.h"

namespace cr_base {

// Implements histograms whose buckets are evenly spaced, and a two-valued variant built on them. A
// factory first asks the recorder for the name, and on a miss constructs the object, fills in its
// bucket bounds and only then registers it. That order matters because registration compares
// bounds and checksum to share equal range records. Descriptions attached to sample values later
// replace the numeric labels of matching buckets.
LinearHistogram::LinearHistogram(const std::string& name, Sample minimum, Sample maximum,
                                 size_t bucket_count)
    : Histogram(name, minimum, maximum, bucket_count) {}

LinearHistogram::~LinearHistogram() = default;

Histogram* LinearHistogram::FactoryGet(const std::string& name, Sample minimum, Sample maximum,
                                       size_t bucket_count, int32_t flags) {
  Histogram* histogram = nullptr;
  // A known name wins: the other arguments, flags included, are then ignored.
  if (StatisticsRecorder::FindHistogram(name, &histogram)) return histogram;
  ClampArguments(&minimum, &maximum);
  auto* linear = new LinearHistogram(name, minimum, maximum, bucket_count);
  linear->InitializeBucketRange();
  // Return what Register yields, not `linear`: the recorder deletes a histogram whose name was
  // registered first by another thread.
  return Register(linear, flags);
}

Histogram* LinearHistogram::FactoryTimeGet(const std::string& name, TimeDelta minimum,
                                           TimeDelta maximum, size_t bucket_count, int32_t flags) {
  return FactoryGet(name, static_cast<Sample>(minimum.InMilliseconds()),
                    static_cast<Sample>(maximum.InMilliseconds()), bucket_count, flags);
}

void LinearHistogram::InitializeBucketRange() {
  const size_t count = bucket_count();
  // Two buckets leave only the minimum to place.
  const double intervals = count > 2 ? static_cast<double>(count - 2) : 1;
  // Bounds run from the minimum at index 1 to the maximum at the last index. With minimum 1,
  // maximum 10 and 5 buckets they are 1, 4, 7 and 10; the added 0.5 rounds to nearest.
  for (size_t i = 1; i < count; ++i) {
    const double linear_range = (static_cast<double>(count - 1 - i) * declared_min() +
                                 static_cast<double>(i - 1) * declared_max()) /
                                intervals;
    SetBucketRange(i, static_cast<Sample>(linear_range + 0.5));
  }
  ResetRangeChecksum();
}

void LinearHistogram::SetRangeDescriptions(const DescriptionPair descriptions[]) {
  // The array must end with an entry whose description is null. Keys are compared with a bucket's
  // lower bound, so a description for a value inside a bucket is not found.
  for (int i = 0; descriptions[i].description; ++i)
    bucket_description_[descriptions[i].sample] = descriptions[i].description;
}

Histogram::ClassType LinearHistogram::GetHistogramType() const { return LINEAR_HISTOGRAM; }

double LinearHistogram::GetBucketSize(Count current, size_t index) const {
  // Gives samples per unit of width: 10 samples in a bucket from 4 to 7 yield 3.33.
  const double denominator = static_cast<double>(ranges(index + 1)) - ranges(index);
  return current / denominator;
}

std::string LinearHistogram::GetAsciiBucketRange(size_t index) const {
  const auto it = bucket_description_.find(ranges(index));
  if (it == bucket_description_.end()) return Histogram::GetAsciiBucketRange(index);
  return it->second;
}

bool LinearHistogram::PrintEmptyBucket(size_t index) const {
  return bucket_description_.find(ranges(index)) == bucket_description_.end();
}

// ---- BooleanHistogram ----

BooleanHistogram::BooleanHistogram(const std::string& name) : LinearHistogram(name, 1, 2, 3) {}

Histogram* BooleanHistogram::FactoryGet(const std::string& name, int32_t flags) {
  Histogram* histogram = nullptr;
  if (StatisticsRecorder::FindHistogram(name, &histogram)) return histogram;
  // Minimum 1, maximum 2 and 3 buckets place bounds at 1 and 2, so false (0) and true (1) fall
  // into different buckets.
  auto* boolean = new BooleanHistogram(name);
  boolean->InitializeBucketRange();
  return Register(boolean, flags);
}

Histogram::ClassType BooleanHistogram::GetHistogramType() const { return BOOLEAN_HISTOGRAM; }

void BooleanHistogram::AddBoolean(bool value) { Add(value ? 1 : 0); }

}  // namespace cr_base
