// LogCapture: takes the log messages of its life instead of the log file beside the test
// program, keeping their texts for the test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/logging.h"

namespace uifw {

class LogCapture {
 public:
  LogCapture() : previous_(cr_base::GetLogMessageHandler()) {
    current_ = this;
    cr_base::SetLogMessageHandler(&Take);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() {
    cr_base::SetLogMessageHandler(previous_);
    current_ = nullptr;
  }

  // The messages without their prefix (time stamp, severity, place), line ends kept.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  static bool Take(int /*severity*/, const char* /*file*/, int /*line*/, size_t message_start,
                   const std::string& str) {
    if (current_ != nullptr) current_->messages_.push_back(str.substr(message_start));
    return true;
  }

  static inline LogCapture* current_ = nullptr;
  cr_base::LogMessageHandlerFunction previous_;
  std::vector<std::string> messages_;
};

}  // namespace uifw
