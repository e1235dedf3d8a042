// PEImage: reads the headers, sections, exports, imports, delayed imports and relocations of a
// PE module, and converts its addresses to file offsets. PEImageAsData reads a module mapped as
// a plain data file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

namespace cr_base {
namespace win {

// Every read is checked against the mapped size first: structures, tables and texts that do
// not lie wholly inside the mapping are never read. A module whose headers do not fit has no
// sections and no directories; a walk that meets a record outside the mapping stops and
// returns false. Thunk tables are 32 or 64 bits wide as the image's optional header says; the
// PIMAGE_THUNK_DATA pointers handed to callbacks point at entries of that width.
class PEImage {
 public:
  // Each callback returns true to go on and false to stop the walk.
  typedef bool (*EnumSectionsFunction)(const PEImage& image, PIMAGE_SECTION_HEADER header,
                                       PVOID section_start, DWORD section_size, PVOID cookie);
  // `function` is null for a forwarded export, whose target text `forward` then holds.
  typedef bool (*EnumExportsFunction)(const PEImage& image, DWORD ordinal, DWORD hint, LPCSTR name,
                                      PVOID function, LPCSTR forward, PVOID cookie);
  typedef bool (*EnumImportChunksFunction)(const PEImage& image, LPCSTR module,
                                           PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat,
                                           PVOID cookie);
  // `name` is null for an import by ordinal.
  typedef bool (*EnumImportsFunction)(const PEImage& image, LPCSTR module, DWORD ordinal,
                                      LPCSTR name, DWORD hint, PIMAGE_THUNK_DATA iat, PVOID cookie);
  typedef bool (*EnumDelayImportChunksFunction)(const PEImage& image,
                                                PImgDelayDescr delay_descriptor, LPCSTR module,
                                                PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat,
                                                PIMAGE_THUNK_DATA bound_iat,
                                                PIMAGE_THUNK_DATA unload_iat, PVOID cookie);
  typedef bool (*EnumDelayImportsFunction)(const PEImage& image, PImgDelayDescr delay_descriptor,
                                           LPCSTR module, DWORD ordinal, LPCSTR name, DWORD hint,
                                           PIMAGE_THUNK_DATA iat, PVOID cookie);
  typedef bool (*EnumRelocsFunction)(const PEImage& image, WORD type, PVOID address, PVOID cookie);

  // `module` is the start of the image as loaded (sections at their relative virtual
  // addresses), `mapped_size` the bytes readable from there.
  PEImage(HMODULE module, size_t mapped_size);
  PEImage(const void* module, size_t mapped_size);
  virtual ~PEImage() = default;
  PEImage(const PEImage&) = default;
  PEImage& operator=(const PEImage&) = default;

  HMODULE module() const { return module_; }
  size_t mapped_size() const { return mapped_size_; }
  void set_module(HMODULE module, size_t mapped_size);

  // Null when the DOS header does not fit.
  PIMAGE_DOS_HEADER GetDosHeader() const;
  // The base plus e_lfanew; null unless the signature, the file header and the optional header
  // (as long as the file header says) fit.
  PIMAGE_NT_HEADERS GetNTHeaders() const;
  // The section headers that lie inside the mapping, at most NumberOfSections.
  WORD GetNumSections() const;
  // Null when `section` is not below GetNumSections().
  PIMAGE_SECTION_HEADER GetSectionHeader(UINT section) const;
  // Both 0 (null) for a directory the optional header does not hold.
  DWORD GetImageDirectoryEntrySize(UINT directory) const;
  PVOID GetImageDirectoryEntryAddr(UINT directory) const;
  // The first section whose in-memory range holds `address`.
  PIMAGE_SECTION_HEADER GetImageSectionFromAddr(PVOID address) const;
  // The first section whose 8-character name equals `section_name` without regard to case.
  PIMAGE_SECTION_HEADER GetImageSectionHeaderByName(LPCSTR section_name) const;

  // `name` points at an export's name, or is an ordinal of 0xFFFF or less in its place.
  PDWORD GetExportEntry(LPCSTR name) const;
  // All bits set for an export forwarded to another module.
  FARPROC GetProcAddress(LPCSTR function_name) const;
  bool GetProcOrdinal(LPCSTR function_name, WORD* ordinal) const;

  bool EnumSections(EnumSectionsFunction callback, PVOID cookie) const;
  bool EnumExports(EnumExportsFunction callback, PVOID cookie) const;
  bool EnumAllImports(EnumImportsFunction callback, PVOID cookie) const;
  bool EnumImportChunks(EnumImportChunksFunction callback, PVOID cookie) const;
  bool EnumOneImportChunk(EnumImportsFunction callback, LPCSTR module_name,
                          PIMAGE_THUNK_DATA name_table, PIMAGE_THUNK_DATA iat, PVOID cookie) const;
  bool EnumAllDelayImports(EnumDelayImportsFunction callback, PVOID cookie) const;
  bool EnumDelayImportChunks(EnumDelayImportChunksFunction callback, PVOID cookie) const;
  bool EnumOneDelayImportChunk(EnumDelayImportsFunction callback, PImgDelayDescr delay_descriptor,
                               LPCSTR module_name, PIMAGE_THUNK_DATA name_table,
                               PIMAGE_THUNK_DATA iat, PVOID cookie) const;
  bool EnumRelocs(EnumRelocsFunction callback, PVOID cookie) const;

  // The DOS and NT signatures, a 32- or 64-bit optional header and its size.
  bool VerifyMagic() const;

  // Null for 0; the base plus `rva` otherwise.
  virtual PVOID RVAToAddr(DWORD rva) const;

  bool ImageRVAToOnDiskOffset(DWORD rva, DWORD* on_disk_offset) const;
  // `address` is an address of the image as loaded.
  bool ImageAddrToOnDiskOffset(LPVOID address, DWORD* on_disk_offset) const;

 private:
  // Where the headers lie, once they are known to fit.
  struct Layout {
    size_t nt_offset = 0;
    WORD optional_magic = 0;
    size_t directory_offset = 0;
    DWORD directory_count = 0;
    size_t sections_offset = 0;
    WORD section_count = 0;
  };
  using ThunkVisitor =
      std::function<bool(DWORD ordinal, LPCSTR name, DWORD hint, PIMAGE_THUNK_DATA iat)>;

  bool ReadLayout(Layout* layout) const;
  bool ReadDirectory(UINT directory, IMAGE_DATA_DIRECTORY* entry) const;
  bool ReadSection(UINT section, IMAGE_SECTION_HEADER* header) const;
  // True when the `size` bytes at `address` lie inside the mapping.
  bool IsReadable(const void* address, size_t size) const;
  template <typename T>
  bool Read(const void* address, T* out) const;
  // The text at `address` when it ends inside the mapping, else null.
  LPCSTR ReadText(const void* address) const;
  // The base plus `rva` whatever the kind of image: the address as loaded.
  PVOID LoadedAddr(DWORD rva) const;
  // The bytes of one thunk: 4 or 8, 0 when the optional header says neither.
  size_t ThunkSize() const;
  // Walks a name table and the address table beside it. With `relative`, hint-and-name
  // records are found through RVAToAddr, else at the address the thunk holds.
  bool EnumThunks(const void* name_table, const void* iat, bool relative,
                  const ThunkVisitor& visit) const;

  HMODULE module_;
  size_t mapped_size_;
};

// A module mapped as a data file: the sections lie at their file offsets.
class PEImageAsData : public PEImage {
 public:
  PEImageAsData(HMODULE module, size_t mapped_size) : PEImage(module, mapped_size) {}
  PEImageAsData(const void* module, size_t mapped_size) : PEImage(module, mapped_size) {}

  // The address of `rva` in the file; null for 0 or an address in no section.
  PVOID RVAToAddr(DWORD rva) const override;
};

}  // namespace win
}  // namespace cr_base
