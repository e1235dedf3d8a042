// A failed mapping counts its error code in "MemoryMappedFile.MapViewOfFile".
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "base/files/memory_mapped_file.h"
#include "base/metrics/histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "platform/memory/tests/fresh_process_test_util.h"

namespace cr_base {
namespace {

// The histogram is made at the first failure and kept for the process, registered with the
// recorder of that moment; so the failure is counted in a fresh process.
TEST(MemoryMappedFileHistogramTest, FailedMappingCountsItsErrorCode) {
  ExpectInAFreshProcess(
      [] {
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
        return std::string(mapped ? "not refused" : "refused") + ", " +
               std::to_string(snapshot.TotalCount()) + " counted, sum " +
               std::to_string(snapshot.sum());
      },
      "refused, 1 counted, sum " + std::to_string(ENODEV));
}

}  // namespace
}  // namespace cr_base
