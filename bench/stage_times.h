// The CPU time of each step of one rendering, taken in a process of its own so that every step
// runs cold, as it does in a whole run of the renderer.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct StageTimes {
  double build = 0;   // reading the input, parsing it and building the tree
  double layout = 0;  // placing the root
  double paint = 0;   // painting the tree into the bitmap
  double encode = 0;  // the PNG and its base64 text
};

// The child's side: renders standard input step by step (the process set up as the renderer's)
// and prints the four times in milliseconds. The result is the exit code.
int PrintStageTimesOfStandardInput();

// Runs `command` (the program's child side) `runs` times on `input_file`; false when a run
// fails. *medians receives the median of each step.
bool MeasureStageTimes(const std::vector<std::string>& command, const std::string& input_file,
                       int runs, StageTimes* medians);

// The markup with every text attribute emptied: what the texts of a document cost is the
// difference of its steps with and without them.
std::string WithoutTexts(const std::string& markup);

}  // namespace bench
