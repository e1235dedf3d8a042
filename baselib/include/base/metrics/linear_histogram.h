// LinearHistogram: equal-width buckets with optional descriptions; BooleanHistogram: the linear
// histogram of 0 and 1.
#pragma once

#include <map>
#include <string>

#include "base/metrics/histogram.h"

namespace cr_base {

// Inherits counting, snapshots and serialisation from Histogram and replaces how boundaries are
// laid out and buckets are sized and labelled. InitializeBucketRange is not virtual: it hides the
// base function of the same name, so the static type at the call decides which layout is built.
class LinearHistogram : public Histogram {
 public:
  static Histogram* FactoryGet(const std::string& name, Sample minimum, Sample maximum,
                               size_t bucket_count, int32_t flags);
  static Histogram* FactoryTimeGet(const std::string& name, TimeDelta minimum, TimeDelta maximum,
                                   size_t bucket_count, int32_t flags);

  ~LinearHistogram() override;

  void SetRangeDescriptions(const DescriptionPair descriptions[]) override;
  ClassType GetHistogramType() const override;

 protected:
  LinearHistogram(const std::string& name, Sample minimum, Sample maximum, size_t bucket_count);

  // Equal-width boundaries from the minimum to the maximum.
  void InitializeBucketRange();
  double GetBucketSize(Count current, size_t index) const override;
  std::string GetAsciiBucketRange(size_t index) const override;
  bool PrintEmptyBucket(size_t index) const override;

 private:
  // Keyed by sample value, not bucket index; the strings are copies, so the text given to
  // SetRangeDescriptions need not outlive the call.
  std::map<Sample, std::string> bucket_description_;
};

class BooleanHistogram : public LinearHistogram {
 public:
  static Histogram* FactoryGet(const std::string& name, int32_t flags);

  ClassType GetHistogramType() const override;
  void AddBoolean(bool value) override;

 private:
  // Private, so code outside the class must go through FactoryGet, which takes no range or bucket
  // count.
  explicit BooleanHistogram(const std::string& name);
};

}  // namespace cr_base
