// Counting of message pump failures.
#include "base/message_loop/message_loop_problem.h"

#include "base/metrics/linear_histogram.h"

namespace cr_base {

void ReportMessageLoopProblem(MessageLoopProblem problem) {
  // Made on the first failure and kept.
  static Histogram* const histogram =
      LinearHistogram::FactoryGet("Base.MessageLoopProblem", 1, SET_TIMER_ERROR + 1,
                                  SET_TIMER_ERROR + 2, Histogram::kUmaTargetedHistogramFlag);
  histogram->Add(problem);
}

}  // namespace cr_base
