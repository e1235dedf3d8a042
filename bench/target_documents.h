// The documents whose whole-process time is held against the reference encoder.
#pragma once

#include "bench/bench_document.h"

namespace bench {

// A coloured layout with one label, a settings page of about 65 controls, and 2000 labels in a
// full-screen grid.
std::vector<BenchDocument> TargetDocuments(const std::string& skin_folder);

}  // namespace bench
