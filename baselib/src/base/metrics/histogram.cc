// Exponential histograms: factory, boundaries, sampling, text output, corruption check and
// serialisation shared by every kind.
#include "base/metrics/histogram.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/debug/leak_annotations.h"
#include "base/metrics/cached_ranges.h"
#include "base/metrics/custom_histogram.h"
#include "base/metrics/linear_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"
#include "base/strings/stringprintf.h"

namespace cr_base {

namespace {

// Wider buckets stop being normalised by their width in the graph.
constexpr double kTransitionWidth = 5;
// Length in characters of the bar drawn for the peak bucket.
constexpr double kLineLength = 72;
// Deserialisation refuses bucket counts whose counts could not fit in memory.
constexpr uint64_t kMaxBucketCount = 0x1FFFFFFE;

// Callers add in 64 bits and narrow here, so a full bucket stays at INT32_MAX instead of wrapping
// to a negative count.
int32_t SaturatedCount(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
}

// Table for the reflected CRC-32, built once on first use and never freed. Each entry is its index
// after eight shift steps: 128 is shifted seven times down to 1, and the eighth step turns it into
// 0xEDB88320.
const uint32_t* Crc32Table() {
  static const auto* table = [] {
    auto* entries = new uint32_t[256];
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[i] = c;
    }
    return entries;
  }();
  return table;
}

void RecordCountDifference(const char* name, int difference) {
  Histogram::FactoryGet(name, 1, 1000000, 50, Histogram::kUmaTargetedHistogramFlag)
      ->Add(difference);
}

}  // namespace

// ---- SampleSet ----

void Histogram::SampleSet::Resize(const Histogram& histogram) {
  counts_.resize(histogram.bucket_count(), 0);
}

// The index is not checked and must come from BucketIndex or be below the bucket count.
// redundant_count_ repeats what the buckets hold, so that FindCorruption can compare the two; a
// saturated bucket makes them differ.
void Histogram::SampleSet::Accumulate(Sample value, Count count, size_t index) {
  counts_[index] = SaturatedCount(static_cast<int64_t>(counts_[index]) + count);
  sum_ += static_cast<int64_t>(value) * count;
  redundant_count_ += count;
}

int64_t Histogram::SampleSet::TotalCount() const {
  int64_t total = 0;
  for (Count count : counts_) total += count;
  return total;
}

// Counts are matched by index alone, so both sets must have the same boundaries.
// DeserializeHistogramInfo compares the range checksums before it merges.
void Histogram::SampleSet::Add(const SampleSet& other) {
  sum_ += other.sum_;
  redundant_count_ += other.redundant_count_;
  for (size_t i = 0; i < counts_.size() && i < other.counts_.size(); ++i)
    counts_[i] = SaturatedCount(static_cast<int64_t>(counts_[i]) + other.counts_[i]);
}

void Histogram::SampleSet::Subtract(const SampleSet& other) {
  sum_ -= other.sum_;
  redundant_count_ -= other.redundant_count_;
  for (size_t i = 0; i < counts_.size() && i < other.counts_.size(); ++i)
    counts_[i] = SaturatedCount(static_cast<int64_t>(counts_[i]) - other.counts_[i]);
}

// Deserialize reads the same order: sum, redundant count, number of buckets, then the counts.
bool Histogram::SampleSet::Serialize(Pickle* pickle) const {
  if (!pickle->WriteInt64(sum_) || !pickle->WriteInt64(redundant_count_) ||
      !pickle->WriteUInt64(counts_.size()))
    return false;
  for (Count count : counts_) {
    if (!pickle->WriteInt(count)) return false;
  }
  return true;
}

// Meant for a fresh set: the counts are appended to those already held. If a read fails, counts_
// is unchanged, but the sum and the redundant count may already be overwritten.
bool Histogram::SampleSet::Deserialize(PickleIterator* iter) {
  uint64_t counts_size = 0;
  if (!iter->ReadInt64(&sum_) || !iter->ReadInt64(&redundant_count_) ||
      !iter->ReadUInt64(&counts_size) || counts_size == 0)
    return false;
  std::vector<Count> read;
  // Grows as counts arrive: a hostile size cannot reserve memory the data does not back.
  for (uint64_t i = 0; i < counts_size; ++i) {
    int count = 0;
    if (!iter->ReadInt(&count)) return false;
    read.push_back(count);
  }
  counts_.insert(counts_.end(), read.begin(), read.end());
  return true;
}

// ---- Histogram ----

Histogram::Histogram(const std::string& name, Sample minimum, Sample maximum, size_t bucket_count)
    : histogram_name_(name),
      declared_min_(minimum),
      declared_max_(maximum),
      bucket_count_(bucket_count),
      cached_ranges_(new CachedRanges(bucket_count + 1, 0)) {
  // Needs bucket_count_, which the initialiser list has set by now.
  sample_.Resize(*this);
  // The extra slot past the last bucket holds the upper limit, so ranges(index + 1) is valid for
  // the last bucket too. Slot 0 keeps its initial 0.
  SetBucketRange(bucket_count, kSampleType_MAX);
}

Histogram::~Histogram() = default;

// A minimum of at least 1 leaves bucket 0 for the samples below it, and the maximum stays below
// the limit in the extra slot. A request for 0 to kSampleType_MAX becomes 1 to kSampleType_MAX -
// 1.
void Histogram::ClampArguments(Sample* minimum, Sample* maximum) {
  if (*minimum < 1) *minimum = 1;
  if (*maximum >= kSampleType_MAX) *maximum = kSampleType_MAX - 1;
}

// Takes over the histogram, which may be deleted if its name was registered in the meantime.
// Callers must go on with the returned pointer, not with the one they passed in.
Histogram* Histogram::Register(Histogram* histogram, int32_t flags) {
  histogram->SetFlags(flags);
  Histogram* kept = StatisticsRecorder::RegisterOrDeleteDuplicate(histogram);
  // Histograms live for the whole process, also when no recorder holds them.
  AnnotateLeakingObject(kept);
  return kept;
}

Histogram* Histogram::FactoryGet(const std::string& name, Sample minimum, Sample maximum,
                                 size_t bucket_count, int32_t flags) {
  Histogram* histogram = nullptr;
  // An existing histogram is returned whatever its range or bucket count; HasConstructionArguments
  // lets a caller compare them.
  if (StatisticsRecorder::FindHistogram(name, &histogram)) return histogram;
  ClampArguments(&minimum, &maximum);
  histogram = new Histogram(name, minimum, maximum, bucket_count);
  histogram->InitializeBucketRange();
  return Register(histogram, flags);
}

// Bounds are cut to whole milliseconds, so a minimum under one millisecond becomes 0 and is then
// raised to 1.
Histogram* Histogram::FactoryTimeGet(const std::string& name, TimeDelta minimum, TimeDelta maximum,
                                     size_t bucket_count, int32_t flags) {
  return FactoryGet(name, static_cast<Sample>(minimum.InMilliseconds()),
                    static_cast<Sample>(maximum.InMilliseconds()), bucket_count, flags);
}

// Spaces the boundaries evenly on a logarithmic scale, working out the step anew from the boundary
// just set. With minimum 1, maximum 64 and 8 buckets, the first step is log(64) / 6 = log(2), and
// the boundaries come out as 0, 1, 2, 4, 8, 16, 32, 64.
void Histogram::InitializeBucketRange() {
  const double log_max = std::log(static_cast<double>(declared_max_));
  Sample current = declared_min_;
  SetBucketRange(1, current);
  for (size_t i = 2; i < bucket_count_; ++i) {
    // The divisor below is the number of steps left. It is 1 for the last boundary, which
    // therefore aims at declared_max_ itself, and it does not reach 0.
    const double log_current = std::log(static_cast<double>(current));
    const double log_next =
        log_current + (log_max - log_current) / static_cast<double>(bucket_count_ - i);
    const Sample next = static_cast<Sample>(std::floor(std::exp(log_next) + 0.5));
    // Small boundaries can round to the same number, so each one moves up by at least 1. From 1 to
    // 10 with 8 buckets, the first step gives about 1.47, which rounds to 1, and 2 is taken
    // instead.
    current = next > current ? next : current + 1;
    SetBucketRange(i, current);
  }
  ResetRangeChecksum();
}

// Leaves the stored checksum as it was: call ResetRangeChecksum after the last change, or
// HasValidRangeChecksum will report a mismatch.
void Histogram::SetBucketRange(size_t index, Sample value) {
  cached_ranges_->SetBucketRange(index, value);
}

void Histogram::ResetRangeChecksum() {
  range_checksum_ = CalculateRangeChecksum();
  cached_ranges_->SetRangeChecksum(range_checksum_);
}

// Starts from the number of slots and then takes in the lower bound of each bucket, low byte
// first. The shifts make the result independent of the machine's byte order, so checksums from
// another process can be compared. The upper limit in the last slot is not covered.
uint32_t Histogram::CalculateRangeChecksum() const {
  const uint32_t* table = Crc32Table();
  uint32_t checksum = static_cast<uint32_t>(cached_ranges_->size());
  for (size_t i = 0; i < bucket_count_; ++i) {
    const uint32_t range = static_cast<uint32_t>(ranges(i));
    for (int byte = 0; byte < 4; ++byte) {
      const uint32_t value = (range >> (8 * byte)) & 0xFF;
      checksum = (checksum >> 8) ^ table[(value ^ checksum) & 0xFF];
    }
  }
  return checksum;
}

bool Histogram::HasValidRangeChecksum() const {
  return CalculateRangeChecksum() == range_checksum_;
}

void Histogram::Add(Sample value) {
  // The search needs a value below the upper limit, so the largest sample is lowered by one.
  // Negative samples are counted as 0, in the first bucket, and add nothing to the sum.
  if (value > kSampleType_MAX - 1) value = kSampleType_MAX - 1;
  if (value < 0) value = 0;
  Accumulate(value, 1, BucketIndex(value));
}

void Histogram::AddBoolean(bool) {}

void Histogram::SetRangeDescriptions(const DescriptionPair[]) {}

void Histogram::AddSampleSet(const SampleSet& sample) { sample_.Add(sample); }

void Histogram::Accumulate(Sample value, Count count, size_t index) {
  sample_.Accumulate(value, count, index);
}

// Binary search that keeps ranges(under) <= value < ranges(over) and stops when the two are
// neighbours. With boundaries 0, 1, 2, 4, 8, 16, 32, 64 and value 5, it tries index 4 (8, too
// high), 2 (2) and 3 (4), and returns 3, the bucket from 4 up to 8.
size_t Histogram::BucketIndex(Sample value) const {
  size_t under = 0;
  size_t over = bucket_count_;
  size_t mid = over / 2;
  while (over - under > 1) {
    if (value < ranges(mid)) {
      over = mid;
    } else {
      under = mid;
    }
    mid = under + (over - under) / 2;
  }
  return mid;
}

Histogram::ClassType Histogram::GetHistogramType() const { return HISTOGRAM; }

Histogram::Sample Histogram::ranges(size_t index) const { return cached_ranges_->ranges(index); }

size_t Histogram::bucket_count() const { return bucket_count_; }

// Copies the samples, so that a caller's totals, percentages and graph all come from one set of
// counts.
void Histogram::SnapshotSample(SampleSet* sample) const { *sample = sample_; }

// Compares with the stored bounds, which FactoryGet has already clamped: a histogram requested
// with minimum 0 holds 1.
bool Histogram::HasConstructionArguments(Sample minimum, Sample maximum, size_t bucket_count) {
  return minimum == declared_min_ && maximum == declared_max_ && bucket_count == bucket_count_;
}

bool Histogram::HasConstructionTimeDeltaArguments(TimeDelta minimum, TimeDelta maximum,
                                                  size_t bucket_count) {
  return minimum.InMilliseconds() == declared_min_ && maximum.InMilliseconds() == declared_max_ &&
         bucket_count == bucket_count_;
}

// Writes nothing, because the receiver can rebuild these boundaries from the minimum, maximum and
// bucket count. CustomHistogram has to send its own.
bool Histogram::SerializeRanges(Pickle*) const { return true; }

bool Histogram::PrintEmptyBucket(size_t) const { return true; }

// Divides the count by the bucket's width, with the width capped at kTransitionWidth. 30 samples
// in the bucket from 4 up to 8 give 7.5; in the one from 16 up to 32 the width counts as 5 and
// they give 6.
double Histogram::GetBucketSize(Count current, size_t index) const {
  double denominator = static_cast<double>(ranges(index + 1)) - ranges(index);
  if (denominator > kTransitionWidth) denominator = kTransitionWidth;
  return current / denominator;
}

std::string Histogram::GetAsciiBucketRange(size_t index) const {
  const char* format = (flags_ & kHexRangePrintingFlag) ? "%#x" : "%d";
  return StringPrintf(format, ranges(index));
}

int Histogram::FindCorruption(const SampleSet& snapshot) const {
  int inconsistencies = NO_INCONSISTENCIES;
  if (!HasValidRangeChecksum()) inconsistencies |= RANGE_CHECKSUM_ERROR;
  // Below any valid boundary, so that the first one, 0, passes the order check.
  int64_t previous_range = -1;
  for (size_t i = 0; i < bucket_count_; ++i) {
    if (ranges(i) <= previous_range) inconsistencies |= BUCKET_ORDER_ERROR;
    previous_range = ranges(i);
  }
  const int64_t difference64 = snapshot.redundant_count() - snapshot.TotalCount();
  if (difference64 != 0) {
    // The lower limit is -INT32_MAX and not INT32_MIN, so that the negation below cannot overflow.
    const int difference =
        static_cast<int>(std::clamp<int64_t>(difference64, -INT32_MAX, INT32_MAX));
    // A difference of 1 is recorded but not reported as corruption; the error bits need at least
    // 2.
    if (difference > 0) {
      RecordCountDifference("Histogram.InconsistentCountHigh", difference);
      if (difference > 1) inconsistencies |= COUNT_HIGH_ERROR;
    } else {
      RecordCountDifference("Histogram.InconsistentCountLow", -difference);
      if (-difference > 1) inconsistencies |= COUNT_LOW_ERROR;
    }
  }
  return inconsistencies;
}

// ---- Text output ----

void Histogram::WriteHTMLGraph(std::string* output) const {
  output->append("<PRE>");
  WriteAscii(true, "<br>", output);
  output->append("</PRE>");
}

void Histogram::WriteAscii(bool graph_it, const std::string& newline, std::string* output) const {
  SampleSet snapshot;
  SnapshotSample(&snapshot);
  const int64_t sample_count = snapshot.TotalCount();
  WriteAsciiHeader(snapshot, sample_count, output);
  output->append(newline);

  const double max_size = graph_it ? GetPeakBucketSize(snapshot) : 0;

  // The column is as wide as the longest label among buckets that hold samples; labels of empty
  // buckets may stick out.
  size_t print_width = 1;
  for (size_t i = 0; i < bucket_count(); ++i) {
    if (snapshot.counts(i)) print_width = std::max(print_width, GetAsciiBucketRange(i).size() + 1);
  }

  // past, current and remaining add up to sample_count on each printed line, which the percentages
  // rely on.
  int64_t remaining = sample_count;
  int64_t past = 0;
  for (size_t i = 0; i < bucket_count(); ++i) {
    const Count current = snapshot.counts(i);
    if (!current && !PrintEmptyBucket(i)) continue;
    remaining -= current;
    const std::string range = GetAsciiBucketRange(i);
    output->append(range);
    if (range.size() < print_width + 1) output->append(print_width + 1 - range.size(), ' ');
    // A run of two or more empty buckets shrinks to one line that shows the first label. A lone
    // empty bucket gets a normal line.
    if (current == 0 && i < bucket_count() - 1 && snapshot.counts(i + 1) == 0) {
      while (i < bucket_count() - 1 && snapshot.counts(i + 1) == 0) ++i;
      output->append("... ");
      output->append(newline);
      continue;
    }
    if (graph_it) WriteAsciiBucketGraph(GetBucketSize(current, i), max_size, output);
    WriteAsciiBucketContext(past, current, remaining, i, output);
    output->append(newline);
    past += current;
  }
}

void Histogram::WriteAsciiHeader(const SampleSet& snapshot, int64_t sample_count,
                                 std::string* output) const {
  StringAppendF(output, "Histogram: %s recorded %lld samples", histogram_name_.c_str(),
                static_cast<long long>(sample_count));
  if (sample_count != 0) {
    // The average is left out for an empty histogram, where it would divide by zero.
    const double average = static_cast<float>(snapshot.sum()) / sample_count;
    StringAppendF(output, ", average = %.1f", average);
  }
  if (flags_ & ~kHexRangePrintingFlag)
    StringAppendF(output, " (flags = 0x%x)",
                  static_cast<unsigned>(flags_ & ~kHexRangePrintingFlag));
}

void Histogram::WriteAsciiBucketContext(int64_t past, Count current, int64_t remaining,
                                        size_t index, std::string* output) const {
  // One percent of all samples. With 200 samples it is 2, so a count of 50 prints as 25.0%, and 30
  // samples in earlier buckets print as 15.0% in braces.
  const double scaled_sum = static_cast<double>(past + current + remaining) / 100;
  StringAppendF(output, " (%d = %3.1f%%)", current, current / scaled_sum);
  if (index != 0) StringAppendF(output, " {%3.1f%%}", past / scaled_sum);
}

void Histogram::WriteAsciiBucketGraph(double current_size, double max_size,
                                      std::string* output) const {
  // An all-zero graph has no peak to scale by.
  const int x_count =
      max_size > 0 ? static_cast<int>(current_size / max_size * kLineLength + 0.5) : 0;
  // Bar, marker and padding together keep a fixed width, so the text after them lines up: a size
  // of 3 against a peak of 6 gives 36 dashes, the O and 36 spaces. The casts below need the lower
  // limit of 0, as a negative length would turn into a huge one.
  const int x_remainder = static_cast<int>(kLineLength) - x_count;
  output->append(static_cast<size_t>(std::max(x_count, 0)), '-');
  output->append("O");
  output->append(static_cast<size_t>(std::max(x_remainder, 0)), ' ');
}

// Uses the same scaled sizes as the bars, since the bucket with the highest raw count need not
// have the longest bar.
double Histogram::GetPeakBucketSize(const SampleSet& snapshot) const {
  double max = 0;
  for (size_t i = 0; i < bucket_count(); ++i)
    max = std::max(max, GetBucketSize(snapshot.counts(i), i));
  return max;
}

// ---- Serialisation ----

std::string Histogram::SerializeHistogramInfo(const Histogram& histogram,
                                              const SampleSet& snapshot) {
  // The order of the fields is the wire format and must match the reads in
  // DeserializeHistogramInfo. Custom boundaries go last, so the other kinds simply end after the
  // samples.
  Pickle pickle;
  pickle.WriteString(histogram.histogram_name());
  pickle.WriteInt(histogram.declared_min());
  pickle.WriteInt(histogram.declared_max());
  pickle.WriteUInt64(histogram.bucket_count());
  pickle.WriteUInt32(histogram.range_checksum());
  pickle.WriteInt(histogram.GetHistogramType());
  pickle.WriteInt(histogram.flags());
  snapshot.Serialize(&pickle);
  histogram.SerializeRanges(&pickle);
  return std::string(static_cast<const char*>(pickle.data()), pickle.size());
}

bool Histogram::DeserializeHistogramInfo(const std::string& histogram_info) {
  // Pickle takes its length as an int, so anything longer is refused before the cast.
  if (histogram_info.empty() || histogram_info.size() > INT_MAX) return false;
  Pickle pickle(histogram_info.data(), static_cast<int>(histogram_info.size()));
  PickleIterator iter(pickle);
  std::string name;
  int declared_min = 0;
  int declared_max = 0;
  uint64_t bucket_count = 0;
  uint32_t range_checksum = 0;
  int histogram_type = 0;
  int flags = 0;
  SampleSet sample;
  if (!iter.ReadString(&name) || !iter.ReadInt(&declared_min) || !iter.ReadInt(&declared_max) ||
      !iter.ReadUInt64(&bucket_count) || !iter.ReadUInt32(&range_checksum) ||
      !iter.ReadInt(&histogram_type) || !iter.ReadInt(&flags) || !sample.Deserialize(&iter))
    return false;
  // Samples whose two totals disagree are refused before any histogram is looked up or created.
  if (sample.TotalCount() != sample.redundant_count()) return false;
  if (declared_min <= 0 || declared_max <= 0 || declared_max < declared_min || bucket_count < 2 ||
      bucket_count > kMaxBucketCount || sample.size() != bucket_count)
    return false;
  // Cleared so that a histogram created here does not carry the sender's mark; the check before
  // the merge depends on it.
  flags &= ~kIPCSerializationSourceFlag;

  Histogram* histogram = nullptr;
  const size_t buckets = static_cast<size_t>(bucket_count);
  switch (histogram_type) {
    case HISTOGRAM:
      histogram = FactoryGet(name, declared_min, declared_max, buckets, flags);
      break;
    case LINEAR_HISTOGRAM:
      histogram = LinearHistogram::FactoryGet(name, declared_min, declared_max, buckets, flags);
      break;
    case BOOLEAN_HISTOGRAM:
      histogram = BooleanHistogram::FactoryGet(name, flags);
      break;
    case CUSTOM_HISTOGRAM: {
      std::vector<Sample> ranges;
      for (size_t i = 0; i < buckets; ++i) {
        int value = 0;
        if (!iter.ReadInt(&value)) return false;
        ranges.push_back(value);
      }
      // Repeated boundaries are dropped by the factory, which leaves fewer buckets than announced,
      // and the comparison after the switch then refuses the data.
      histogram = CustomHistogram::FactoryGet(name, ranges, flags);
      break;
    }
    default:
      return false;
  }
  // Counts only merge into buckets with the same boundaries.
  if (histogram->bucket_count() != buckets || histogram->range_checksum() != range_checksum)
    return false;
  // The flag was removed from the incoming flags, so a histogram that has it was marked in this
  // process. Its samples are not merged, and the call still counts as a success.
  if (histogram->flags() & kIPCSerializationSourceFlag) return true;
  histogram->AddSampleSet(sample);
  return true;
}

}  // namespace cr_base
