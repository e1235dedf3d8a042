// EasySubmitCallback: told once when a free-form submission was accepted by an upload host.
#pragma once

#include <string>

class EasySubmitCallback {
 public:
  virtual ~EasySubmitCallback() = default;
  // `text` is the answer of the host that accepted the submission.
  virtual void OnSubmitResult(const std::string* text) = 0;
};
