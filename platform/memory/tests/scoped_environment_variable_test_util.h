// ScopedEnvironmentVariable: one environment variable set (or removed) for a test's length.
#pragma once

#include <optional>
#include <string>

// Puts the variable back as it was (or removes it) when the object goes, also when a test fails
// at an assertion, so that shuffled tests find the environment they started with.
class ScopedEnvironmentVariable {
 public:
  // Sets `name` to `value`; nullopt removes it.
  ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};
