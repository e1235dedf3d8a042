// Integer arithmetic helpers of the Windows API.
#include "win/math.h"

#include <cstdint>
#include <limits>

// Multiplies in 64 bits and divides magnitudes, rounding halves away from zero: 7 * 3 / 2 becomes
// (21 + 1) / 2 = 11, and -7 gives -11. A zero denominator or an oversized result returns -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  uint64_t abs_product = product < 0 ? 0 - static_cast<uint64_t>(product) : product;
  uint64_t abs_denominator =
      denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator)) : denominator;
  uint64_t quotient = (abs_product + abs_denominator / 2) / abs_denominator;
  if (quotient > static_cast<uint64_t>(std::numeric_limits<int>::max())) return -1;
  int result = static_cast<int>(quotient);
  return negative ? -result : result;
}
