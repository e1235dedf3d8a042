// ExpectInAFreshProcess: what a process does once (a first use, or a change that never goes back)
// observed where no other test came first.
#pragma once

#include <functional>
#include <string>

// Runs `observe` in a fresh process of the test program that runs the calling test alone, and
// expects the line it returns to contain a match of `expected` followed by the line's end.
void ExpectInAFreshProcess(const std::function<std::string()>& observe,
                           const std::string& expected);
