// A document the benchmark renders, with the targets it is held to.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct BenchDocument {
  std::string name;
  // A short name for the document's file.
  std::string id;
  std::string markup;
  // The size of the picture the markup makes; the reference encoder runs at the same size.
  int width = 0;
  int height = 0;
  // The CPU time of a whole run at most this many times the reference's at the same size; 0 for
  // none.
  double max_cpu_ratio = 0;
};

// The documents of a set, which may write the files they use (images) into `skin_folder`.
using DocumentSet = std::vector<BenchDocument> (*)(const std::string& skin_folder);

}  // namespace bench
