// A test's environment variable, put back when it ends.
#include "platform/memory/tests/scoped_environment_variable_test_util.h"

#include <stdlib.h>

#include <utility>

namespace {

// An empty string still sets the variable; only nullopt removes it.
void SetOrRemove(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name,
                                                     const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied before the change, since setenv may invalidate what getenv returned. An unset variable
  // leaves `previous_` without a value, which makes the destructor remove it.
  if (const char* previous = getenv(name_.c_str())) previous_ = previous;
  SetOrRemove(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { SetOrRemove(name_, previous_); }
