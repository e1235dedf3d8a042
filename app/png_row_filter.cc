// PngRowFilter: straight RGBA conversion and stb's choice of PNG filter, sixteen bytes at a time.
#include "app/png_row_filter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace app {
namespace {

constexpr int kBlock = 16;
constexpr int kFilterCount = 5;
enum Filter { kNone, kSub, kUp, kAverage, kPaeth };

// The bytes at `p`, which need no alignment.
__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The absolute value of each byte read as signed, as an unsigned byte (-128 gives 128).
__m128i AbsSigned(__m128i v) { return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v)); }

__m128i Select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// For the eight bytes of one half, widened: the masks "not a" (a is not the predictor) and "c,
// not b" of the Paeth predictor. With p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c| and
// |p - c| = |(b - c) + (a - c)|; a wins ties, then b.
void PaethMasks(__m128i a, __m128i b, __m128i c, __m128i* not_a, __m128i* c_not_b) {
  const __m128i b_c = _mm_sub_epi16(b, c);
  const __m128i a_c = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(b_c);
  const __m128i pb = Abs16(a_c);
  const __m128i pc = Abs16(_mm_add_epi16(b_c, a_c));
  *not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  *c_not_b = _mm_cmpgt_epi16(pb, pc);
}

__m128i PaethPredictor(__m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i not_a_low, c_not_b_low, not_a_high, c_not_b_high;
  PaethMasks(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero),
             &not_a_low, &c_not_b_low);
  PaethMasks(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero),
             &not_a_high, &c_not_b_high);
  const __m128i not_a = _mm_packs_epi16(not_a_low, not_a_high);
  const __m128i c_not_b = _mm_packs_epi16(c_not_b_low, c_not_b_high);
  return Select(not_a, Select(c_not_b, c, b), a);
}

// One block of a row filtered: x the bytes, a those a pixel to the left, b those above, c those
// above and to the left.
template <int kFilter>
__m128i Filtered(__m128i x, __m128i a, __m128i b, __m128i c) {
  if constexpr (kFilter == kNone) return x;
  if constexpr (kFilter == kSub) return _mm_sub_epi8(x, a);
  if constexpr (kFilter == kUp) return _mm_sub_epi8(x, b);
  if constexpr (kFilter == kAverage) {
    // The rounded-up average less the bit it rounded up.
    const __m128i floor =
        _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    return _mm_sub_epi8(x, floor);
  }
  if constexpr (kFilter == kPaeth) return _mm_sub_epi8(x, PaethPredictor(a, b, c));
}

// Sixteen bytes of which the first `count` are 0xFF and the rest 0.
__m128i LeadingMask(int count) {
  static constexpr uint8_t kOnesThenZeros[2 * kBlock] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0xFF, 0xFF, 0xFF};
  return Load(kOnesThenZeros + kBlock - count);
}

template <int kFilter>
void WriteRow(const uint8_t* row, const uint8_t* prev, int row_bytes, uint8_t* out) {
  for (int i = 0; i < row_bytes; i += kBlock) {
    const __m128i filtered =
        Filtered<kFilter>(Load(row + i), Load(row + i - 4), Load(prev + i), Load(prev + i - 4));
    if (i + kBlock <= row_bytes) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), filtered);
    } else {
      alignas(kBlock) uint8_t last[kBlock];
      _mm_store_si128(reinterpret_cast<__m128i*>(last), filtered);
      std::memcpy(out + i, last, static_cast<size_t>(row_bytes - i));
    }
  }
}

uint8_t Unpremultiply(uint8_t colour, uint8_t alpha) {
  const unsigned straight = (colour * 255u + alpha / 2u) / alpha;
  return static_cast<uint8_t>(std::min(255u, straight));
}

void ConvertPixel(const uint8_t* bgra, uint8_t* rgba) {
  const uint8_t blue = bgra[0];
  const uint8_t green = bgra[1];
  const uint8_t red = bgra[2];
  const uint8_t alpha = bgra[3];
  const bool partial = alpha != 0 && alpha != 255;
  rgba[0] = partial ? Unpremultiply(red, alpha) : red;
  rgba[1] = partial ? Unpremultiply(green, alpha) : green;
  rgba[2] = partial ? Unpremultiply(blue, alpha) : blue;
  rgba[3] = alpha;
}

// The zeros before each converted row (the pixel left of the first one) and after it (a block
// read from its last bytes).
constexpr int kRowPadding = kBlock;

}  // namespace

void ConvertToStraightRgba(const uint8_t* bgra, int width, uint8_t* rgba) {
  const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i green_alpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = Load(bgra + x * 4);
    const __m128i alpha = _mm_and_si128(pixels, alpha_mask);
    const __m128i whole = _mm_or_si128(_mm_cmpeq_epi32(alpha, alpha_mask),
                                       _mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
    if (_mm_movemask_epi8(whole) != 0xFFFF) {
      for (int i = 0; i < 4; ++i) ConvertPixel(bgra + (x + i) * 4, rgba + (x + i) * 4);
      continue;
    }
    // Opaque and transparent pixels only swap red and blue.
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), low_byte);
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(pixels, low_byte), 16);
    const __m128i swapped =
        _mm_or_si128(_mm_and_si128(pixels, green_alpha), _mm_or_si128(red, blue));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + x * 4), swapped);
  }
  for (; x < width; ++x) ConvertPixel(bgra + x * 4, rgba + x * 4);
}

PngRowFilter::PngRowFilter(int width) : row_bytes_(width * 4) {
  const size_t stride = static_cast<size_t>(row_bytes_) + kRowPadding;
  buffer_.assign(kRowPadding + 3 * stride, 0);
  prev_ = buffer_.data() + kRowPadding;
  row_ = prev_ + stride;
  paeth_ = row_ + stride;
}

PngRowFilter::~PngRowFilter() = default;

void PngRowFilter::FilterRow(const uint8_t* bgra, uint8_t* scanline) {
  const bool same =
      last_bgra_ != nullptr && std::memcmp(bgra, last_bgra_, static_cast<size_t>(row_bytes_)) == 0;
  last_bgra_ = bgra;
  if (same) {
    // Equal to the row above, the row filters to zeros through "up", and through "none" first
    // when it is zeros itself; the other filters give no less.
    scanline[0] = prev_is_zero_ ? kNone : kUp;
    return;
  }
  ConvertToStraightRgba(bgra, row_bytes_ / 4, row_);
  bool zero = false;
  const int filter = ChooseFilter(&zero);
  scanline[0] = static_cast<uint8_t>(filter);
  WriteFiltered(filter, scanline + 1);
  std::swap(row_, prev_);
  prev_is_zero_ = zero;
}

int PngRowFilter::ChooseFilter(bool* zero) {
  const __m128i none = _mm_setzero_si128();
  __m128i sums[kFilterCount] = {none, none, none, none, none};
  for (int i = 0; i < row_bytes_; i += kBlock) {
    const __m128i x = Load(row_ + i);
    const __m128i a = Load(row_ + i - 4);
    const __m128i b = Load(prev_ + i);
    const __m128i c = Load(prev_ + i - 4);
    const __m128i valid = LeadingMask(std::min(kBlock, row_bytes_ - i));
    const auto add = [&](int filter, __m128i filtered) {
      const __m128i magnitudes = _mm_and_si128(AbsSigned(filtered), valid);
      sums[filter] = _mm_add_epi64(sums[filter], _mm_sad_epu8(magnitudes, none));
    };
    add(kNone, Filtered<kNone>(x, a, b, c));
    add(kSub, Filtered<kSub>(x, a, b, c));
    add(kAverage, Filtered<kAverage>(x, a, b, c));
    // Where the block and the pixel left of it are as in the row above (most of a row of text
    // is), "up" and Paeth, which then predicts from above, give zeros.
    const __m128i as_above = _mm_and_si128(_mm_cmpeq_epi8(x, b), _mm_cmpeq_epi8(a, c));
    __m128i paeth = none;
    if (_mm_movemask_epi8(as_above) != 0xFFFF) {
      add(kUp, Filtered<kUp>(x, a, b, c));
      paeth = Filtered<kPaeth>(x, a, b, c);
      add(kPaeth, paeth);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(paeth_ + i), paeth);
  }
  // The first filter of the smallest sum, as stb keeps it.
  int best = 0;
  int64_t best_sum = INT64_MAX;
  for (int f = 0; f < kFilterCount; ++f) {
    const int64_t sum =
        _mm_cvtsi128_si64(sums[f]) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums[f], sums[f]));
    if (f == kNone) *zero = sum == 0;
    if (sum < best_sum) {
      best_sum = sum;
      best = f;
    }
  }
  return best;
}

void PngRowFilter::WriteFiltered(int filter, uint8_t* out) const {
  if (filter == kPaeth) {
    std::memcpy(out, paeth_, static_cast<size_t>(row_bytes_));
    return;
  }
  static constexpr void (*kWriters[kPaeth])(const uint8_t*, const uint8_t*, int, uint8_t*) = {
      &WriteRow<kNone>, &WriteRow<kSub>, &WriteRow<kUp>, &WriteRow<kAverage>};
  kWriters[filter](row_, prev_, row_bytes_, out);
}

}  // namespace app
