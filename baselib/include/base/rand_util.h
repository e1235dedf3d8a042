// Random numbers from the kernel's cryptographically secure generator.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace cr_base {

uint32_t RandUint32();
// The first 32 bits drawn are the high half.
uint64_t RandUint64();
// Uniform in [0, range), without modulo bias; 0 for a range of 0.
uint64_t RandGenerator(uint64_t range);
// Uniform in [min, max], both ends included.
int RandInt(int min, int max);
// Uniform in [0, 1).
double RandDouble();
// The low 53 bits scaled into [0, 1).
double BitsToUnitInterval(uint64_t bits);
// Filled straight from the kernel's random source.
void RandBytes(void* output, size_t output_length);
std::string RandBytesAsString(size_t length);

}  // namespace cr_base
