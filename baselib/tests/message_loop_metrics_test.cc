// The counters the message loop, the pumps and the worker pool keep in histograms.
#include <gtest/gtest.h>

#include <string>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_loop_problem.h"
#include "base/metrics/histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/thread.h"
#include "platform/memory/tests/fresh_process_test_util.h"

namespace cr_base {
namespace {

// The sample count of the registered histogram of that name; -1 when none is registered.
int64_t SamplesOf(const std::string& name, size_t bucket = static_cast<size_t>(-1)) {
  Histogram* histogram = nullptr;
  if (!StatisticsRecorder::FindHistogram(name, &histogram)) return -1;
  Histogram::SampleSet snapshot;
  histogram->SnapshotSample(&snapshot);
  return bucket == static_cast<size_t>(-1) ? snapshot.TotalCount() : snapshot.counts(bucket);
}

void RunTasksOn(const std::string& thread_name, int tasks) {
  Thread thread(thread_name);
  ASSERT_TRUE(thread.Start());
  for (int i = 0; i < tasks; ++i) thread.message_loop()->PostTask(FROM_HERE, LambdaClosure([] {}));
  thread.Stop();
}

TEST(MessageLoopMetricsTest, LoopsCountTaskRunsOnlyWhenEnabled) {
  StatisticsRecorder recorder;
  RunTasksOn("quiet", 2);
  EXPECT_EQ(SamplesOf("MsgLoop:quiet"), -1);

  MessageLoop::EnableHistogrammer(true);
  RunTasksOn("counted", 3);
  MessageLoop::EnableHistogrammer(false);
  // Three posted tasks and the one that stops the thread, all task-run events.
  EXPECT_GE(SamplesOf("MsgLoop:counted", 1), 3);
  EXPECT_EQ(SamplesOf("MsgLoop:counted"), SamplesOf("MsgLoop:counted", 1));
  Histogram* histogram = nullptr;
  ASSERT_TRUE(StatisticsRecorder::FindHistogram("MsgLoop:counted", &histogram));
  EXPECT_EQ(histogram->bucket_count(), 1100u);
  EXPECT_EQ(histogram->flags(), Histogram::kHexRangePrintingFlag);
  std::string text;
  histogram->WriteAscii(false, "\n", &text);
  EXPECT_NE(text.find("\nkTaskRunEvent "), std::string::npos);
  EXPECT_EQ(text.find("kTimerEvent"), std::string::npos);  // described and empty: not printed
}

TEST(MessageLoopMetricsTest, NoRecorderNoLoopHistogram) {
  MessageLoop::EnableHistogrammer(true);
  RunTasksOn("unrecorded", 1);
  MessageLoop::EnableHistogrammer(false);
  StatisticsRecorder recorder;
  EXPECT_EQ(SamplesOf("MsgLoop:unrecorded"), -1);
}

// The pump and pool histograms are made at their first use and kept for the process, registered
// with the recorder of that moment, so only a process's first recorder sees them: they are
// counted in a fresh process.
TEST(MessageLoopMetricsTest, PumpProblemsAreCountedByKind) {
  ExpectInAFreshProcess(
      [] {
        StatisticsRecorder recorder;
        ReportMessageLoopProblem(SET_TIMER_ERROR);
        ReportMessageLoopProblem(MESSAGE_POST_ERROR);
        ReportMessageLoopProblem(SET_TIMER_ERROR);
        return "post errors " + std::to_string(SamplesOf("Base.MessageLoopProblem", 0)) +
               ", timer errors " + std::to_string(SamplesOf("Base.MessageLoopProblem", 2));
      },
      "post errors 1, timer errors 2");
}

TEST(MessageLoopMetricsTest, WorkerPoolCountsTasksAndShutdownWaits) {
  ExpectInAFreshProcess(
      [] {
        StatisticsRecorder recorder;
        scoped_refptr<SequencedWorkerPool> pool(new SequencedWorkerPool(2, "MetricsTest."));
        WaitableEvent started(true, false);
        for (int i = 0; i < 4; ++i) pool->PostTask(FROM_HERE, LambdaClosure([] {}));
        pool->FlushForTesting();
        pool->PostTask(FROM_HERE, LambdaClosure([&started] {
                         started.Signal();
                         PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
                       }));
        started.Wait();
        pool->Shutdown();
        // Every look for work is counted, found or not.
        const int64_t looks = SamplesOf("SequencedWorkerPool.TaskCount");
        const int64_t unrunnable = SamplesOf("SequencedWorkerPool.UnrunnableTaskCount");
        return "looks for work " + std::to_string(looks) + (looks >= 5 ? " (5 or more)" : "") +
               ", unrunnable " + std::to_string(unrunnable) +
               (unrunnable == looks ? " (as many)" : "") + ", shutdown waits " +
               std::to_string(SamplesOf("SequencedWorkerPool.ShutdownDelayTime"));
      },
      R"(looks for work [0-9]+ \(5 or more\), unrunnable [0-9]+ \(as many\), shutdown waits 1)");
}

}  // namespace
}  // namespace cr_base
