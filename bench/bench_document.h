// A document the benchmark renders, with the targets it is held to.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct BenchDocument {
  std::string name;
  std::string markup;
  // The size of the picture the markup makes; the reference encoder runs at the same size.
  int width = 0;
  int height = 0;
  // The whole run at most this many times the reference encoder at the same size; 0 for none.
  double max_reference_ratio = 0;
};

// The documents of a set, which may write the files they use (images) into `skin_folder`.
using DocumentSet = std::vector<BenchDocument> (*)(const std::string& skin_folder);

}  // namespace bench
