// The median of a set of measurements.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The middle value (the upper one of the two middle values of an even count); 0 when empty.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

}  // namespace bench
