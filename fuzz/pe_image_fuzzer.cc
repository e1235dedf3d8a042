// libFuzzer target over the PE reader: any bytes, read as a loaded module and as a data file,
// must give "not a valid image" or walks that read only inside the bytes. The input is copied
// into a buffer of exactly its size, so that the sanitizers catch a read past it.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/win/pe_image.h"

namespace {

using cr_base::win::PEImage;
using cr_base::win::PEImageAsData;

// Touches every text a walk hands out, so that an unterminated one would be read past its end.
size_t Touch(LPCSTR text) { return text ? std::strlen(text) : 0; }

struct Seen {
  size_t bytes = 0;
  std::vector<std::string> names;
};

bool OnSection(const PEImage&, PIMAGE_SECTION_HEADER header, PVOID, DWORD, PVOID cookie) {
  IMAGE_SECTION_HEADER copy;
  std::memcpy(&copy, header, sizeof(copy));
  static_cast<Seen*>(cookie)->bytes += copy.Name[0];
  return true;
}

bool OnExport(const PEImage&, DWORD, DWORD, LPCSTR name, PVOID, LPCSTR forward, PVOID cookie) {
  auto* seen = static_cast<Seen*>(cookie);
  seen->bytes += Touch(name) + Touch(forward);
  if (name != nullptr && seen->names.size() < 16) seen->names.push_back(name);
  return true;
}

bool OnImport(const PEImage&, LPCSTR module, DWORD, LPCSTR name, DWORD, PIMAGE_THUNK_DATA,
              PVOID cookie) {
  static_cast<Seen*>(cookie)->bytes += Touch(module) + Touch(name);
  return true;
}

bool OnDelayImport(const PEImage&, PImgDelayDescr, LPCSTR module, DWORD, LPCSTR name, DWORD,
                   PIMAGE_THUNK_DATA, PVOID cookie) {
  static_cast<Seen*>(cookie)->bytes += Touch(module) + Touch(name);
  return true;
}

bool OnRelocation(const PEImage&, WORD type, PVOID, PVOID cookie) {
  static_cast<Seen*>(cookie)->bytes += type;
  return true;
}

void Exercise(const PEImage& image) {
  const bool valid = image.VerifyMagic();
  if (valid && image.GetNTHeaders() == nullptr) __builtin_trap();
  Seen seen;
  image.EnumSections(&OnSection, &seen);
  image.EnumExports(&OnExport, &seen);
  image.EnumAllImports(&OnImport, &seen);
  image.EnumAllDelayImports(&OnDelayImport, &seen);
  image.EnumRelocs(&OnRelocation, &seen);
  for (const std::string& name : seen.names) {
    WORD ordinal;
    // A name the walk found is found again by bisection only in a sorted table, so no answer
    // is checked; the look-ups must simply stay inside the bytes.
    image.GetProcOrdinal(name.c_str(), &ordinal);
    image.GetProcAddress(name.c_str());
  }
  for (UINT ordinal = 0; ordinal < 4; ++ordinal) {
    image.GetProcAddress(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal)));
  }
  for (WORD i = 0; i < image.GetNumSections(); ++i) {
    PIMAGE_SECTION_HEADER header = image.GetSectionHeader(i);
    if (header == nullptr) __builtin_trap();
    IMAGE_SECTION_HEADER copy;
    std::memcpy(&copy, header, sizeof(copy));
    DWORD offset;
    image.ImageRVAToOnDiskOffset(copy.VirtualAddress, &offset);
    image.GetImageSectionHeaderByName(reinterpret_cast<const char*>(copy.Name));
  }
  image.GetImageSectionHeaderByName(".text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  Exercise(PEImage(bytes.get(), size));
  Exercise(PEImageAsData(bytes.get(), size));
  return 0;
}
