// A small PE module built in memory for the PE reader's tests and fuzzer: headers, a code
// section and a data section holding an export table (with a gap, a forwarder and an unnamed
// export), an import table (by name and by ordinal), a delay-import table and relocations. It
// comes in two forms: as loaded (sections at their relative addresses) and as a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pe_test {

// Where things lie. In the file the sections sit at other offsets than when loaded.
constexpr DWORD kHeadersSize = 0x1A0;
constexpr DWORD kTextRva = 0x200;
constexpr DWORD kTextSize = 0x20;
constexpr DWORD kTextFileOffset = 0x1A0;
constexpr DWORD kDataRva = 0x300;
constexpr DWORD kDataFileOffset = 0x1C0;
constexpr DWORD kExportBase = 5;

struct PeTestImage {
  std::vector<uint8_t> loaded;
  std::vector<uint8_t> file;
  // Relative addresses of the tables, for tests that damage them.
  DWORD export_directory = 0;
  DWORD import_descriptors = 0;
  DWORD import_name_table = 0;
  DWORD delay_descriptors = 0;
  DWORD relocations = 0;
};

// Appends records to a section and tells their relative addresses.
class SectionWriter {
 public:
  explicit SectionWriter(DWORD rva) : rva_(rva) {}

  DWORD Here() const { return rva_ + static_cast<DWORD>(bytes_.size()); }
  void Align(size_t alignment) {
    while (bytes_.size() % alignment != 0) bytes_.push_back(0);
  }
  template <typename T>
  DWORD Put(const T& value) {
    DWORD at = Here();
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    return at;
  }
  DWORD PutText(const char* text) {
    DWORD at = Here();
    bytes_.insert(bytes_.end(), text, text + std::strlen(text) + 1);
    return at;
  }
  // A hint-and-name record.
  DWORD PutHintName(WORD hint, const char* name) {
    Align(2);
    DWORD at = Put(hint);
    PutText(name);
    return at;
  }
  // A zero-ended thunk table of `width` bytes per entry.
  DWORD PutThunks(const std::vector<uint64_t>& thunks, size_t width) {
    Align(width);
    DWORD at = Here();
    for (uint64_t thunk : thunks) {
      if (width == 4) {
        Put(static_cast<uint32_t>(thunk));
      } else {
        Put(thunk);
      }
    }
    width == 4 ? Put(uint32_t{0}) : Put(uint64_t{0});
    return at;
  }
  template <typename T>
  void Patch(DWORD rva, const T& value) {
    std::memcpy(bytes_.data() + (rva - rva_), &value, sizeof(T));
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  DWORD rva_;
  std::vector<uint8_t> bytes_;
};

// Relocation type of the image's own width.
inline WORD RelocationType(bool pe32_plus) {
  return pe32_plus ? IMAGE_REL_BASED_DIR64 : IMAGE_REL_BASED_HIGHLOW;
}

inline PeTestImage BuildPeTestImage(bool pe32_plus) {
  const size_t width = pe32_plus ? 8 : 4;
  const uint64_t ordinal_flag = pe32_plus ? IMAGE_ORDINAL_FLAG64 : IMAGE_ORDINAL_FLAG32;
  PeTestImage image;
  SectionWriter data(kDataRva);

  // Exports: Alpha (5), Beta (6), a gap (7), Gamma forwarded (8), an unnamed export (9).
  IMAGE_EXPORT_DIRECTORY exports = {};
  image.export_directory = data.Put(exports);
  DWORD functions = data.Put(DWORD{kTextRva});
  data.Put(DWORD{kTextRva + 0x10});
  data.Put(DWORD{0});
  DWORD forwarder_slot = data.Put(DWORD{0});
  data.Put(DWORD{kTextRva + 0x18});
  DWORD names = data.Here();
  data.Put(DWORD{0});
  data.Put(DWORD{0});
  data.Put(DWORD{0});
  DWORD ordinals = data.Put(WORD{0});
  data.Put(WORD{1});
  data.Put(WORD{3});
  data.Patch(names, data.PutText("Alpha"));
  data.Patch(names + 4, data.PutText("Beta"));
  data.Patch(names + 8, data.PutText("Gamma"));
  exports.Name = data.PutText("test.dll");
  data.Patch(forwarder_slot, data.PutText("other.Gamma"));
  const DWORD export_size = data.Here() - image.export_directory;
  exports.Base = kExportBase;
  exports.NumberOfFunctions = 5;
  exports.NumberOfNames = 3;
  exports.AddressOfFunctions = functions;
  exports.AddressOfNames = names;
  exports.AddressOfNameOrdinals = ordinals;
  data.Patch(image.export_directory, exports);

  // Imports from kernel32.dll: CreateFileW by name (hint 7) and ordinal 42.
  DWORD create_file = data.PutHintName(7, "CreateFileW");
  DWORD kernel32 = data.PutText("kernel32.dll");
  image.import_name_table = data.PutThunks({create_file, ordinal_flag | 42}, width);
  DWORD import_iat = data.PutThunks({create_file, ordinal_flag | 42}, width);
  data.Align(4);
  IMAGE_IMPORT_DESCRIPTOR import = {};
  import.OriginalFirstThunk = image.import_name_table;
  import.Name = kernel32;
  import.FirstThunk = import_iat;
  image.import_descriptors = data.Put(import);
  data.Put(IMAGE_IMPORT_DESCRIPTOR{});

  // Delayed imports from delayed.dll: LateBound by name (hint 3) and ordinal 9.
  DWORD late_bound = data.PutHintName(3, "LateBound");
  DWORD delayed = data.PutText("delayed.dll");
  data.Align(8);
  DWORD module_handle = data.Put(uint64_t{0});
  DWORD delay_names = data.PutThunks({late_bound, ordinal_flag | 9}, width);
  DWORD delay_iat = data.PutThunks({0, 0}, width);
  ImgDelayDescr delay = {};
  delay.grAttrs = dlattrRva;
  delay.rvaDLLName = delayed;
  delay.rvaHmod = module_handle;
  delay.rvaIAT = delay_iat;
  delay.rvaINT = delay_names;
  image.delay_descriptors = data.Put(delay);
  data.Put(ImgDelayDescr{});

  // One relocation block over the code: three entries and an absolute one for padding.
  data.Align(4);
  const WORD type = RelocationType(pe32_plus);
  image.relocations = data.Put(IMAGE_BASE_RELOCATION{kTextRva, 16});
  for (WORD offset : {0x4, 0x8, 0xC}) data.Put(static_cast<WORD>((type << 12) | offset));
  data.Put(WORD{0});
  const DWORD data_size = data.Here() - kDataRva;

  // Headers.
  std::vector<uint8_t> headers(kHeadersSize, 0);
  IMAGE_DOS_HEADER dos = {};
  dos.e_magic = IMAGE_DOS_SIGNATURE;
  dos.e_lfanew = sizeof(IMAGE_DOS_HEADER);
  std::memcpy(headers.data(), &dos, sizeof(dos));
  size_t at = sizeof(IMAGE_DOS_HEADER);
  const DWORD signature = IMAGE_NT_SIGNATURE;
  std::memcpy(headers.data() + at, &signature, sizeof(signature));
  at += sizeof(signature);
  IMAGE_FILE_HEADER file_header = {};
  file_header.Machine = pe32_plus ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
  file_header.NumberOfSections = 2;
  file_header.SizeOfOptionalHeader =
      pe32_plus ? sizeof(IMAGE_OPTIONAL_HEADER64) : sizeof(IMAGE_OPTIONAL_HEADER32);
  file_header.Characteristics = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_DLL;
  std::memcpy(headers.data() + at, &file_header, sizeof(file_header));
  at += sizeof(file_header);
  auto fill_optional = [&](auto optional) {
    optional.AddressOfEntryPoint = kTextRva;
    optional.SectionAlignment = 0x100;
    optional.FileAlignment = 0x20;
    optional.SizeOfImage = kDataRva + data_size;
    optional.SizeOfHeaders = kHeadersSize;
    optional.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {image.export_directory, export_size};
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT] = {image.import_descriptors,
                                                            2 * sizeof(IMAGE_IMPORT_DESCRIPTOR)};
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT] = {image.delay_descriptors,
                                                                  2 * sizeof(ImgDelayDescr)};
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC] = {image.relocations, 16};
    std::memcpy(headers.data() + at, &optional, sizeof(optional));
    at += sizeof(optional);
  };
  if (pe32_plus) {
    IMAGE_OPTIONAL_HEADER64 optional = {};
    optional.Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    fill_optional(optional);
  } else {
    IMAGE_OPTIONAL_HEADER32 optional = {};
    optional.Magic = IMAGE_NT_OPTIONAL_HDR32_MAGIC;
    fill_optional(optional);
  }
  auto put_section = [&](const char* name, DWORD rva, DWORD size, DWORD file_offset,
                         DWORD characteristics) {
    IMAGE_SECTION_HEADER section = {};
    std::memcpy(section.Name, name, std::strlen(name));
    section.Misc.VirtualSize = size;
    section.VirtualAddress = rva;
    section.SizeOfRawData = size;
    section.PointerToRawData = file_offset;
    section.Characteristics = characteristics;
    std::memcpy(headers.data() + at, &section, sizeof(section));
    at += sizeof(section);
  };
  put_section(".text", kTextRva, kTextSize, kTextFileOffset,
              IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_MEM_READ);
  put_section(".rdata", kDataRva, data_size, kDataFileOffset,
              IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ);

  // Code: a recognisable byte pattern.
  std::vector<uint8_t> text(kTextSize);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(0xC0 + i);

  image.loaded.assign(kDataRva + data_size, 0);
  std::copy(headers.begin(), headers.end(), image.loaded.begin());
  std::copy(text.begin(), text.end(), image.loaded.begin() + kTextRva);
  std::copy(data.bytes().begin(), data.bytes().end(), image.loaded.begin() + kDataRva);
  image.file.assign(kDataFileOffset + data_size, 0);
  std::copy(headers.begin(), headers.end(), image.file.begin());
  std::copy(text.begin(), text.end(), image.file.begin() + kTextFileOffset);
  std::copy(data.bytes().begin(), data.bytes().end(), image.file.begin() + kDataFileOffset);
  return image;
}

}  // namespace pe_test
