// A failed mapping counts its error code in "MemoryMappedFile.MapViewOfFile".
#include <fcntl.h>
#include <gtest/gtest.h>

#include "base/files/memory_mapped_file.h"
#include "base/metrics/histogram.h"
#include "base/metrics/statistics_recorder.h"

namespace cr_base {
namespace {

TEST(MemoryMappedFileHistogramTest, FailedMappingCountsItsErrorCode) {
  StatisticsRecorder recorder;
  // A directory has a size but cannot be mapped.
  const int directory = open(".", O_RDONLY);
  ASSERT_GE(directory, 0);
  MemoryMappedFile file;
  EXPECT_FALSE(file.Initialize(directory));
  Histogram* histogram = nullptr;
  ASSERT_TRUE(StatisticsRecorder::FindHistogram("MemoryMappedFile.MapViewOfFile", &histogram));
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  EXPECT_EQ(snapshot.TotalCount(), 1);
  EXPECT_EQ(snapshot.sum(), ENODEV);
}

}  // namespace
}  // namespace cr_base
