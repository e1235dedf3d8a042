// Random numbers drawn with getrandom(2).
#include "base/rand_util.h"

#include <errno.h>
#include <sys/random.h>

#include <limits>

#include "base/logging.h"

namespace cr_base {

namespace {

// Fills the buffer from the kernel; a short read or an interruption is continued, never used.
void FillFromKernel(void* buffer, size_t length) {
  char* out = static_cast<char*>(buffer);
  while (length > 0) {
    const ssize_t got = getrandom(out, length, 0);
    if (got < 0 && errno == EINTR) continue;
    CHECK(got > 0) << "getrandom failed";
    out += got;
    length -= static_cast<size_t>(got);
  }
}

}  // namespace

uint32_t RandUint32() {
  uint32_t number = 0;
  FillFromKernel(&number, sizeof(number));
  return number;
}

uint64_t RandUint64() {
  const uint64_t high = RandUint32();
  const uint64_t low = RandUint32();
  return (high << 32) | low;
}

uint64_t RandGenerator(uint64_t range) {
  DCHECK(range > 0u);
  if (range == 0) return 0;
  // The largest multiple of the range: values at or above it would favour small results.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() / range * range;
  uint64_t value;
  do {
    value = RandUint64();
  } while (value >= limit);
  return value % range;
}

int RandInt(int min, int max) {
  DCHECK(min <= max);
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
  // Unsigned arithmetic: the sum wraps instead of overflowing when min > max was passed.
  const int result = static_cast<int>(static_cast<uint64_t>(min) + RandGenerator(range));
  DCHECK(result >= min);
  DCHECK(result <= max);
  return result;
}

double RandDouble() { return BitsToUnitInterval(RandUint64()); }

double BitsToUnitInterval(uint64_t bits) {
  constexpr int kBits = std::numeric_limits<double>::digits;  // 53
  const uint64_t random_bits = bits & ((UINT64_C(1) << kBits) - 1);
  const double result =
      static_cast<double>(random_bits) / static_cast<double>(UINT64_C(1) << kBits);
  DCHECK(result >= 0.0);
  DCHECK(result < 1.0);
  return result;
}

void RandBytes(void* output, size_t output_length) {
  // Straight from the kernel: one call for the whole buffer, not two per eight bytes.
  FillFromKernel(output, output_length);
}

std::string RandBytesAsString(size_t length) {
  DCHECK(length > 0u);
  std::string result(length, '\0');
  RandBytes(result.data(), length);
  return result;
}

}  // namespace cr_base
