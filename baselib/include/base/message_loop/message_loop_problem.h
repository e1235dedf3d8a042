// The rare failures of the message pumps, counted in the histogram "Base.MessageLoopProblem".
#pragma once

namespace cr_base {

enum MessageLoopProblem {
  MESSAGE_POST_ERROR = 0,
  COMPLETION_POST_ERROR = 1,
  SET_TIMER_ERROR = 2,
};

void ReportMessageLoopProblem(MessageLoopProblem problem);

}  // namespace cr_base
