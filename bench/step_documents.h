// Documents timed step by step: a small dialog, 300 controls, and a skin of images, gradients,
// shadows and blur.
#pragma once

#include "bench/bench_document.h"

namespace bench {

// Writes the skin's images into `skin_folder`.
std::vector<BenchDocument> StepDocuments(const std::string& skin_folder);

}  // namespace bench
