// Conversions between numbers and decimal or hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace cr_base {

std::string IntToString(int value);
string16 IntToString16(int value);
std::string UintToString(unsigned value);
string16 UintToString16(unsigned value);
std::string Int64ToString(int64_t value);
string16 Int64ToString16(int64_t value);
std::string Uint64ToString(uint64_t value);
string16 Uint64ToString16(uint64_t value);

// The shortest text that reads back to the same double: "1", ".5", "1e+06", "-0", "Infinity".
std::string DoubleToString(double value);

// Each parser returns true only for the whole input as one number without surrounding
// whitespace. On false the output still holds the best effort: the value parsed up to the first
// bad character, or the type's limit on overflow.
bool StringToInt(const StringPiece& input, int* output);
bool StringToInt(const StringPiece16& input, int* output);
bool StringToUint(const StringPiece& input, unsigned* output);
bool StringToUint(const StringPiece16& input, unsigned* output);
bool StringToInt64(const StringPiece& input, int64_t* output);
bool StringToInt64(const StringPiece16& input, int64_t* output);
bool StringToUint64(const StringPiece& input, uint64_t* output);
bool StringToUint64(const StringPiece16& input, uint64_t* output);
bool StringToSizeT(const StringPiece& input, size_t* output);
bool StringToSizeT(const StringPiece16& input, size_t* output);

// Decimal text with an optional exponent, or "inf", "infinity", "nan"; '.' whatever the locale.
// Out-of-range values (overflow, subnormal or zero from non-zero digits) give false.
bool StringToDouble(const std::string& input, double* output);

// 2 x `size` upper-case hexadecimal digits.
std::string HexEncode(const void* bytes, size_t size);

// An optional "0x"; the value is read as 32 unsigned bits, so "ffffffff" gives -1.
bool HexStringToInt(const StringPiece& input, int* output);

// Pairs of hexadecimal digits. Precondition: `output` is empty.
bool HexStringToBytes(const std::string& input, std::vector<uint8_t>* output);

}  // namespace cr_base
