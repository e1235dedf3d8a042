// Tests of ProcessMetrics over this process and a child: memory, committed and free address
// space, processor use, I/O counts; and what Linux cannot tell.
#include "base/process_metrics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/process_util.h"

namespace cr_base {
namespace {

// Gives a new object on each call. The processor test relies on that, since its first reading must
// have no earlier one to compare with.
std::unique_ptr<ProcessMetrics> MetricsOfThisProcess() {
  return std::unique_ptr<ProcessMetrics>(ProcessMetrics::CreateProcessMetrics(GetCurrentProcess()));
}

TEST(ProcessMetricsTest, MemoryFiguresOfThisProcessAndAChild) {
  auto metrics = MetricsOfThisProcess();
  std::vector<char> touched(32 << 20, 1);  // 32 MiB in the working set.
  // The figures are checked as lower bounds, because the process holds other memory besides the
  // buffer.
  EXPECT_GE(metrics->GetWorkingSetSize(), touched.size());
  EXPECT_GE(metrics->GetPeakWorkingSetSize(), metrics->GetWorkingSetSize());
  EXPECT_GE(metrics->GetPagefileUsage(), touched.size());
  EXPECT_GE(metrics->GetPeakPagefileUsage(), metrics->GetPagefileUsage());
  size_t private_bytes = 0;
  // Null skips the shared figure. Asking for it makes the call fail here, as
  // WorkingSetPagesAreNotListedHere shows.
  EXPECT_TRUE(metrics->GetMemoryBytes(&private_bytes, nullptr));
  EXPECT_GE(private_bytes, touched.size());

  ProcessHandle child = nullptr;
  ASSERT_TRUE(LaunchProcess(L"sleep 30", LaunchOptions(), &child));
  std::unique_ptr<ProcessMetrics> child_metrics(ProcessMetrics::CreateProcessMetrics(child));
  EXPECT_GT(child_metrics->GetWorkingSetSize(), 0u);
  // The sleeping child has no 32 MiB buffer, so a figure as large as this process's would suggest
  // that the handle was ignored.
  EXPECT_LT(child_metrics->GetWorkingSetSize(), metrics->GetWorkingSetSize());
  KillProcess(child, 1, true);
  CloseProcessHandle(child);
}

TEST(ProcessMetricsTest, CommittedMemoryByKind) {
  auto metrics = MetricsOfThisProcess();
  std::vector<char> touched(16 << 20, 1);
  CommittedKBytes usage;
  metrics->GetCommittedKBytes(&usage);
  // The usage is in kilobytes: 16 MiB are 16777216 bytes, and divided by 1024 that makes 16384.
  EXPECT_GE(usage.priv, touched.size() / 1024);
  EXPECT_GT(usage.image, 0u);  // The executable and the C runtime.
}

TEST(ProcessMetricsTest, FreeMemoryBelowTheOldTopAddress) {
  FreeMBytes free;
  ASSERT_TRUE(MetricsOfThisProcess()->CalculateFreeMemory(&free));
  EXPECT_GT(free.total, 0u);
  EXPECT_LE(free.largest, free.total);
  // The address is only compared as a number; nothing is read through it.
  EXPECT_LT(reinterpret_cast<uintptr_t>(free.largest_ptr), 0x7F000000u);
}

TEST(ProcessMetricsTest, CpuUsageIsZeroFirstAndThenCountsWork) {
  auto metrics = MetricsOfThisProcess();
  // The first call has no earlier reading to measure from and gives 0. It sets the start for the
  // second call.
  EXPECT_EQ(0.0, metrics->GetCPUUsage());
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  // Being volatile keeps the compiler from dropping the additions that keep the processor busy for
  // 300 ms.
  volatile uint64_t spin = 0;
  while (std::chrono::steady_clock::now() < end) spin = spin + 1;
  const double usage = metrics->GetCPUUsage();
  EXPECT_GT(usage, 0.0);
  EXPECT_LE(usage, 100.0);
}

TEST(ProcessMetricsTest, IoCountersGrowWithWrites) {
  auto metrics = MetricsOfThisProcess();
  // The counters run for the whole life of the process, so only the difference between two
  // readings says something about this write.
  IoCounters before = {};
  IoCounters after = {};
  ASSERT_TRUE(metrics->GetIOCounters(&before));
  FILE* sink = std::fopen("/dev/null", "wb");
  std::vector<char> block(50000, 'x');
  std::fwrite(block.data(), 1, block.size(), sink);
  // Closing flushes what stdio still buffers, so it must come before the second reading. With a
  // buffer of 4096 bytes, for example, 12 full blocks take 49152 bytes and the last 848 could
  // still be waiting.
  std::fclose(sink);
  ASSERT_TRUE(metrics->GetIOCounters(&after));
  EXPECT_GE(after.WriteTransferCount - before.WriteTransferCount, block.size());
  EXPECT_GT(after.WriteOperationCount, before.WriteOperationCount);
}

TEST(ProcessMetricsTest, WorkingSetPagesAreNotListedHere) {
  auto metrics = MetricsOfThisProcess();
  WorkingSetKBytes ws_usage;
  EXPECT_FALSE(metrics->GetWorkingSetKBytes(&ws_usage));
  size_t shared_bytes = 1;
  EXPECT_FALSE(metrics->GetMemoryBytes(nullptr, &shared_bytes));
}

// The amount depends on the machine and the moment, so only a nonzero result can be expected.
TEST(ProcessMetricsTest, SystemCommitCharge) { EXPECT_GT(GetSystemCommitCharge(), 0u); }

}  // namespace
}  // namespace cr_base
