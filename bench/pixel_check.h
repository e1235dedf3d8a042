// Whether two builds of the renderer make the same pixels of every bench document.
#pragma once

#include <string>
#include <vector>

#include "bench/bench_document.h"

namespace bench {

// Renders each document with `renderer` and with `other` (the skin in `skin_folder`), decodes
// both PNGs and prints whether their pixels are the same; false when one differs or fails.
bool SamePixels(const std::vector<BenchDocument>& documents, const std::string& skin_folder,
                const std::string& renderer, const std::string& other);

}  // namespace bench
