// Conversions between numbers and decimal or hexadecimal text.
#include "base/strings/string_number_conversions.h"

#include <ctype.h>
#include <errno.h>
#include <locale.h>
#include <stdlib.h>
#include <wctype.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace cr_base {

namespace {

template <typename STR, typename INT>
STR IntToStringT(INT value) {
  typedef typename std::make_unsigned<INT>::type UINT;
  // Three characters per byte cover every decimal digit and the sign.
  constexpr size_t kOutputBufSize = 3 * sizeof(INT) + 1;
  typename STR::value_type outbuf[kOutputBufSize];
  typename STR::value_type* end = outbuf + kOutputBufSize;
  typename STR::value_type* i = end;
  const bool is_negative = value < 0;
  // Negating in the unsigned type gives the exact magnitude of the most negative value.
  UINT res = is_negative ? static_cast<UINT>(0) - static_cast<UINT>(value) : value;
  do {
    *--i = static_cast<typename STR::value_type>('0' + res % 10);
    res /= 10;
  } while (res != 0);
  if (is_negative) *--i = '-';
  return STR(i, end);
}

bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char16 c) { return iswspace(c) != 0; }

// The value of `c` as a digit of `base`, or -1.
template <int BASE, typename CHAR>
int DigitValue(CHAR c) {
  if (c >= '0' && c <= '9' && c - '0' < BASE) return c - '0';
  if (BASE == 16) {
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  }
  return -1;
}

// Accumulates the digits of BASE in [begin, end), after an optional "0x" in base 16: upwards
// to the largest VALUE or, when NEGATIVE, downwards to the smallest. Past that bound `output` is
// the bound and the result false.
template <bool NEGATIVE, typename VALUE, int BASE, typename CHAR>
bool ParseDigits(const CHAR* begin, const CHAR* end, VALUE* output) {
  const VALUE bound =
      NEGATIVE ? std::numeric_limits<VALUE>::min() : std::numeric_limits<VALUE>::max();
  *output = 0;
  if (begin == end) return false;
  if (BASE == 16 && end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    begin += 2;
  }
  for (const CHAR* current = begin; current != end; ++current) {
    const int digit = DigitValue<BASE>(*current);
    if (digit < 0) return false;
    if constexpr (NEGATIVE && std::is_unsigned<VALUE>::value) {
      // A negative unsigned value is out of range unless every digit is zero.
      if (digit != 0) {
        *output = 0;
        return false;
      }
      continue;
    }
    if (current != begin) {
      bool past;
      if constexpr (NEGATIVE) {
        past = *output < bound / BASE ||
               (*output == bound / BASE && digit > -static_cast<int>(bound % BASE));
      } else {
        past = *output > bound / BASE ||
               (*output == bound / BASE && static_cast<VALUE>(digit) > bound % BASE);
      }
      if (past) {
        *output = bound;
        return false;
      }
      *output *= BASE;
    }
    if constexpr (NEGATIVE) {
      *output -= digit;
    } else {
      *output += digit;
    }
  }
  return true;
}

// Positive values accumulate in POSITIVE and negative ones in NEGATIVE, each bounded by its
// type; hexadecimal text to int reads positive values as 32 unsigned bits.
template <typename POSITIVE, typename NEGATIVE, int BASE, typename CHAR, typename OUT>
bool ParseNumber(const CHAR* begin, const CHAR* end, OUT* output) {
  bool valid = true;
  while (begin != end && IsSpace(*begin)) {
    valid = false;
    ++begin;
  }
  if (begin != end && *begin == '-') {
    NEGATIVE value;
    if (!ParseDigits<true, NEGATIVE, BASE>(begin + 1, end, &value)) {
      valid = false;
    }
    *output = static_cast<OUT>(value);
  } else {
    if (begin != end && *begin == '+') ++begin;
    POSITIVE value;
    if (!ParseDigits<false, POSITIVE, BASE>(begin, end, &value)) {
      valid = false;
    }
    *output = static_cast<OUT>(value);
  }
  return valid;
}

template <typename VALUE, typename PIECE>
bool StringToNumber(const PIECE& input, VALUE* output) {
  return ParseNumber<VALUE, VALUE, 10>(input.begin(), input.end(), output);
}

locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return c_locale;
}

}  // namespace

std::string IntToString(int value) { return IntToStringT<std::string>(value); }
string16 IntToString16(int value) { return IntToStringT<string16>(value); }
std::string UintToString(unsigned value) { return IntToStringT<std::string>(value); }
string16 UintToString16(unsigned value) { return IntToStringT<string16>(value); }
std::string Int64ToString(int64_t value) { return IntToStringT<std::string>(value); }
string16 Int64ToString16(int64_t value) { return IntToStringT<string16>(value); }
std::string Uint64ToString(uint64_t value) { return IntToStringT<std::string>(value); }
string16 Uint64ToString16(uint64_t value) { return IntToStringT<string16>(value); }

std::string DoubleToString(double value) {
  std::string result;
  if (std::signbit(value)) result.push_back('-');
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return result + "Infinity";
  if (std::isnan(magnitude)) return result + "NaN";
  if (magnitude == 0) return result + "0";

  // The shortest round-trip digits D and the point position P, where the value is 0.D x 10^P.
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific);
  const std::string text(buffer, written.ptr);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1);
  if (e > 2) digits += text.substr(2, e - 2);
  const int point = std::stoi(text.substr(e + 1)) + 1;
  const int digit_count = static_cast<int>(digits.size());

  if (point <= -4 || point > digit_count + 5) {
    result.push_back(digits[0]);
    if (digit_count > 1) {
      result.push_back('.');
      result.append(digits, 1, std::string::npos);
    }
    const int exponent = point - 1;
    result.push_back('e');
    result.push_back(exponent < 0 ? '-' : '+');
    const std::string exponent_digits = IntToString(exponent < 0 ? -exponent : exponent);
    if (exponent_digits.size() < 2) result.push_back('0');
    result.append(exponent_digits);
  } else if (point <= 0) {
    result.push_back('.');
    result.append(-point, '0');
    result.append(digits);
  } else {
    result.append(digits, 0, std::min(point, digit_count));
    if (point < digit_count) {
      result.push_back('.');
      result.append(digits, point, std::string::npos);
    } else {
      result.append(point - digit_count, '0');
    }
  }
  return result;
}

bool StringToInt(const StringPiece& input, int* output) { return StringToNumber(input, output); }
bool StringToInt(const StringPiece16& input, int* output) { return StringToNumber(input, output); }
bool StringToUint(const StringPiece& input, unsigned* output) {
  return StringToNumber(input, output);
}
bool StringToUint(const StringPiece16& input, unsigned* output) {
  return StringToNumber(input, output);
}
bool StringToInt64(const StringPiece& input, int64_t* output) {
  return StringToNumber(input, output);
}
bool StringToInt64(const StringPiece16& input, int64_t* output) {
  return StringToNumber(input, output);
}
bool StringToUint64(const StringPiece& input, uint64_t* output) {
  return StringToNumber(input, output);
}
bool StringToUint64(const StringPiece16& input, uint64_t* output) {
  return StringToNumber(input, output);
}
bool StringToSizeT(const StringPiece& input, size_t* output) {
  return StringToNumber(input, output);
}
bool StringToSizeT(const StringPiece16& input, size_t* output) {
  return StringToNumber(input, output);
}

bool StringToDouble(const std::string& input, double* output) {
  if (input.empty() || IsSpace(input[0])) {
    *output = 0;
    return false;
  }
  const char* begin = input.data();
  const char* end = begin + input.size();
  // The standard parser takes '-' but not '+'.
  const char* number = begin;
  if (*number == '+' && number + 1 != end && number[1] != '-' && number[1] != '+') ++number;
  double value = 0;
  const std::from_chars_result parsed = std::from_chars(number, end, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // The standard parser leaves the value alone; the C parser gives the infinity or zero.
    *output = strtod_l(input.c_str(), nullptr, CLocale());
    return false;
  }
  *output = value;
  if (parsed.ec != std::errc() || parsed.ptr != end) return false;
  // A subnormal result has lost precision: it counts as an underflow.
  return std::fpclassify(value) != FP_SUBNORMAL;
}

std::string HexEncode(const void* bytes, size_t size) {
  static const char kHexChars[] = "0123456789ABCDEF";
  std::string ret(size * 2, '\0');
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = static_cast<const uint8_t*>(bytes)[i];
    ret[i * 2] = kHexChars[(b >> 4) & 0xf];
    ret[i * 2 + 1] = kHexChars[b & 0xf];
  }
  return ret;
}

bool HexStringToInt(const StringPiece& input, int* output) {
  return ParseNumber<uint32_t, int, 16>(input.begin(), input.end(), output);
}

bool HexStringToBytes(const std::string& input, std::vector<uint8_t>* output) {
  const size_t count = input.size();
  if (count == 0 || (count % 2) != 0) return false;
  for (size_t i = 0; i < count / 2; ++i) {
    const int msb = DigitValue<16>(input[i * 2]);
    const int lsb = DigitValue<16>(input[i * 2 + 1]);
    if (msb < 0 || lsb < 0) return false;
    output->push_back(static_cast<uint8_t>((msb << 4) | lsb));
  }
  return true;
}

}  // namespace cr_base
