// Code-page conversions: UTF-8 by the runtime's own converter, other code pages through iconv.
#include "base/strings/sys_string_conversions.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/strings/utf_string_conversions.h"

namespace cr_base {

namespace {

// Owns an iconv conversion descriptor.
class IconvHandle {
 public:
  IconvHandle(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~IconvHandle() {
    // The failure value of iconv_open is not a descriptor and must not reach iconv_close.
    if (valid()) iconv_close(handle_);
  }
  // A copy would close the same descriptor a second time.
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // iconv_open reports failure as -1, not as a null pointer.
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

// The ANSI code page counts as UTF-8 here, so the NativeMB functions give the same results as the
// UTF8 ones.
bool IsUTF8CodePage(uint32_t code_page) {
  return code_page == kCodePageAnsi || code_page == kCodePageUTF8;
}

// For example, 1252 becomes "CP1252".
std::string IconvName(uint32_t code_page) { return "CP" + std::to_string(code_page); }

// Converts `in` with iconv; a unit the target cannot hold becomes `replacement`, and the source
// moves on by `skip` bytes. Returns an empty string when the code page is unknown.
std::string Convert(const std::string& to, const std::string& from, const char* in, size_t in_len,
                    const std::string& replacement, size_t skip) {
  IconvHandle converter(to, from);
  if (!converter.valid()) return std::string();
  std::string result;
  char buffer[1024];
  // iconv takes a pointer to non-const input for historical reasons, but it only reads the bytes
  // and advances the pointer.
  char* in_ptr = const_cast<char*>(in);
  size_t in_left = in_len;
  while (in_left > 0) {
    char* out_ptr = buffer;
    size_t out_left = sizeof(buffer);
    size_t status = iconv(converter.get(), &in_ptr, &in_left, &out_ptr, &out_left);
    // Done before the status is looked at, because a call that stops early has still converted
    // everything up to that point.
    result.append(buffer, out_ptr - buffer);
    if (status != static_cast<size_t>(-1)) break;
    // The output buffer is full. iconv has already moved in_ptr and in_left, so the next round
    // continues there with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or a sequence cut short at the end.
    result.append(replacement);
    // A tail shorter than `skip` is consumed whole; without the limit in_left would wrap around
    // and the loop would read past the input.
    size_t step = std::min(skip, in_left);
    in_ptr += step;
    in_left -= step;
  }
  return result;
}

}  // namespace

std::string SysWideToUTF8(const std::wstring& wide) {
  return SysWideToMultiByte(wide, kCodePageUTF8);
}

std::wstring SysUTF8ToWide(const StringPiece& utf8) {
  return SysMultiByteToWide(utf8, kCodePageUTF8);
}

std::string SysWideToNativeMB(const std::wstring& wide) {
  return SysWideToMultiByte(wide, kCodePageAnsi);
}

std::wstring SysNativeMBToWide(const StringPiece& native_mb) {
  return SysMultiByteToWide(native_mb, kCodePageAnsi);
}

std::string SysWideToMultiByte(const std::wstring& wide, uint32_t code_page) {
  if (wide.empty()) return std::string();
  if (IsUTF8CodePage(code_page)) return WideToUTF8(wide);
  // iconv counts bytes, hence the multiplication. Skipping a whole wchar_t after an error keeps
  // the input aligned on characters.
  return Convert(IconvName(code_page), "WCHAR_T", reinterpret_cast<const char*>(wide.data()),
                 wide.size() * sizeof(wchar_t), "?", sizeof(wchar_t));
}

std::wstring SysMultiByteToWide(const StringPiece& mb, uint32_t code_page) {
  if (mb.empty()) return std::wstring();
  if (IsUTF8CodePage(code_page)) return UTF8ToWide(mb);
  const wchar_t replacement = 0xFFFD;
  // The string holds the raw bytes of wide characters, so the replacement is passed as the bytes
  // of one wchar_t too. Bad input is skipped one byte at a time, since the next byte may start a
  // good character.
  std::string units =
      Convert("WCHAR_T", IconvName(code_page), mb.data(), mb.size(),
              std::string(reinterpret_cast<const char*>(&replacement), sizeof(replacement)), 1);
  std::wstring result(units.size() / sizeof(wchar_t), L'\0');
  // Copying the bytes avoids reading wchar_t values through a char buffer that need not be aligned
  // for them.
  memcpy(result.data(), units.data(), result.size() * sizeof(wchar_t));
  return result;
}

}  // namespace cr_base
