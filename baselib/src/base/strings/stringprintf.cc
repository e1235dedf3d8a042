// printf-style formatting into strings, growing the buffer as the result needs.
#include "base/strings/stringprintf.h"

#include <errno.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace cr_base {

namespace {

// The largest result, in characters, that formatting will produce.
constexpr size_t kMaxResultLength = 32 * 1024 * 1024;
// Counted in characters, not bytes, and including the terminator: results of up to 1023 characters
// are built without touching the heap.
constexpr size_t kStackBufferLength = 1024;

// The two overloads let StringAppendVT treat both character types alike: a negative result is an
// error, a result of at least `size` means the buffer was too small.
int FormatInto(char* buffer, size_t size, const char* format, va_list ap) {
  return cr_base::vsnprintf(buffer, size, format, ap);
}

int FormatInto(wchar_t* buffer, size_t size, const wchar_t* format, va_list ap) {
  // Truncation and real errors both give -1, so errno is what separates them. A value left by an
  // earlier call would turn a truncation into an error, and the text would be dropped instead of
  // retried.
  errno = 0;
  int result = cr_base::vswprintf(buffer, size, format, ap);
  // -1 without an error code is truncation: ask for a bigger buffer.
  if (result < 0 && errno == 0) return static_cast<int>(size);
  return result;
}

// The next buffer size to try after a result of `result` in a buffer of `size` characters: the
// 8-bit formatter tells the needed length, the wide one only that the buffer was too small.
size_t GrowBuffer(char, int result, size_t) { return static_cast<size_t>(result) + 1; }
// Doubling from 1024 gives 2048, 4096 and so on, and lands exactly on kMaxResultLength, the last
// size the loop accepts.
size_t GrowBuffer(wchar_t, int, size_t size) { return size * 2; }

// Tries the stack first, then heap buffers of growing size. `dst` is touched only once a complete
// result exists, so an error or a result over the limit leaves it as it was, and arguments may
// point into its present text.
template <typename STR>
void StringAppendVT(STR* dst, const typename STR::value_type* format, va_list ap) {
  typedef typename STR::value_type CHAR;
  CHAR stack_buf[kStackBufferLength];
  va_list ap_copy;
  va_copy(ap_copy, ap);
  // Formatting uses up a va_list, so each attempt reads a fresh copy and `ap` stays at the first
  // argument for the next one.
  int result = FormatInto(stack_buf, kStackBufferLength, format, ap_copy);
  va_end(ap_copy);
  if (result < 0) return;
  // The comparison is strict because the terminator needs room too: 1023 characters fit, 1024 do
  // not.
  if (static_cast<size_t>(result) < kStackBufferLength) {
    dst->append(stack_buf, result);
    return;
  }
  // For 8-bit text a result of 5000 asks for 5001 characters, and the second pass fits. A result
  // that needs more than the limit never enters the loop, so nothing is appended.
  for (size_t size = GrowBuffer(CHAR(), result, kStackBufferLength); size <= kMaxResultLength;
       size = GrowBuffer(CHAR(), result, size)) {
    std::vector<CHAR> mem_buf(size);
    va_copy(ap_copy, ap);
    result = FormatInto(mem_buf.data(), size, format, ap_copy);
    va_end(ap_copy);
    if (result < 0) return;
    if (static_cast<size_t>(result) < size) {
      dst->append(mem_buf.data(), result);
      return;
    }
  }
}

}  // namespace

// Unlike the C function, leaves an empty string rather than a partial one when the result does not
// fit: "hello" with a size of 4 returns 5 and stores "". The copy keeps the caller's list usable
// afterwards.
int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  int result = ::vsnprintf(buffer, size, format, copy);
  va_end(copy);
  // A size of zero means there is no element to write, as when a caller only measures the length.
  if (result >= 0 && static_cast<size_t>(result) >= size && size != 0) buffer[0] = '\0';
  return result;
}

int vswprintf(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  int result = ::vswprintf(buffer, size, format, copy);
  va_end(copy);
  // Truncation shows up here as a negative result without the needed length, so it empties the
  // buffer just as an error does.
  if (result < 0 && size != 0) buffer[0] = L'\0';
  return result;
}

int snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int result = cr_base::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return result;
}

// The caller keeps `ap` and must end it. A formatting error gives an empty string.
std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

std::wstring StringPrintf(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::wstring result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

const std::string& SStringPrintf(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // Clearing comes before formatting, so the arguments must not point into `dst`, which
  // StringAppendF does allow.
  dst->clear();
  StringAppendV(dst, format, ap);
  va_end(ap);
  return *dst;
}

const std::wstring& SStringPrintf(std::wstring* dst, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  dst->clear();
  StringAppendV(dst, format, ap);
  va_end(ap);
  return *dst;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendF(std::wstring* dst, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  StringAppendVT(dst, format, ap);
}

void StringAppendV(std::wstring* dst, const wchar_t* format, va_list ap) {
  StringAppendVT(dst, format, ap);
}

// Walks each conversion from its percent sign to its closing letter. "%ls" passes, while a plain
// "%s" or "%c", or one of the letters SCFDOU, fails.
bool IsWprintfFormatPortable(const wchar_t* format) {
  for (const wchar_t* position = format; *position != L'\0'; ++position) {
    if (*position != L'%') continue;
    bool in_conversion = true;
    // Starts afresh for each conversion, so in "%ls %s" the first `l` does not excuse the second
    // conversion.
    bool modifier_l = false;
    while (in_conversion) {
      ++position;
      // Must come before the wcschr calls, which also match the terminator. Returning also keeps
      // the outer loop from stepping past the end of the format.
      if (*position == L'\0') return true;
      if (*position == L'l') {
        modifier_l = true;
      } else if (((*position == L's' || *position == L'c') && !modifier_l) ||
                 wcschr(L"SCFDOU", *position) != nullptr) {
        return false;
      }
      // The percent sign is in this set so that "%%" closes itself; in "%%s" the `s` is then
      // ordinary text.
      if (wcschr(L"diouxXeEfgGaAcspn%", *position) != nullptr) in_conversion = false;
    }
  }
  return true;
}

}  // namespace cr_base
