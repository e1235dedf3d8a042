// Registration, lookup, range sharing, graph output and thread safety of the histogram registry.
#include "base/metrics/statistics_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/metrics/cached_ranges.h"
#include "base/metrics/histogram.h"
#include "base/metrics/linear_histogram.h"

namespace cr_base {
namespace {

std::vector<std::string> Names(const StatisticsRecorder::Histograms& histograms) {
  std::vector<std::string> names;
  for (const Histogram* histogram : histograms) names.push_back(histogram->histogram_name());
  return names;
}

int64_t SumOf(const std::string& name) {
  Histogram* histogram = nullptr;
  if (!StatisticsRecorder::FindHistogram(name, &histogram)) return -1;
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  return snapshot.sum();
}

// The upload rounds belong to the process: each test starts from the first and leaves it so.
class StatisticsRecorderTest : public testing::Test {
 protected:
  StatisticsRecorderTest() { StatisticsRecorder::ResetUploadsForTesting(); }
  ~StatisticsRecorderTest() override { StatisticsRecorder::ResetUploadsForTesting(); }
};

TEST_F(StatisticsRecorderTest, InactiveWithoutARecorder) {
  EXPECT_FALSE(StatisticsRecorder::IsActive());
  Histogram* first = Histogram::FactoryGet("Loose", 1, 100, 10, 0);
  Histogram* second = Histogram::FactoryGet("Loose", 1, 100, 10, 0);
  EXPECT_NE(first, second);
  Histogram* found = nullptr;
  EXPECT_FALSE(StatisticsRecorder::FindHistogram("Loose", &found));
  std::string graph;
  StatisticsRecorder::WriteGraph("", &graph);
  EXPECT_EQ(graph, "");
}

TEST_F(StatisticsRecorderTest, RegistersOncePerNameWhileActive) {
  {
    StatisticsRecorder recorder;
    EXPECT_TRUE(StatisticsRecorder::IsActive());
    Histogram* first = Histogram::FactoryGet("Once", 1, 100, 10, 0);
    // Another kind under the same name still answers the first one.
    EXPECT_EQ(LinearHistogram::FactoryGet("Once", 1, 5, 6, 0), first);
    EXPECT_EQ(Histogram::FactoryGet("Once", 1, 100, 10, 0), first);
    Histogram* found = nullptr;
    ASSERT_TRUE(StatisticsRecorder::FindHistogram("Once", &found));
    EXPECT_EQ(found, first);
    EXPECT_FALSE(StatisticsRecorder::FindHistogram("Onc", &found));
  }
  EXPECT_FALSE(StatisticsRecorder::IsActive());
  Histogram* found = nullptr;
  EXPECT_FALSE(StatisticsRecorder::FindHistogram("Once", &found));
}

TEST_F(StatisticsRecorderTest, SnapshotsMatchSubstringsInNameOrder) {
  StatisticsRecorder recorder;
  Histogram::FactoryGet("MsgLoop:worker", 1, 100, 10, 0);
  Histogram::FactoryGet("Alpha", 1, 100, 10, 0);
  Histogram::FactoryGet("Lopsided", 1, 100, 10, 0);
  StatisticsRecorder::Histograms all;
  StatisticsRecorder::GetHistograms(&all);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Alpha", "Lopsided", "MsgLoop:worker"}));
  StatisticsRecorder::Histograms loops;
  StatisticsRecorder::GetSnapshot("Loop", &loops);
  EXPECT_EQ(Names(loops), (std::vector<std::string>{"MsgLoop:worker"}));
}

TEST_F(StatisticsRecorderTest, GraphsListEveryMatchingHistogram) {
  StatisticsRecorder recorder;
  Histogram::FactoryGet("G1", 1, 100, 10, 0)->Add(4);
  Histogram::FactoryGet("G2", 1, 100, 10, 0);
  std::string all;
  StatisticsRecorder::WriteGraph("", &all);
  EXPECT_EQ(all.rfind("Collections of all histograms\nHistogram: G1 recorded 1 samples", 0), 0u);
  EXPECT_NE(all.find("\n\nHistogram: G2 recorded 0 samples\n"), std::string::npos);
  std::string some;
  StatisticsRecorder::WriteGraph("2", &some);
  EXPECT_EQ(some.rfind("Collections of histograms for 2\nHistogram: G2", 0), 0u);
  std::string html;
  StatisticsRecorder::WriteHTMLGraph("G", &html);
  EXPECT_EQ(html.rfind("<PRE>Histogram: G1", 0), 0u);
  EXPECT_NE(html.find("</PRE><br><hr><br><PRE>Histogram: G2"), std::string::npos);
}

TEST_F(StatisticsRecorderTest, EqualBoundariesShareOneRecord) {
  StatisticsRecorder recorder;
  // The first two rounds report and reset what earlier registrations counted: nothing before
  // the first, then the first round's three histograms, two of which share their 51 boundaries.
  StatisticsRecorder::CollectHistogramStats("W");
  StatisticsRecorder::CollectHistogramStats("W");
  EXPECT_EQ(SumOf("Histogram.SharedRange.Count.FirstUpload.W"), 0);
  EXPECT_EQ(SumOf("Histogram.SharedRange.Count.SecondUpload.W"), 3);
  EXPECT_EQ(SumOf("Histogram.SharedRange.RangesSaved.SecondUpload.W"), 1);
  EXPECT_EQ(SumOf("Histogram.SharedRange.ElementsSaved.SecondUpload.W"), 51);

  Histogram* first = Histogram::FactoryGet("Share1", 1, 1000, 10, 0);
  Histogram* second = Histogram::FactoryGet("Share2", 1, 1000, 10, 0);
  Histogram* other = Histogram::FactoryGet("Share3", 1, 1000, 12, 0);
  EXPECT_EQ(first->cached_ranges(), second->cached_ranges());
  EXPECT_NE(first->cached_ranges(), other->cached_ranges());

  // Since the reset: the three second-round histograms, each sharing the boundaries of its
  // first-round twin (51 entries), and ours, of which one shares 11 entries.
  StatisticsRecorder::CollectHistogramStats("T");
  EXPECT_EQ(SumOf("Histogram.SharedRange.Count.RestOfUploads.T"), 3 + 3);
  EXPECT_EQ(SumOf("Histogram.SharedRange.RangesSaved.RestOfUploads.T"), 3 + 1);
  EXPECT_EQ(SumOf("Histogram.SharedRange.ElementsSaved.RestOfUploads.T"), 3 * 51 + 11);
  // Later rounds keep accumulating: 6, then 6 plus the three rest-of-uploads histograms.
  StatisticsRecorder::CollectHistogramStats("T");
  EXPECT_EQ(SumOf("Histogram.SharedRange.Count.RestOfUploads.T"), 6 + 9);
}

TEST_F(StatisticsRecorderTest, UploadHistogramsAreKeptWithOrWithoutARecorder) {
  // Without a recorder, as the renderer runs: the first two rounds make histograms that stay.
  StatisticsRecorder::CollectHistogramStats("K");
  StatisticsRecorder::CollectHistogramStats("K");
  Histogram* rest = nullptr;
  {
    StatisticsRecorder recorder;
    StatisticsRecorder::CollectHistogramStats("K");
    ASSERT_TRUE(
        StatisticsRecorder::FindHistogram("Histogram.SharedRange.Count.RestOfUploads.K", &rest));
  }
  // Later rounds add to the same histogram, whatever their suffix.
  StatisticsRecorder::CollectHistogramStats("K");
  StatisticsRecorder::CollectHistogramStats("Other");
  Histogram::SampleSet samples;
  rest->SnapshotSample(&samples);
  EXPECT_EQ(samples.TotalCount(), 3);
}

TEST_F(StatisticsRecorderTest, ConcurrentFactoriesAgreeOnOneHistogram) {
  StatisticsRecorder recorder;
  constexpr int kThreads = 4;
  Histogram* seen[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 50; ++i) {
        seen[t] = Histogram::FactoryGet("Shared", 1, 1000, 10, 0);
        Histogram::FactoryGet("Own" + std::to_string(t), 1, 1000, 10, 0);
        StatisticsRecorder::IsActive();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (Histogram* histogram : seen) EXPECT_EQ(histogram, seen[0]);
  StatisticsRecorder::Histograms all;
  StatisticsRecorder::GetHistograms(&all);
  EXPECT_EQ(all.size(), 1u + kThreads);
}

}  // namespace
}  // namespace cr_base
