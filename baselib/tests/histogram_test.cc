// Histogram boundaries of every kind, sampling, text output, corruption and serialisation.
#include "base/metrics/histogram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/metrics/cached_ranges.h"
#include "base/metrics/custom_histogram.h"
#include "base/metrics/linear_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"

namespace cr_base {
namespace {

// Checks histograms by their results: bucket bounds, snapshot counts, printed text and serialised
// bytes. Samples go in through Add and come out through SnapshotSample; RangesOf and CountsOf turn
// bounds and counts into vectors that can be compared whole. Deserialising finds the histogram to
// merge into by its name in the registry, so the merging tests keep a StatisticsRecorder alive,
// and whether one exists when FactoryGet runs matters. kMax, the largest sample value, also closes
// the expected lists of bounds.
constexpr int kMax = Histogram::kSampleType_MAX;

// Bucket i covers ranges(i) up to but not including ranges(i + 1), so there is one more bound than
// there are buckets and the loop includes bucket_count() itself.
std::vector<int> RangesOf(const Histogram& histogram) {
  std::vector<int> ranges;
  for (size_t i = 0; i <= histogram.bucket_count(); ++i) ranges.push_back(histogram.ranges(i));
  return ranges;
}

// The counts come from a snapshot, so a returned vector stays as it was when more samples are
// added; the merging tests rely on that for their before and after.
std::vector<int> CountsOf(const Histogram& histogram) {
  Histogram::SampleSet snapshot;
  histogram.SnapshotSample(&snapshot);
  std::vector<int> counts;
  for (size_t i = 0; i < snapshot.size(); ++i) counts.push_back(snapshot.counts(i));
  return counts;
}

// Each list starts at 0 and ends at kMax. The first bucket thus takes what lies below the lowest
// inner bound, and the last takes everything from the highest inner bound up.
TEST(HistogramTest, EachKindHasItsBoundaries) {
  struct Case {
    const char* name;
    Histogram* histogram;
    // Linear bounds step by (maximum - minimum) / (buckets - 2): 1 to 10 in 5 buckets gives 9 / 3
    // = 3, hence 1, 4, 7, 10. Custom bounds drop duplicates, so {10, 10, 20} leaves two inner
    // bounds, and an empty list still gets one at 1.
    std::vector<int> ranges;
    Histogram::ClassType type;
    uint32_t checksum;  // CRC-32 steps over the count of entries, then every bucket's lower bound
  };
  // The exponential bounds spread the remaining ratio over the remaining steps and round each
  // time. From 1, the eighth root of 1000 is 2.37, giving 2; from 2, the seventh root of 500 is
  // 2.43, giving 4.86 and so 5. In the clamped case 0 becomes 1 and kMax becomes kMax - 1, and the
  // single bound between them is near the square root of 2^31, 46341.
  const Case cases[] = {
      {"exponential",
       Histogram::FactoryGet("E", 1, 1000, 10, 0),
       {0, 1, 2, 5, 12, 29, 70, 170, 412, 1000, kMax},
       Histogram::HISTOGRAM,
       0x377F5014},
      {"exponential clamped",
       Histogram::FactoryGet("E0", 0, kMax, 4, 0),
       {0, 1, 46341, kMax - 1, kMax},
       Histogram::HISTOGRAM,
       0x50EE3BBC},
      {"linear",
       LinearHistogram::FactoryGet("L", 1, 3, 4, 0),
       {0, 1, 2, 3, kMax},
       Histogram::LINEAR_HISTOGRAM,
       0xB16C39EA},
      {"linear wide",
       LinearHistogram::FactoryGet("LW", 1, 10, 5, 0),
       {0, 1, 4, 7, 10, kMax},
       Histogram::LINEAR_HISTOGRAM,
       0x4C35DE46},
      {"boolean",
       BooleanHistogram::FactoryGet("B", 0),
       {0, 1, 2, kMax},
       Histogram::BOOLEAN_HISTOGRAM,
       0x65A5F36A},
      {"custom",
       CustomHistogram::FactoryGet("C", {10, 10, 20}, 0),
       {0, 10, 20, kMax},
       Histogram::CUSTOM_HISTOGRAM,
       0x4DBDE77F},
      {"custom of nothing",
       CustomHistogram::FactoryGet("C0", {}, 0),
       {0, 1, kMax},
       Histogram::CUSTOM_HISTOGRAM,
       0x36336086},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangesOf(*c.histogram), c.ranges) << c.name;
    EXPECT_EQ(c.histogram->GetHistogramType(), c.type) << c.name;
    EXPECT_EQ(c.histogram->range_checksum(), c.checksum) << c.name;
    EXPECT_TRUE(c.histogram->HasValidRangeChecksum()) << c.name;
  }
  // These checks go by position: index 5 is the custom histogram, whose declared range comes from
  // its lowest and highest given values, and index 0 the exponential one. Reordering the table
  // breaks them.
  EXPECT_EQ(cases[5].histogram->declared_min(), 10);
  EXPECT_EQ(cases[5].histogram->declared_max(), 20);
  EXPECT_TRUE(cases[0].histogram->HasConstructionArguments(1, 1000, 10));
  // Times are compared in milliseconds, so one second matches the maximum of 1000.
  EXPECT_TRUE(cases[0].histogram->HasConstructionTimeDeltaArguments(TimeDelta::FromMilliseconds(1),
                                                                    TimeDelta::FromSeconds(1), 10));
  EXPECT_FALSE(cases[0].histogram->HasConstructionArguments(1, 1000, 11));
  // Each value v contributes v and v + 1, which gives it a bucket of its own. kMax has no
  // successor in an int, so it contributes itself twice.
  const int values[] = {3, 7, kMax - 1, kMax};
  EXPECT_EQ(CustomHistogram::ArrayToCustomRanges(values, 4),
            (std::vector<int>{3, 4, 7, 8, kMax - 1, kMax, kMax, kMax}));
}

TEST(HistogramTest, SamplesClampIntoTheEndBucketsAndSumIn64Bits) {
  Histogram* histogram = Histogram::FactoryGet("Clamp", 1, 1000, 10, 0);
  // -5 is raised to 0 and kMax lowered to kMax - 1, which is why the sum below is 2 * (kMax - 1) +
  // 12. The sample 12 equals a bound and belongs to the bucket that starts there, index 4.
  histogram->Add(-5);
  histogram->Add(kMax);
  histogram->Add(kMax);
  histogram->Add(12);
  EXPECT_EQ(CountsOf(*histogram), (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 2}));
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  EXPECT_EQ(snapshot.sum(), 2 * static_cast<int64_t>(kMax - 1) + 12);
  EXPECT_EQ(snapshot.redundant_count(), 4);

  // A bucket count that would pass the 32-bit range saturates; sum and count keep going.
  Histogram::SampleSet big;
  // Resize has to come first: it gives the set one counter for each of the histogram's 10 buckets,
  // and index 9 below is the last of them.
  big.Resize(*histogram);
  // The arguments are value, count and bucket index. Two rounds would bring bucket 9 to 2 * kMax,
  // so it stops at kMax, while the sum grows by 1000 * kMax each time.
  big.Accumulate(1000, kMax, 9);
  big.Accumulate(1000, kMax, 9);
  EXPECT_EQ(big.counts(9), kMax);
  EXPECT_EQ(big.sum(), 2000 * static_cast<int64_t>(kMax));
  EXPECT_EQ(big.redundant_count(), 2 * static_cast<int64_t>(kMax));

  Histogram* boolean = BooleanHistogram::FactoryGet("Bool", 0);
  boolean->AddBoolean(true);
  boolean->AddBoolean(false);
  boolean->AddBoolean(true);
  // false falls in bucket 0 and true in bucket 1; the third bucket, from 2 up, stays empty.
  EXPECT_EQ(CountsOf(*boolean), (std::vector<int>{1, 2, 0}));
  // Only the boolean kind takes booleans.
  histogram->AddBoolean(true);
  // As a sample, true would be 1 and land in the bucket at index 1, so a zero there shows that the
  // call was ignored.
  EXPECT_EQ(CountsOf(*histogram)[1], 0);
}

TEST(HistogramTest, AsciiOutputListsBucketsWithShares) {
  Histogram* linear = LinearHistogram::FactoryGet("Lin", 1, 3, 4, 0);
  linear->Add(1);
  linear->Add(1);
  linear->Add(2);
  std::string text;
  // The average is 4 / 3, printed as 1.3. The figure in braces is the share of samples in the
  // buckets before this one: 0.0% at 1, 66.7% at 2, 100.0% at 3. Bucket 0 has nothing before it
  // and prints none.
  linear->WriteAscii(false, "\n", &text);
  EXPECT_EQ(text,
            "Histogram: Lin recorded 3 samples, average = 1.3\n"
            "0   (0 = 0.0%)\n"
            "1   (2 = 66.7%) {0.0%}\n"
            "2   (1 = 33.3%) {66.7%}\n"
            "3   (0 = 0.0%) {100.0%}\n");

  std::string graph;
  linear->WriteAscii(true, "\n", &graph);
  // The fullest bucket gets a bar of 72 dashes. The bucket with half as many samples gets 36 and
  // is padded with 36 blanks, so that the counts line up.
  EXPECT_NE(graph.find("1  " + std::string(72, '-') + "O (2 = 66.7%)"), std::string::npos);
  EXPECT_NE(graph.find("2  " + std::string(36, '-') + "O" + std::string(36, ' ') + " (1 ="),
            std::string::npos);

  // Runs of empty buckets fold into "... ".
  Histogram* exponential = Histogram::FactoryGet("Exp", 1, 1000, 10, 1);
  // 500 lies in the bucket from 412 to 1000. The empty buckets before it share the line of bucket
  // 0, while the single empty one after it is printed in full.
  exponential->Add(500);
  text.clear();
  exponential->WriteAscii(false, "\n", &text);
  EXPECT_EQ(text,
            "Histogram: Exp recorded 1 samples, average = 500.0 (flags = 0x1)\n"
            "0    ... \n"
            "412   (1 = 100.0%) {0.0%}\n"
            "1000  (0 = 0.0%) {100.0%}\n");

  std::string html;
  // The HTML form is the same text with <br> for the line ends, inside a PRE element. The closing
  // piece compared below is 11 characters long.
  exponential->WriteHTMLGraph(&html);
  EXPECT_EQ(html.rfind("<PRE>Histogram: Exp recorded 1 samples", 0), 0u);
  EXPECT_NE(html.find("(flags = 0x1)<br>0    ... <br>412"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 11), "}<br></PRE>");
}

TEST(HistogramTest, DescriptionsNameBucketsAndHexPrintsTheRest) {
  Histogram* histogram =
      LinearHistogram::FactoryGet("Desc", 1, 5, 6, Histogram::kHexRangePrintingFlag);
  // The entry with the null text ends the list. Its 0 describes nothing, so bucket 0 is still
  // printed as a number.
  const Histogram::DescriptionPair descriptions[] = {
      {1, "kTaskRunEvent"}, {2, "kTimerEvent"}, {0, nullptr}};
  histogram->SetRangeDescriptions(descriptions);
  // Samples 1 and 4 leave "kTimerEvent" at 2 empty, so its line is missing below, while the
  // undescribed empty buckets 3 and 5 appear. The average and the shares stay decimal in hex mode.
  histogram->Add(1);
  histogram->Add(4);
  std::string text;
  histogram->WriteAscii(false, "\n", &text);
  // The hex flag is not listed among the flags; described empty buckets are not printed.
  EXPECT_EQ(text,
            "Histogram: Desc recorded 2 samples, average = 2.5\n"
            "0               (0 = 0.0%)\n"
            "kTaskRunEvent   (1 = 50.0%) {0.0%}\n"
            "0x3             (0 = 0.0%) {50.0%}\n"
            "0x4             (1 = 50.0%) {50.0%}\n"
            "0x5             (0 = 0.0%) {100.0%}\n");
}

TEST(HistogramTest, CorruptionIsFoundAndCounted) {
  // The recorder is needed because the histogram that counts inconsistencies is looked up by name
  // further down, and that lookup goes through the registry.
  StatisticsRecorder recorder;
  Histogram* histogram = Histogram::FactoryGet("Corrupt", 1, 1000, 10, 0);
  histogram->Add(3);
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  EXPECT_EQ(histogram->FindCorruption(snapshot), Histogram::NO_INCONSISTENCIES);

  // A redundant count 3 above the bucket counts.
  Pickle pickle;
  // This is a sample set written by hand: sum 3, redundant count 4, the number of counters, then
  // the counters. They add up to 1, so the redundant count is 4 - 1 = 3 too high.
  pickle.WriteInt64(3);
  pickle.WriteInt64(4);
  pickle.WriteUInt64(10);
  // Index 2 is the bucket from 2 to 5, where the sample 3 belongs.
  for (int i = 0; i < 10; ++i) pickle.WriteInt(i == 2 ? 1 : 0);
  PickleIterator iter(pickle);
  Histogram::SampleSet torn;
  ASSERT_TRUE(torn.Deserialize(&iter));
  EXPECT_EQ(histogram->FindCorruption(torn), Histogram::COUNT_HIGH_ERROR);
  Histogram* high = nullptr;
  ASSERT_TRUE(StatisticsRecorder::FindHistogram("Histogram.InconsistentCountHigh", &high));
  Histogram::SampleSet high_samples;
  high->SnapshotSample(&high_samples);
  // The size of the excess, 3, is itself recorded as a sample, so it shows up as the sum.
  EXPECT_EQ(high_samples.sum(), 3);

  // Bound 3 was 5 and now lies below bound 2, which is 2. That breaks the order and also the match
  // with the stored checksum, so both flags are expected together. The histogram's bounds are
  // spoilt from here on, which is why this step comes last.
  histogram->cached_ranges()->SetBucketRange(3, 1);
  EXPECT_EQ(histogram->FindCorruption(snapshot),
            Histogram::RANGE_CHECKSUM_ERROR | Histogram::BUCKET_ORDER_ERROR);
}

// Keeps a registry alive for the whole of each test, because DeserializeHistogramInfo looks up the
// histogram to merge into by name.
class HistogramSerialisationTest : public testing::Test {
 protected:
  StatisticsRecorder recorder_;
};

TEST_F(HistogramSerialisationTest, LayoutIsFieldsThenSamples) {
  // A single custom value serves as both minimum and maximum and makes two buckets, 0 to 5 and 5
  // up to kMax. The sample 7 falls in the second.
  Histogram* histogram = CustomHistogram::FactoryGet("Cu", {5}, 0x11);
  histogram->Add(7);
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  const std::string info = Histogram::SerializeHistogramInfo(*histogram, snapshot);
  Pickle pickle(info.data(), static_cast<int>(info.size()));
  PickleIterator iter(pickle);
  std::string name;
  int minimum = 0, maximum = 0, type = 0, flags = 0;
  uint64_t bucket_count = 0, counts = 0;
  uint32_t checksum = 0;
  int64_t sum = 0, redundant = 0;
  // The order of these reads is the format itself: the description of the histogram first, then
  // sum, redundant count and number of counters. Changing it in the writer makes stored or sent
  // data unreadable.
  ASSERT_TRUE(iter.ReadString(&name) && iter.ReadInt(&minimum) && iter.ReadInt(&maximum) &&
              iter.ReadUInt64(&bucket_count) && iter.ReadUInt32(&checksum) && iter.ReadInt(&type) &&
              iter.ReadInt(&flags) && iter.ReadInt64(&sum) && iter.ReadInt64(&redundant) &&
              iter.ReadUInt64(&counts));
  EXPECT_EQ(name, "Cu");
  EXPECT_EQ(minimum, 5);
  EXPECT_EQ(maximum, 5);
  EXPECT_EQ(bucket_count, 2u);
  EXPECT_EQ(checksum, 0xB951F7D1u);
  EXPECT_EQ(type, Histogram::CUSTOM_HISTOGRAM);
  EXPECT_EQ(flags, 0x11);
  EXPECT_EQ(sum, 7);
  EXPECT_EQ(redundant, 1);
  EXPECT_EQ(counts, 2u);
  // Five integers are left: the counters {0, 1}, then the bounds {0, 5, kMax}. A custom histogram
  // sends its bounds because minimum, maximum and bucket count do not determine them.
  std::vector<int> rest(5, -1);
  for (int& value : rest) ASSERT_TRUE(iter.ReadInt(&value));
  EXPECT_EQ(rest, (std::vector<int>{0, 1, 0, 5, kMax}));
  int extra = 0;
  // Nothing may follow the bounds.
  EXPECT_FALSE(iter.ReadInt(&extra));
}

TEST_F(HistogramSerialisationTest, RoundTripMergesIntoTheSameHistogram) {
  Histogram* histograms[] = {
      Histogram::FactoryGet("RtE", 1, 1000, 10, 0),
      LinearHistogram::FactoryGet("RtL", 1, 10, 11, 0),
      BooleanHistogram::FactoryGet("RtB", 0),
      CustomHistogram::FactoryGet("RtC", {3, 9, 27}, 0),
  };
  for (Histogram* histogram : histograms) {
    histogram->Add(1);
    histogram->Add(9);
    Histogram::SampleSet snapshot;
    histogram->SnapshotSample(&snapshot);
    // Merging a histogram's own snapshot back into it adds each count once more, so each bucket
    // has to double.
    const std::vector<int> before = CountsOf(*histogram);
    ASSERT_TRUE(Histogram::DeserializeHistogramInfo(
        Histogram::SerializeHistogramInfo(*histogram, snapshot)))
        << histogram->histogram_name();
    std::vector<int> doubled = before;
    for (int& count : doubled) count *= 2;
    EXPECT_EQ(CountsOf(*histogram), doubled) << histogram->histogram_name();
  }
  // A histogram flagged as the serialisation source takes nothing back.
  histograms[0]->SetFlags(Histogram::kIPCSerializationSourceFlag);
  Histogram::SampleSet snapshot;
  histograms[0]->SnapshotSample(&snapshot);
  const std::vector<int> before = CountsOf(*histograms[0]);
  // Refusing the samples is no error: the call still returns true and only the unchanged counts
  // show it.
  EXPECT_TRUE(Histogram::DeserializeHistogramInfo(
      Histogram::SerializeHistogramInfo(*histograms[0], snapshot)));
  EXPECT_EQ(CountsOf(*histograms[0]), before);
}

TEST(HistogramMergeTest, MergesOnlyIntoMatchingBuckets) {
  // Built before any registry exists, under the name that is then registered with other buckets.
  Histogram* other = Histogram::FactoryGet("Same", 1, 1000, 10, 0);
  // The order matters. With the recorder already there, the first "Same" would have been
  // registered and the second request would have met it; this way two histograms share the name
  // and only the one with 20 buckets is registered.
  StatisticsRecorder recorder;
  Histogram* registered = Histogram::FactoryGet("Same", 1, 1000, 20, 0);
  ASSERT_NE(registered, other);
  other->Add(5);
  Histogram::SampleSet snapshot;
  other->SnapshotSample(&snapshot);
  EXPECT_FALSE(
      Histogram::DeserializeHistogramInfo(Histogram::SerializeHistogramInfo(*other, snapshot)));
  // The data describes 10 buckets and the registered histogram has 20, so the merge fails before a
  // single count is touched.
  EXPECT_EQ(CountsOf(*registered), std::vector<int>(20, 0));
}

TEST_F(HistogramSerialisationTest, MalformedInfoFails) {
  Histogram* histogram = LinearHistogram::FactoryGet("Bad", 1, 10, 11, 0);
  histogram->Add(4);
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  const std::string info = Histogram::SerializeHistogramInfo(*histogram, snapshot);
  EXPECT_FALSE(Histogram::DeserializeHistogramInfo(""));
  // Every truncation fails and leaves the counts alone.
  for (size_t length = 1; length < info.size(); ++length)
    EXPECT_FALSE(Histogram::DeserializeHistogramInfo(info.substr(0, length))) << length;
  // The bounds step by (10 - 1) / (11 - 2) = 1, so the sample 4 sits in bucket 4. A partial merge
  // on the way would have raised its count above 1.
  EXPECT_EQ(CountsOf(*histogram)[4], 1);

  struct Case {
    const char* name;
    int minimum, maximum;
    uint64_t bucket_count;
    int type;
    int64_t redundant;
  };
  // The pattern behind the rows is minimum 1, maximum 10, 11 buckets, type 1 and redundant count
  // 1; each row departs from it in what its name says. The checksum and the sum are the same in
  // all of them.
  const Case cases[] = {
      {"bucket count 1", 1, 10, 1, 1, 1},         {"minimum 0", 0, 10, 11, 1, 1},
      {"maximum below minimum", 10, 1, 11, 1, 1}, {"unknown type", 1, 10, 11, 7, 1},
      {"counts not adding up", 1, 10, 11, 1, 2},  {"huge bucket count", 1, 10, 0x1FFFFFFF, 1, 1},
  };
  for (const Case& c : cases) {
    Pickle pickle;
    pickle.WriteString("Bad");
    pickle.WriteInt(c.minimum);
    pickle.WriteInt(c.maximum);
    pickle.WriteUInt64(c.bucket_count);
    pickle.WriteUInt32(histogram->range_checksum());
    pickle.WriteInt(c.type);
    pickle.WriteInt(0);
    pickle.WriteInt64(4);
    pickle.WriteInt64(c.redundant);
    // The record carries 11 counters except in the first case, so the huge bucket count claims far
    // more buckets than there are counters behind it.
    pickle.WriteUInt64(c.bucket_count == 1 ? 1 : 11);
    // The comparison writes 1 at index 4 and 0 elsewhere, which agrees with the sum of 4 and a
    // redundant count of 1.
    for (int i = 0; i < (c.bucket_count == 1 ? 1 : 11); ++i) pickle.WriteInt(i == 4);
    const std::string bytes(static_cast<const char*>(pickle.data()), pickle.size());
    EXPECT_FALSE(Histogram::DeserializeHistogramInfo(bytes)) << c.name;
  }
  EXPECT_EQ(CountsOf(*histogram)[4], 1);

  // Any single corrupted byte is refused or merges (a changed sum or flag is still well formed)
  // into buckets of the same layout.
  for (size_t at = 0; at < info.size(); ++at) {
    // The masks flip the lowest bit, the highest bit and all bits of the byte. The result of the
    // call is not checked, since it depends on which byte was hit; what must hold afterwards is
    // the layout of the buckets.
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string corrupted = info;
      corrupted[at] = static_cast<char>(corrupted[at] ^ flip);
      Histogram::DeserializeHistogramInfo(corrupted);
    }
  }
  EXPECT_EQ(histogram->bucket_count(), 11u);
  EXPECT_TRUE(histogram->HasValidRangeChecksum());
}

}  // namespace
}  // namespace cr_base
