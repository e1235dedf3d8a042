// CustomHistogram: a histogram whose bucket boundaries the caller gives.
#pragma once

#include <string>
#include <vector>

#include "base/metrics/histogram.h"

namespace cr_base {

class CustomHistogram : public Histogram {
 public:
  // The given values plus 0 become the boundaries, sorted and without duplicates.
  static Histogram* FactoryGet(const std::string& name, const std::vector<Sample>& custom_ranges,
                               int32_t flags);

  ClassType GetHistogramType() const override;

  // Each value followed by the value plus one (the largest sample by itself), so that it gets a
  // bucket of its own.
  static std::vector<Sample> ArrayToCustomRanges(const Sample* values, size_t num_values);

 protected:
  CustomHistogram(const std::string& name, Sample minimum, Sample maximum, size_t bucket_count);

  bool SerializeRanges(Pickle* pickle) const override;
  double GetBucketSize(Count current, size_t index) const override;

 private:
  void InitializedCustomBucketRange(const std::vector<Sample>& custom_ranges);
};

}  // namespace cr_base
