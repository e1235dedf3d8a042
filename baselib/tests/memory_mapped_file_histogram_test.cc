// A failed mapping counts its error code in "MemoryMappedFile.MapViewOfFile".
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/files/memory_mapped_file.h"
#include "base/metrics/histogram.h"
#include "base/metrics/statistics_recorder.h"

namespace cr_base {
namespace {

// The histogram is made at the first failure and kept for the process, registered with the
// recorder of that moment; so the failure is counted in a fresh process that runs this test alone.
TEST(MemoryMappedFileHistogramTest, FailedMappingCountsItsErrorCode) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StatisticsRecorder recorder;
        // A directory has a size but cannot be mapped.
        const int directory = open(".", O_RDONLY);
        MemoryMappedFile file;
        const bool mapped = directory < 0 || file.Initialize(directory);
        Histogram* histogram = nullptr;
        Histogram::SampleSet snapshot;
        if (StatisticsRecorder::FindHistogram("MemoryMappedFile.MapViewOfFile", &histogram)) {
          histogram->SnapshotSample(&snapshot);
        }
        fprintf(stderr, "%s, %lld counted, sum %lld\n", mapped ? "not refused" : "refused",
                static_cast<long long>(snapshot.TotalCount()),
                static_cast<long long>(snapshot.sum()));
        exit(0);
      },
      testing::ExitedWithCode(0), "refused, 1 counted, sum " + std::to_string(ENODEV) + "\n");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace cr_base
