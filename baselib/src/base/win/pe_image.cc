// PEImage and PEImageAsData: bounded reads of a PE module's structures.
#include "base/win/pe_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace cr_base {
namespace win {
namespace {

// Offsets inside the optional header of the directory count and the directory itself.
constexpr size_t kDirectoryCountOffset32 = 92;
constexpr size_t kDirectoryCountOffset64 = 108;
// The signature (4 bytes) and the file header (20 bytes) are 24 bytes in both 32-bit and 64-bit
// images, so the optional header's position can be computed before its kind is known.
constexpr size_t kNtFixedSize = sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);

uintptr_t AsNumber(const void* address) { return reinterpret_cast<uintptr_t>(address); }
PVOID AsAddress(uintptr_t number) { return reinterpret_cast<PVOID>(number); }

// A name argument that is an ordinal in a pointer's place.
bool IsOrdinal(LPCSTR name) { return AsNumber(name) <= 0xFFFF; }

// Folds ASCII letters alone, so the result does not depend on the process locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Section names are 8 bytes, zero-padded, and need not end in a zero.
bool SectionNameEquals(LPCSTR name, const BYTE (&section_name)[IMAGE_SIZEOF_SHORT_NAME]) {
  // No byte past the end of a short name is read: at its zero the loop ends, by a mismatch or by a
  // shared zero. ".TEXT" against ".text" folds five equal letters and then meets zero on both
  // sides. A name that fills the field matches after eight equal characters, without a ninth being
  // read.
  for (size_t i = 0; i < IMAGE_SIZEOF_SHORT_NAME; ++i) {
    char a = FoldAscii(name[i]);
    char b = FoldAscii(static_cast<char>(section_name[i]));
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

// The EnumAll* walks run the one-chunk walk for each chunk, with the caller's callback.
struct AllImportsContext {
  PEImage::EnumImportsFunction callback;
  PVOID cookie;
};

// Adapts the chunk callback to the per-import callback. Its result is passed straight back, so a
// false from one chunk, whether from the caller's callback or from a malformed table, ends the
// walk over the remaining modules too.
bool ProcessImportChunk(const PEImage& image, LPCSTR module, PIMAGE_THUNK_DATA name_table,
                        PIMAGE_THUNK_DATA iat, PVOID cookie) {
  auto* context = static_cast<AllImportsContext*>(cookie);
  return image.EnumOneImportChunk(context->callback, module, name_table, iat, context->cookie);
}

struct AllDelayImportsContext {
  PEImage::EnumDelayImportsFunction callback;
  PVOID cookie;
};

bool ProcessDelayImportChunk(const PEImage& image, PImgDelayDescr delay_descriptor, LPCSTR module,
                             PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat,
                             PIMAGE_THUNK_DATA /*bound_iat*/, PIMAGE_THUNK_DATA /*unload_iat*/,
                             PVOID cookie) {
  auto* context = static_cast<AllDelayImportsContext*>(cookie);
  return image.EnumOneDelayImportChunk(context->callback, delay_descriptor, module, name_table, iat,
                                       context->cookie);
}

}  // namespace

// A null module gets size 0 whatever the caller passed, so the bounds checks have nothing to
// admit. set_module keeps the same rule.
PEImage::PEImage(HMODULE module, size_t mapped_size)
    : module_(module), mapped_size_(module ? mapped_size : 0) {}

PEImage::PEImage(const void* module, size_t mapped_size)
    : PEImage(reinterpret_cast<HMODULE>(const_cast<void*>(module)), mapped_size) {}

void PEImage::set_module(HMODULE module, size_t mapped_size) {
  module_ = module;
  mapped_size_ = module ? mapped_size : 0;
}

// The bounds check behind the reads in this class. The size is compared with the room left instead
// of being added to the address, so a huge size cannot wrap round. With 0x1000 mapped bytes,
// offset 0xFFC leaves 4: a size of 4 passes and 8 fails. A size of 0 passes even exactly at the
// end. Addresses below the module, null included, fail.
bool PEImage::IsReadable(const void* address, size_t size) const {
  const uintptr_t start = AsNumber(module_);
  const uintptr_t at = AsNumber(address);
  if (module_ == nullptr || at < start) return false;
  const uintptr_t offset = at - start;
  return offset <= mapped_size_ && size <= mapped_size_ - offset;
}

// On failure *out is left untouched, so callers must test the result before using the record.
template <typename T>
bool PEImage::Read(const void* address, T* out) const {
  if (!IsReadable(address, sizeof(T))) return false;
  // Copied out: a hostile image may place any record at an odd address.
  std::memcpy(out, address, sizeof(T));
  return true;
}

// Returns the address itself as text, but only if a terminating zero lies inside the mapped bytes.
// Callers can then use strcmp and similar calls on it without a length. The text is not copied and
// lives as long as the mapping.
LPCSTR PEImage::ReadText(const void* address) const {
  if (!IsReadable(address, 1)) return nullptr;
  const size_t room = mapped_size_ - (AsNumber(address) - AsNumber(module_));
  return std::memchr(address, 0, room) != nullptr ? static_cast<LPCSTR>(address) : nullptr;
}

// Computes the header positions and clipped counts the other methods work from. It is run afresh
// on each call, so nothing is cached that set_module would have to reset. No signature is tested
// here; that is left to VerifyMagic. Example: e_lfanew 128 puts the optional header at 128 + 24 =
// 152, and an optional header of 224 bytes puts the section table at 376.
bool PEImage::ReadLayout(Layout* layout) const {
  IMAGE_DOS_HEADER dos;
  if (!Read(module_, &dos) || dos.e_lfanew < 0) return false;
  // Offsets are summed in 64 bits, so the additions below cannot wrap even where size_t has 32
  // bits.
  const uint64_t nt_offset = static_cast<uint64_t>(dos.e_lfanew);
  IMAGE_FILE_HEADER file;
  if (nt_offset + kNtFixedSize > mapped_size_) return false;
  std::memcpy(&file, reinterpret_cast<const BYTE*>(module_) + nt_offset + sizeof(DWORD),
              sizeof(file));
  const uint64_t optional_offset = nt_offset + kNtFixedSize;
  const uint64_t sections_offset = optional_offset + file.SizeOfOptionalHeader;
  if (sections_offset > mapped_size_) return false;
  const BYTE* optional = reinterpret_cast<const BYTE*>(module_) + optional_offset;

  layout->nt_offset = static_cast<size_t>(nt_offset);
  // Magic stays 0 when the optional header is too short to hold it. Both kind tests then fail, and
  // the image has no directories and no thunk size.
  layout->optional_magic = 0;
  if (file.SizeOfOptionalHeader >= sizeof(WORD)) {
    std::memcpy(&layout->optional_magic, optional, sizeof(WORD));
  }
  size_t count_offset = 0;
  if (layout->optional_magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    count_offset = kDirectoryCountOffset32;
  } else if (layout->optional_magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    count_offset = kDirectoryCountOffset64;
  }
  layout->directory_count = 0;
  const size_t directory_start = count_offset + sizeof(DWORD);
  // The count field itself must lie inside the optional header before it is read.
  if (count_offset != 0 && directory_start <= file.SizeOfOptionalHeader) {
    DWORD declared;
    std::memcpy(&declared, optional + count_offset, sizeof(declared));
    // The declared count is not relied on alone: it is cut to the entries that fit in the optional
    // header and to the fixed maximum. A 32-bit header of 224 bytes has (224 - 96) / 8 = 16
    // entries of room, a 64-bit one of 240 bytes has (240 - 112) / 8 = 16.
    const size_t room =
        (file.SizeOfOptionalHeader - directory_start) / sizeof(IMAGE_DATA_DIRECTORY);
    layout->directory_count =
        static_cast<DWORD>(std::min<uint64_t>({declared, room, IMAGE_NUMBEROF_DIRECTORY_ENTRIES}));
  }
  // For an unknown magic this offset points at no directory, but directory_count is 0 then and
  // ReadDirectory refuses before using it.
  layout->directory_offset = static_cast<size_t>(optional_offset + directory_start);
  layout->sections_offset = static_cast<size_t>(sections_offset);
  // The section count is cut to the whole headers that fit in the mapped bytes, so an index below
  // section_count can be read without a further check.
  const uint64_t room = (mapped_size_ - sections_offset) / sizeof(IMAGE_SECTION_HEADER);
  layout->section_count = static_cast<WORD>(std::min<uint64_t>(file.NumberOfSections, room));
  return true;
}

bool PEImage::ReadDirectory(UINT directory, IMAGE_DATA_DIRECTORY* entry) const {
  Layout layout;
  if (!ReadLayout(&layout) || directory >= layout.directory_count) return false;
  // Needs no IsReadable: ReadLayout counted only entries inside the optional header, and that
  // header ends within the mapped size.
  std::memcpy(entry,
              reinterpret_cast<const BYTE*>(module_) + layout.directory_offset +
                  directory * sizeof(IMAGE_DATA_DIRECTORY),
              sizeof(*entry));
  return true;
}

// Fails for the first index past the last section, which is what ends the section loops below.
bool PEImage::ReadSection(UINT section, IMAGE_SECTION_HEADER* header) const {
  PIMAGE_SECTION_HEADER at = GetSectionHeader(section);
  return at != nullptr && Read(at, header);
}

// The address an RVA has when the image is laid out as loaded. The section lookups use this and
// not RVAToAddr, because PEImageAsData::RVAToAddr is itself built on those lookups and would
// otherwise call itself. RVA 0 stands for "absent" and gives null.
PVOID PEImage::LoadedAddr(DWORD rva) const {
  return rva == 0 ? nullptr : AsAddress(AsNumber(module_) + rva);
}

PVOID PEImage::RVAToAddr(DWORD rva) const { return LoadedAddr(rva); }

// The size follows the magic of the image, not the bitness of the running process, so a 32-bit
// image can be walked from a 64-bit build. 0 means the kind is unknown, which EnumThunks treats as
// failure.
size_t PEImage::ThunkSize() const {
  Layout layout;
  if (!ReadLayout(&layout)) return 0;
  if (layout.optional_magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) return sizeof(IMAGE_THUNK_DATA32);
  if (layout.optional_magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) return sizeof(IMAGE_THUNK_DATA64);
  return 0;
}

PIMAGE_DOS_HEADER PEImage::GetDosHeader() const {
  return IsReadable(module_, sizeof(IMAGE_DOS_HEADER))
             ? reinterpret_cast<PIMAGE_DOS_HEADER>(module_)
             : nullptr;
}

// The result shows only that the headers fit in the mapping. The pointer type is that of the
// build, so fields past the file header are right only when the image has the same bitness.
PIMAGE_NT_HEADERS PEImage::GetNTHeaders() const {
  Layout layout;
  if (!ReadLayout(&layout)) return nullptr;
  return static_cast<PIMAGE_NT_HEADERS>(AsAddress(AsNumber(module_) + layout.nt_offset));
}

WORD PEImage::GetNumSections() const {
  Layout layout;
  return ReadLayout(&layout) ? layout.section_count : 0;
}

PIMAGE_SECTION_HEADER PEImage::GetSectionHeader(UINT section) const {
  Layout layout;
  if (!ReadLayout(&layout) || section >= layout.section_count) return nullptr;
  return static_cast<PIMAGE_SECTION_HEADER>(AsAddress(AsNumber(module_) + layout.sections_offset +
                                                      section * sizeof(IMAGE_SECTION_HEADER)));
}

DWORD PEImage::GetImageDirectoryEntrySize(UINT directory) const {
  IMAGE_DATA_DIRECTORY entry;
  return ReadDirectory(directory, &entry) ? entry.Size : 0;
}

PVOID PEImage::GetImageDirectoryEntryAddr(UINT directory) const {
  IMAGE_DATA_DIRECTORY entry;
  return ReadDirectory(directory, &entry) ? RVAToAddr(entry.VirtualAddress) : nullptr;
}

// The address must be in the loaded layout, module plus RVA, even for PEImageAsData; a pointer
// obtained from its RVAToAddr is a file position and would be matched against the wrong ranges.
// The end of a section is exclusive.
PIMAGE_SECTION_HEADER PEImage::GetImageSectionFromAddr(PVOID address) const {
  const uintptr_t target = AsNumber(address);
  IMAGE_SECTION_HEADER header;
  for (UINT i = 0; ReadSection(i, &header); ++i) {
    // Sections are ranges of the image as loaded, whatever the kind of image.
    const uintptr_t start = AsNumber(LoadedAddr(header.VirtualAddress));
    if (start != 0 && target >= start && target - start < header.Misc.VirtualSize) {
      return GetSectionHeader(i);
    }
  }
  return nullptr;
}

PIMAGE_SECTION_HEADER PEImage::GetImageSectionHeaderByName(LPCSTR section_name) const {
  if (section_name == nullptr) return nullptr;
  IMAGE_SECTION_HEADER header;
  for (UINT i = 0; ReadSection(i, &header); ++i) {
    if (SectionNameEquals(section_name, header.Name)) return GetSectionHeader(i);
  }
  return nullptr;
}

// Turns a name into an export ordinal by way of two parallel tables: position n in the name table
// pairs with position n in the ordinal table, whose value plus Base is the ordinal. An ordinal
// passed in place of a name is handed back without a range check, which GetExportEntry makes
// later.
bool PEImage::GetProcOrdinal(LPCSTR function_name, WORD* ordinal) const {
  auto* directory_at =
      static_cast<const BYTE*>(GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_EXPORT));
  IMAGE_EXPORT_DIRECTORY directory;
  if (directory_at == nullptr || !Read(directory_at, &directory)) return false;
  if (IsOrdinal(function_name)) {
    *ordinal = static_cast<WORD>(AsNumber(function_name));
    return true;
  }
  const void* names = RVAToAddr(directory.AddressOfNames);
  const void* ordinals = RVAToAddr(directory.AddressOfNameOrdinals);
  const uint64_t count = directory.NumberOfNames;
  // Both tables are checked whole here, so the bisection can copy entries out of them unchecked.
  // The counts are 64-bit to keep the products from overflowing.
  if (!IsReadable(names, count * sizeof(DWORD)) || !IsReadable(ordinals, count * sizeof(WORD))) {
    return false;
  }
  // The name table is sorted by byte value: bisect it.
  uint64_t lower = 0, upper = count;
  while (lower < upper) {
    // With five names the first probe is 2; if the wanted name sorts after it, lower becomes 3 and
    // the next probe is 4. The range shrinks on each turn, so the loop ends even when the table is
    // not sorted, though a name may then be missed.
    const uint64_t middle = lower + (upper - lower) / 2;
    DWORD name_rva;
    std::memcpy(&name_rva, static_cast<const BYTE*>(names) + middle * sizeof(DWORD),
                sizeof(name_rva));
    LPCSTR entry = ReadText(RVAToAddr(name_rva));
    if (entry == nullptr) return false;
    const int order = std::strcmp(function_name, entry);
    if (order == 0) {
      WORD index;
      std::memcpy(&index, static_cast<const BYTE*>(ordinals) + middle * sizeof(WORD),
                  sizeof(index));
      *ordinal = static_cast<WORD>(index + directory.Base);
      return true;
    }
    if (order > 0) {
      lower = middle + 1;
    } else {
      upper = middle;
    }
  }
  return false;
}

PDWORD PEImage::GetExportEntry(LPCSTR name) const {
  WORD ordinal;
  if (!GetProcOrdinal(name, &ordinal)) return nullptr;
  IMAGE_EXPORT_DIRECTORY directory;
  if (!Read(GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_EXPORT), &directory)) return nullptr;
  // An ordinal below Base wraps to a very large index and is refused by the next test, so one
  // comparison covers both ends. With Base 5, ordinal 7 gives index 2, and ordinal 3 gives
  // 0xFFFFFFFE.
  const DWORD index = ordinal - directory.Base;
  if (index >= directory.NumberOfFunctions) return nullptr;
  auto* entry = static_cast<PDWORD>(AsAddress(AsNumber(RVAToAddr(directory.AddressOfFunctions)) +
                                              uint64_t{index} * sizeof(DWORD)));
  // NumberOfFunctions comes from the image and proves nothing about the mapping, so the slot
  // itself is checked as well.
  return IsReadable(entry, sizeof(DWORD)) ? entry : nullptr;
}

// Null means that the export was not found or has RVA 0. A forwarder gives a different marker, so
// callers must tell three outcomes apart.
FARPROC PEImage::GetProcAddress(LPCSTR function_name) const {
  PDWORD entry = GetExportEntry(function_name);
  if (entry == nullptr) return nullptr;
  DWORD function_rva;
  std::memcpy(&function_rva, entry, sizeof(function_rva));
  const uintptr_t function = AsNumber(RVAToAddr(function_rva));
  const uintptr_t directory = AsNumber(GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_EXPORT));
  const DWORD size = GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_EXPORT);
  // An address inside the export directory is the text of a forwarder.
  if (function >= directory && function - directory < size) {
    // The all-ones value is a marker and not a code address; it must not be called.
    return reinterpret_cast<FARPROC>(std::numeric_limits<uintptr_t>::max());
  }
  return reinterpret_cast<FARPROC>(function);
}

// False means that the callback stopped the walk. An image whose layout cannot be read has no
// sections to visit and gives true.
bool PEImage::EnumSections(EnumSectionsFunction callback, PVOID cookie) const {
  IMAGE_SECTION_HEADER header;
  for (UINT i = 0; ReadSection(i, &header); ++i) {
    if (!callback(*this, GetSectionHeader(i), RVAToAddr(header.VirtualAddress),
                  header.Misc.VirtualSize, cookie)) {
      return false;
    }
  }
  return true;
}

bool PEImage::EnumExports(EnumExportsFunction callback, PVOID cookie) const {
  const DWORD size = GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_EXPORT);
  const void* directory_at = GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_EXPORT);
  // An image without exports is a completed walk, not a failure.
  if (directory_at == nullptr || size == 0) return true;
  IMAGE_EXPORT_DIRECTORY directory;
  if (!Read(directory_at, &directory)) return false;
  const uint64_t function_count = directory.NumberOfFunctions;
  const uint64_t name_count = directory.NumberOfNames;
  const BYTE* functions = static_cast<const BYTE*>(RVAToAddr(directory.AddressOfFunctions));
  const BYTE* names = static_cast<const BYTE*>(RVAToAddr(directory.AddressOfNames));
  const BYTE* ordinals = static_cast<const BYTE*>(RVAToAddr(directory.AddressOfNameOrdinals));
  // Checking the function table first also bounds the vector below: function_count cannot exceed a
  // quarter of the mapped size.
  if ((function_count > 0 && !IsReadable(functions, function_count * sizeof(DWORD))) ||
      (name_count > 0 && (!IsReadable(names, name_count * sizeof(DWORD)) ||
                          !IsReadable(ordinals, name_count * sizeof(WORD))))) {
    return false;
  }
  // For each function, the first name-table position that names it.
  constexpr uint64_t kUnnamed = std::numeric_limits<uint64_t>::max();
  // Inverts the ordinal table in one pass, which saves a search through the names for each
  // function. With three functions and the ordinal table {2, 0, 2}, function 0 gets position 1,
  // function 1 stays unnamed and function 2 keeps position 0; its second name is not reported.
  std::vector<uint64_t> name_position(function_count, kUnnamed);
  for (uint64_t j = 0; j < name_count; ++j) {
    WORD index;
    std::memcpy(&index, ordinals + j * sizeof(WORD), sizeof(index));
    if (index < function_count && name_position[index] == kUnnamed) name_position[index] = j;
  }
  const uintptr_t directory_start = AsNumber(directory_at);
  for (uint64_t i = 0; i < function_count; ++i) {
    DWORD function_rva;
    std::memcpy(&function_rva, functions + i * sizeof(DWORD), sizeof(function_rva));
    PVOID function = RVAToAddr(function_rva);
    // An RVA of 0 marks a gap in the ordinal range, so the slot is skipped and the callback sees
    // no entry for that ordinal.
    if (function == nullptr) continue;
    DWORD hint = 0;
    LPCSTR name = nullptr;
    if (name_position[i] != kUnnamed) {
      hint = static_cast<DWORD>(name_position[i]);
      DWORD name_rva;
      std::memcpy(&name_rva, names + name_position[i] * sizeof(DWORD), sizeof(name_rva));
      name = ReadText(RVAToAddr(name_rva));
      if (name == nullptr) return false;
    }
    LPCSTR forward = nullptr;
    const uintptr_t at = AsNumber(function);
    if (at >= directory_start && at - directory_start <= size) {
      forward = ReadText(function);
      if (forward == nullptr) return false;
      // The callback gets either a function address or a forwarder text, not both.
      function = nullptr;
    }
    if (!callback(*this, static_cast<DWORD>(directory.Base + i), hint, name, function, forward,
                  cookie)) {
      return false;
    }
  }
  return true;
}

// Shared walk for normal and delay imports. It returns true only on reaching the zero thunk; a
// missing name table, an unreadable entry and a visitor that stops all give false, so callers
// cannot tell these apart. With relative set, a thunk holds an RVA to a name record, otherwise a
// full address.
bool PEImage::EnumThunks(const void* name_table, const void* iat, bool relative,
                         const ThunkVisitor& visit) const {
  const size_t thunk_size = ThunkSize();
  if (name_table == nullptr || thunk_size == 0) return false;
  const uint64_t ordinal_flag = thunk_size == sizeof(IMAGE_THUNK_DATA32)
                                    ? uint64_t{IMAGE_ORDINAL_FLAG32}
                                    : IMAGE_ORDINAL_FLAG64;
  for (uintptr_t offset = 0;; offset += thunk_size) {
    const void* at = AsAddress(AsNumber(name_table) + offset);
    if (!IsReadable(at, thunk_size)) return false;
    // Cleared first because a 32-bit thunk fills only the lower four bytes.
    uint64_t thunk = 0;
    std::memcpy(&thunk, at, thunk_size);
    if (thunk == 0) return true;
    DWORD ordinal = 0;
    WORD hint = 0;
    LPCSTR name = nullptr;
    // The top bit of the thunk selects import by ordinal, with the number in the low 16 bits; name
    // then stays null. For 32-bit thunks, 0x80000011 is ordinal 17.
    if (thunk & ordinal_flag) {
      ordinal = static_cast<DWORD>(thunk & 0xFFFF);
    } else {
      const void* record = nullptr;
      if (relative) {
        if (thunk > std::numeric_limits<DWORD>::max()) return false;
        record = RVAToAddr(static_cast<DWORD>(thunk));
      } else {
        record = AsAddress(static_cast<uintptr_t>(thunk));
      }
      // The record is a 16-bit hint followed directly by the zero-terminated name.
      if (!Read(record, &hint)) return false;
      name = ReadText(AsAddress(AsNumber(record) + sizeof(WORD)));
      if (name == nullptr) return false;
    }
    // Both tables run in step, so one offset serves for both. The IAT slot is handed on as an
    // address and is not read here.
    auto* iat_entry = static_cast<PIMAGE_THUNK_DATA>(
        iat == nullptr ? nullptr : AsAddress(AsNumber(iat) + offset));
    if (!visit(ordinal, name, hint, iat_entry)) return false;
  }
}

// The directory size only decides whether there is a table at all; the walk itself ends at a
// descriptor whose FirstThunk is 0, or fails at the end of the mapping.
bool PEImage::EnumImportChunks(EnumImportChunksFunction callback, PVOID cookie) const {
  const DWORD size = GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_IMPORT);
  const void* first = GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (first == nullptr || size < sizeof(IMAGE_IMPORT_DESCRIPTOR)) return true;
  for (uintptr_t at = AsNumber(first);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR descriptor;
    if (!Read(AsAddress(at), &descriptor)) return false;
    if (descriptor.FirstThunk == 0) return true;
    LPCSTR module_name = ReadText(RVAToAddr(descriptor.Name));
    if (module_name == nullptr) return false;
    // OriginalFirstThunk may be 0, which hands the callback a null name table. EnumOneImportChunk
    // returns false for it, and so EnumAllImports ends there.
    auto* name_table = static_cast<PIMAGE_THUNK_DATA>(RVAToAddr(descriptor.OriginalFirstThunk));
    auto* iat = static_cast<PIMAGE_THUNK_DATA>(RVAToAddr(descriptor.FirstThunk));
    if (!callback(*this, module_name, name_table, iat, cookie)) return false;
  }
}

bool PEImage::EnumOneImportChunk(EnumImportsFunction callback, LPCSTR module_name,
                                 PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat,
                                 PVOID cookie) const {
  return EnumThunks(name_table, iat, true,
                    [&](DWORD ordinal, LPCSTR name, DWORD hint, PIMAGE_THUNK_DATA iat_entry) {
                      return callback(*this, module_name, ordinal, name, hint, iat_entry, cookie);
                    });
}

bool PEImage::EnumAllImports(EnumImportsFunction callback, PVOID cookie) const {
  // The context can live on the stack because the walk calls back before it returns.
  AllImportsContext context = {callback, cookie};
  return EnumImportChunks(&ProcessImportChunk, &context);
}

bool PEImage::EnumDelayImportChunks(EnumDelayImportChunksFunction callback, PVOID cookie) const {
  const DWORD size = GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
  const void* first = GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
  if (first == nullptr || size == 0) return true;
  for (uintptr_t at = AsNumber(first);; at += sizeof(ImgDelayDescr)) {
    ImgDelayDescr descriptor;
    if (!Read(AsAddress(at), &descriptor)) return false;
    if (descriptor.rvaHmod == 0) return true;
    // Old linkers wrote addresses in place of relative addresses.
    auto field = [&](DWORD value) -> PIMAGE_THUNK_DATA {
      return static_cast<PIMAGE_THUNK_DATA>((descriptor.grAttrs & dlattrRva)
                                                ? RVAToAddr(value)
                                                : AsAddress(static_cast<uintptr_t>(value)));
    };
    LPCSTR module_name = ReadText(field(descriptor.rvaDLLName));
    if (module_name == nullptr) return false;
    if (!callback(*this, static_cast<PImgDelayDescr>(AsAddress(at)), module_name,
                  field(descriptor.rvaINT), field(descriptor.rvaIAT), field(descriptor.rvaBoundIAT),
                  field(descriptor.rvaUnloadIAT), cookie)) {
      return false;
    }
  }
}

bool PEImage::EnumOneDelayImportChunk(EnumDelayImportsFunction callback,
                                      PImgDelayDescr delay_descriptor, LPCSTR module_name,
                                      PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat,
                                      PVOID cookie) const {
  // The descriptor is read again because the caller supplies the pointer, and its attribute bit
  // also decides how the thunks of the name table are to be read.
  ImgDelayDescr descriptor;
  if (!Read(delay_descriptor, &descriptor)) return false;
  return EnumThunks(name_table, iat, (descriptor.grAttrs & dlattrRva) != 0,
                    [&](DWORD ordinal, LPCSTR name, DWORD hint, PIMAGE_THUNK_DATA iat_entry) {
                      return callback(*this, delay_descriptor, module_name, ordinal, name, hint,
                                      iat_entry, cookie);
                    });
}

bool PEImage::EnumAllDelayImports(EnumDelayImportsFunction callback, PVOID cookie) const {
  AllDelayImportsContext context = {callback, cookie};
  return EnumDelayImportChunks(&ProcessDelayImportChunk, &context);
}

bool PEImage::EnumRelocs(EnumRelocsFunction callback, PVOID cookie) const {
  const DWORD size = GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  const void* first = GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  if (first == nullptr || size < sizeof(IMAGE_BASE_RELOCATION)) return true;
  // Linkers end the table with the directory, not always with an empty block.
  const uint64_t end = uint64_t{AsNumber(first)} + size;
  for (uint64_t at = AsNumber(first); at + sizeof(IMAGE_BASE_RELOCATION) <= end;) {
    IMAGE_BASE_RELOCATION block;
    if (!Read(AsAddress(static_cast<uintptr_t>(at)), &block)) return false;
    if (block.SizeOfBlock == 0) return true;
    // Blocks smaller than their own header are refused; otherwise the subtraction for the entry
    // count would wrap round.
    if (block.SizeOfBlock < sizeof(block)) return false;
    const BYTE* entries =
        static_cast<const BYTE*>(AsAddress(static_cast<uintptr_t>(at) + sizeof(block)));
    // A block of 12 bytes holds (12 - 8) / 2 = 2 entries.
    const size_t count = (block.SizeOfBlock - sizeof(block)) / sizeof(WORD);
    if (!IsReadable(entries, count * sizeof(WORD))) return false;
    for (size_t i = 0; i < count; ++i) {
      WORD entry;
      std::memcpy(&entry, entries + i * sizeof(WORD), sizeof(entry));
      // The low 12 bits are the offset in the page and the high 4 the relocation type. In a block
      // for page 0x1000, entry 0x3A10 is type 3 at RVA 0x1A10. Padding entries of type 0 are
      // passed on too, so the callback has to skip them.
      PVOID address = RVAToAddr(block.VirtualAddress + (entry & 0x0FFF));
      if (!callback(*this, static_cast<WORD>(entry >> 12), address, cookie)) return false;
    }
    at += block.SizeOfBlock;
  }
  return true;
}

bool PEImage::VerifyMagic() const {
  IMAGE_DOS_HEADER dos;
  Layout layout;
  if (!Read(module_, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !ReadLayout(&layout)) {
    return false;
  }
  // No further bounds check is needed: ReadLayout has shown that the signature and the file header
  // lie inside the mapping.
  const BYTE* nt = reinterpret_cast<const BYTE*>(module_) + layout.nt_offset;
  DWORD signature;
  IMAGE_FILE_HEADER file;
  std::memcpy(&signature, nt, sizeof(signature));
  std::memcpy(&file, nt + sizeof(signature), sizeof(file));
  return signature == IMAGE_NT_SIGNATURE &&
         (file.SizeOfOptionalHeader == sizeof(IMAGE_OPTIONAL_HEADER32) ||
          file.SizeOfOptionalHeader == sizeof(IMAGE_OPTIONAL_HEADER64)) &&
         (layout.optional_magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC ||
          layout.optional_magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC);
}

bool PEImage::ImageRVAToOnDiskOffset(DWORD rva, DWORD* on_disk_offset) const {
  return ImageAddrToOnDiskOffset(LoadedAddr(rva), on_disk_offset);
}

// Takes an address in the loaded layout and gives its position in the file. For a section at RVA
// 0x1000 with raw data at 0x400, RVA 0x1234 becomes 0x400 + 0x234 = 0x634. Addresses outside the
// sections, such as those in the headers, give false.
bool PEImage::ImageAddrToOnDiskOffset(LPVOID address, DWORD* on_disk_offset) const {
  if (address == nullptr) return false;
  IMAGE_SECTION_HEADER header;
  PIMAGE_SECTION_HEADER section = GetImageSectionFromAddr(address);
  if (section == nullptr || !Read(section, &header)) return false;
  const uint64_t offset = uint64_t{header.PointerToRawData} +
                          (AsNumber(address) - AsNumber(LoadedAddr(header.VirtualAddress)));
  if (offset > std::numeric_limits<DWORD>::max()) return false;
  *on_disk_offset = static_cast<DWORD>(offset);
  return true;
}

// For an image mapped as a plain file: the RVA is taken to its section and from there to a file
// position. The result is not checked against the mapped size, so reads through it still have to
// pass IsReadable.
PVOID PEImageAsData::RVAToAddr(DWORD rva) const {
  if (rva == 0) return nullptr;
  DWORD offset;
  if (!ImageRVAToOnDiskOffset(rva, &offset)) return nullptr;
  return AsAddress(AsNumber(module()) + offset);
}

}  // namespace win
}  // namespace cr_base
