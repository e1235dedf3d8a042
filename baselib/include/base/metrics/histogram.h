// Histogram: named counts of samples in exponentially widening buckets, printable as text or
// HTML and serialisable into a pickle; the base of the linear, boolean and custom kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/time/time.h"

class Pickle;
class PickleIterator;

namespace cr_base {

class CachedRanges;

class Histogram {
 public:
  typedef int Sample;
  typedef int Count;
  typedef std::vector<int> Ranges;

  static constexpr Sample kSampleType_MAX = 0x7FFFFFFF;

  enum ClassType {
    HISTOGRAM = 0,
    LINEAR_HISTOGRAM = 1,
    BOOLEAN_HISTOGRAM = 2,
    CUSTOM_HISTOGRAM = 3,
  };

  enum Flags {
    kNoFlags = 0,
    kUmaTargetedHistogramFlag = 0x1,
    kIPCSerializationSourceFlag = 0x10,
    kHexRangePrintingFlag = 0x8000,
  };

  // Bits of FindCorruption.
  enum Inconsistencies {
    NO_INCONSISTENCIES = 0x0,
    RANGE_CHECKSUM_ERROR = 0x1,
    BUCKET_ORDER_ERROR = 0x2,
    COUNT_HIGH_ERROR = 0x4,
    COUNT_LOW_ERROR = 0x8,
  };

  struct DescriptionPair {
    Sample sample;
    const char* description;  // null ends a list
  };

  // The counts of one histogram, with their sum and a separately kept count of samples, so that
  // a count lost or torn by racing writers shows up as a difference.
  class SampleSet {
   public:
    SampleSet() = default;

    void Resize(const Histogram& histogram);
    // Counts saturate at the 32-bit range; the sum and the redundant count are 64-bit.
    void Accumulate(Sample value, Count count, size_t index);

    Count counts(size_t index) const { return counts_[index]; }
    size_t size() const { return counts_.size(); }
    int64_t TotalCount() const;
    int64_t sum() const { return sum_; }
    int64_t redundant_count() const { return redundant_count_; }

    void Add(const SampleSet& other);
    void Subtract(const SampleSet& other);

    bool Serialize(Pickle* pickle) const;
    // Appends the read counts; false on a malformed or empty list.
    bool Deserialize(PickleIterator* iter);

   private:
    std::vector<Count> counts_;
    int64_t sum_ = 0;
    int64_t redundant_count_ = 0;
  };

  // The histogram of that name when the statistics recorder knows one, else a new one.
  static Histogram* FactoryGet(const std::string& name, Sample minimum, Sample maximum,
                               size_t bucket_count, int32_t flags);
  static Histogram* FactoryTimeGet(const std::string& name, TimeDelta minimum, TimeDelta maximum,
                                   size_t bucket_count, int32_t flags);

  virtual ~Histogram();

  void Add(Sample value);
  void AddTime(TimeDelta time) { Add(static_cast<Sample>(time.InMilliseconds())); }
  void AddSampleSet(const SampleSet& sample);

  void WriteAscii(bool graph_it, const std::string& newline, std::string* output) const;
  void WriteHTMLGraph(std::string* output) const;

  bool HasValidRangeChecksum() const;

  static std::string SerializeHistogramInfo(const Histogram& histogram, const SampleSet& snapshot);
  // Merges the samples into the histogram of that name, which must have the same bucket count
  // and range checksum; false on any malformed field.
  static bool DeserializeHistogramInfo(const std::string& histogram_info);

  const std::string& histogram_name() const { return histogram_name_; }
  Sample declared_min() const { return declared_min_; }
  Sample declared_max() const { return declared_max_; }
  int32_t flags() const { return flags_; }
  void SetFlags(int32_t flags) { flags_ |= flags; }
  void ClearFlags(int32_t flags) { flags_ &= ~flags; }
  uint32_t range_checksum() const { return range_checksum_; }
  CachedRanges* cached_ranges() const { return cached_ranges_; }
  // The statistics recorder swaps in an equal shared record.
  void set_cached_ranges(CachedRanges* cached_ranges) { cached_ranges_ = cached_ranges; }

  virtual void AddBoolean(bool value);
  virtual void SetRangeDescriptions(const DescriptionPair descriptions[]);
  virtual int FindCorruption(const SampleSet& snapshot) const;
  virtual ClassType GetHistogramType() const;
  virtual Sample ranges(size_t index) const;
  virtual size_t bucket_count() const;
  virtual void SnapshotSample(SampleSet* sample) const;
  virtual bool HasConstructionArguments(Sample minimum, Sample maximum, size_t bucket_count);
  virtual bool HasConstructionTimeDeltaArguments(TimeDelta minimum, TimeDelta maximum,
                                                 size_t bucket_count);

 protected:
  Histogram(const std::string& name, Sample minimum, Sample maximum, size_t bucket_count);

  virtual bool SerializeRanges(Pickle* pickle) const;
  virtual bool PrintEmptyBucket(size_t index) const;
  virtual size_t BucketIndex(Sample value) const;
  virtual double GetBucketSize(Count current, size_t index) const;
  virtual std::string GetAsciiBucketRange(size_t index) const;
  virtual void Accumulate(Sample value, Count count, size_t index);
  virtual uint32_t CalculateRangeChecksum() const;

  // Boundaries and checksum of a freshly built histogram.
  void InitializeBucketRange();
  void SetBucketRange(size_t index, Sample value);
  void ResetRangeChecksum();
  // Offers a new histogram to the recorder, which may answer with one registered before.
  static Histogram* Register(Histogram* histogram, int32_t flags);
  // A minimum of 0 or less becomes 1 and the largest sample value the one below it.
  static void ClampArguments(Sample* minimum, Sample* maximum);

 private:
  void WriteAsciiHeader(const SampleSet& snapshot, int64_t sample_count, std::string* output) const;
  void WriteAsciiBucketContext(int64_t past, Count current, int64_t remaining, size_t index,
                               std::string* output) const;
  void WriteAsciiBucketGraph(double current_size, double max_size, std::string* output) const;
  double GetPeakBucketSize(const SampleSet& snapshot) const;

  std::string histogram_name_;
  Sample declared_min_;
  Sample declared_max_;
  size_t bucket_count_;
  int32_t flags_ = kNoFlags;
  CachedRanges* cached_ranges_;
  uint32_t range_checksum_ = 0;
  SampleSet sample_;
};

}  // namespace cr_base
