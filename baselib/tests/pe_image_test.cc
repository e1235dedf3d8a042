/*
 * Checks PEImage and PEImageAsData against a small module built in memory, in 32-bit and 64-bit
 * form, laid out as loaded or as on disk. Helper functions run the callback walks and gather what
 * they report into vectors, which the tests compare with the expected entries. The fixture turns
 * RVAs into pointers within the bytes under test, so one set of expectations serves the four
 * variants. Truncated and damaged copies then check where a walk ends and what it returns. The
 * images only point into the module's bytes, so those bytes must outlive them.
 */
#include "base/win/pe_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file_test_util.h"
#include "pe_test_image.h"

namespace cr_base {
namespace win {
namespace {

using pe_test::kDataFileOffset;
using pe_test::kDataRva;
using pe_test::kTextFileOffset;
using pe_test::kTextRva;

// One callback's arguments with the texts copied. A forwarded export has a null function and a
// forward text; an export without a name has an empty one.
struct Export {
  DWORD ordinal;
  DWORD hint;
  std::string name;
  PVOID function;
  std::string forward;
  bool operator==(const Export&) const = default;
};

// An import by name carries a hint and ordinal 0; an import by ordinal has an empty name and hint
// 0. iat is the address of its slot, not the slot's content.
struct Import {
  std::string module;
  DWORD ordinal;
  std::string name;
  DWORD hint;
  PVOID iat;
  bool operator==(const Import&) const = default;
};

struct Relocation {
  WORD type;
  PVOID address;
  bool operator==(const Relocation&) const = default;
};

// Building a std::string from null is undefined, so null becomes empty. Null and empty texts
// therefore look the same in the comparisons.
std::string TextOrEmpty(LPCSTR text) { return text ? text : ""; }

// The lambda captures nothing so that it converts to a plain callback, and the vector travels
// through the cookie. It returns true each time, so a false in result comes from the walk itself
// and not from the callback.
std::vector<Export> Exports(const PEImage& image, bool* result = nullptr) {
  std::vector<Export> found;
  bool walked = image.EnumExports(
      [](const PEImage&, DWORD ordinal, DWORD hint, LPCSTR name, PVOID function, LPCSTR forward,
         PVOID cookie) {
        static_cast<std::vector<Export>*>(cookie)->push_back(
            {ordinal, hint, TextOrEmpty(name), function, TextOrEmpty(forward)});
        return true;
      },
      &found);
  if (result) *result = walked;
  return found;
}

// Gathers imports by the same cookie scheme as Exports. The module name goes into a std::string
// unguarded, so the walk must pass a non-null one.
std::vector<Import> Imports(const PEImage& image, bool* result = nullptr) {
  std::vector<Import> found;
  bool walked = image.EnumAllImports(
      [](const PEImage&, LPCSTR module, DWORD ordinal, LPCSTR name, DWORD hint,
         PIMAGE_THUNK_DATA iat, PVOID cookie) {
        static_cast<std::vector<Import>*>(cookie)->push_back(
            {module, ordinal, TextOrEmpty(name), hint, iat});
        return true;
      },
      &found);
  if (result) *result = walked;
  return found;
}

std::vector<Import> DelayImports(const PEImage& image, bool* result = nullptr) {
  std::vector<Import> found;
  bool walked = image.EnumAllDelayImports(
      [](const PEImage&, PImgDelayDescr, LPCSTR module, DWORD ordinal, LPCSTR name, DWORD hint,
         PIMAGE_THUNK_DATA iat, PVOID cookie) {
        static_cast<std::vector<Import>*>(cookie)->push_back(
            {module, ordinal, TextOrEmpty(name), hint, iat});
        return true;
      },
      &found);
  if (result) *result = walked;
  return found;
}

std::vector<Relocation> Relocations(const PEImage& image, bool* result = nullptr) {
  std::vector<Relocation> found;
  bool walked = image.EnumRelocs(
      [](const PEImage&, WORD type, PVOID address, PVOID cookie) {
        static_cast<std::vector<Relocation>*>(cookie)->push_back({type, address});
        return true;
      },
      &found);
  if (result) *result = walked;
  return found;
}

// Besides collecting names, checks for each section that the reported start and size agree with
// its header, so each test that calls it repeats that check.
std::vector<std::string> SectionNames(const PEImage& image) {
  std::vector<std::string> names;
  image.EnumSections(
      [](const PEImage& image, PIMAGE_SECTION_HEADER header, PVOID start, DWORD size,
         PVOID cookie) {
        EXPECT_EQ(start, image.RVAToAddr(header->VirtualAddress));
        EXPECT_EQ(size, header->Misc.VirtualSize);
        // A section name fills up to 8 bytes and has no terminator when it uses them all. Taking
        // exactly 8 and then cutting at the first zero turns ".text" plus three zeros into
        // ".text".
        static_cast<std::vector<std::string>*>(cookie)->push_back(
            std::string(reinterpret_cast<const char*>(header->Name), 8).c_str());
        return true;
      },
      &names);
  return names;
}

// One variant of the built module: 32 or 64 bits, read as loaded or as a data file.
struct Variant {
  bool pe32_plus;
  bool as_data;
};

// Each test gets a newly built module, so bytes changed by one test do not reach another.
class PEImageTest : public testing::TestWithParam<Variant> {
 protected:
  PEImageTest() : built_(pe_test::BuildPeTestImage(GetParam().pe32_plus)) {}

  std::vector<uint8_t>& Bytes() { return GetParam().as_data ? built_.file : built_.loaded; }

  // Makes a new view over the same bytes at each call; a test that edits the bytes asks for
  // another image afterwards.
  std::unique_ptr<PEImage> Image() { return MakeImage(Bytes().data(), Bytes().size()); }

  // Takes the size separately so that tests can pass cut or damaged buffers, and picks the class
  // that matches the layout of the variant.
  std::unique_ptr<PEImage> MakeImage(const uint8_t* bytes, size_t size) {
    if (GetParam().as_data) return std::make_unique<PEImageAsData>(bytes, size);
    return std::make_unique<PEImage>(bytes, size);
  }

  // Where an RVA of the module lies in the bytes under test.
  PVOID At(DWORD rva) {
    // In the loaded layout the RVA is the offset. In the file layout the section's RVA is swapped
    // for its file offset, so kTextRva + 0x10 becomes kTextFileOffset + 0x10. The RVA must lie in
    // one of the two sections, since header addresses have no case here.
    DWORD offset = rva;
    if (GetParam().as_data) {
      offset =
          rva >= kDataRva ? rva - kDataRva + kDataFileOffset : rva - kTextRva + kTextFileOffset;
    }
    return Bytes().data() + offset;
  }

  // Thunks are as wide as the module's pointers, whatever the width of the test program.
  size_t ThunkSize() const { return GetParam().pe32_plus ? 8 : 4; }

  pe_test::PeTestImage built_;
};

TEST_P(PEImageTest, HeadersAndSectionsOfTheBuiltModule) {
  auto image = Image();
  EXPECT_TRUE(image->VerifyMagic());
  // The builder puts the NT headers straight after the DOS header.
  EXPECT_EQ(static_cast<void*>(image->GetNTHeaders()), Bytes().data() + sizeof(IMAGE_DOS_HEADER));
  ASSERT_EQ(image->GetNumSections(), 2);
  // Valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(image->GetSectionHeader(2), nullptr);
  EXPECT_EQ(SectionNames(*image), (std::vector<std::string>{".text", ".rdata"}));
  // Section names match without regard to case, but only as a whole: ".rdat" finds nothing.
  EXPECT_EQ(image->GetImageSectionHeaderByName(".RData"), image->GetSectionHeader(1));
  EXPECT_EQ(image->GetImageSectionHeaderByName(".rdat"), nullptr);
  EXPECT_EQ(image->GetImageSectionHeaderByName(nullptr), nullptr);
  // Sections are ranges of the module as loaded.
  auto* base = static_cast<uint8_t*>(static_cast<void*>(image->module()));
  EXPECT_EQ(image->GetImageSectionFromAddr(base + kDataRva + 5), image->GetSectionHeader(1));
  // The code section is 0x20 bytes long, so 0x1F is its last byte and 0x20 is already outside.
  EXPECT_EQ(image->GetImageSectionFromAddr(base + kTextRva + 0x1F), image->GetSectionHeader(0));
  EXPECT_EQ(image->GetImageSectionFromAddr(base + kTextRva + 0x20), nullptr);
  EXPECT_EQ(image->GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_EXPORT),
            At(built_.export_directory));
  EXPECT_EQ(image->GetImageDirectoryEntryAddr(IMAGE_DIRECTORY_ENTRY_RESOURCE), nullptr);
  // One relocation block: an 8-byte header and four 2-byte entries make 16.
  EXPECT_EQ(image->GetImageDirectoryEntrySize(IMAGE_DIRECTORY_ENTRY_BASERELOC), 16u);
  // The count itself is the first invalid index and yields 0.
  EXPECT_EQ(image->GetImageDirectoryEntrySize(IMAGE_NUMBEROF_DIRECTORY_ENTRIES), 0u);
}

TEST_P(PEImageTest, ExportsByNameOrdinalAndForwarder) {
  auto image = Image();
  bool walked = false;
  // Ordinal 7 is absent from the list because the walk passes over a slot that exports nothing.
  // The hint is the position in the name table, so the nameless ordinal 9 has 0.
  EXPECT_EQ(Exports(*image, &walked), (std::vector<Export>{{5, 0, "Alpha", At(kTextRva), ""},
                                                           {6, 1, "Beta", At(kTextRva + 0x10), ""},
                                                           {8, 2, "Gamma", nullptr, "other.Gamma"},
                                                           {9, 0, "", At(kTextRva + 0x18), ""}}));
  EXPECT_TRUE(walked);

  EXPECT_EQ(reinterpret_cast<void*>(image->GetProcAddress("Beta")), At(kTextRva + 0x10));
  // A forwarder has no code in this module. The result has all bits set, which callers must tell
  // apart from both null and a real function.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(image->GetProcAddress("Gamma")), UINTPTR_MAX);
  // "Beta2" extends an existing name and "A" begins one; neither may match.
  EXPECT_EQ(image->GetProcAddress("Beta2"), nullptr);
  EXPECT_EQ(image->GetProcAddress("A"), nullptr);
  // As with the Windows function of this name, a small integer cast to a string pointer means an
  // ordinal.
  EXPECT_EQ(reinterpret_cast<void*>(image->GetProcAddress(reinterpret_cast<LPCSTR>(9))),
            At(kTextRva + 0x18));
  // The ordinals run from 5 to 9, so 10 and 4 probe just past either end.
  EXPECT_EQ(image->GetExportEntry(reinterpret_cast<LPCSTR>(10)), nullptr);
  EXPECT_EQ(image->GetExportEntry(reinterpret_cast<LPCSTR>(4)), nullptr);

  WORD ordinal = 0;
  EXPECT_TRUE(image->GetProcOrdinal("Alpha", &ordinal));
  EXPECT_EQ(ordinal, 5);
  EXPECT_TRUE(image->GetProcOrdinal("Gamma", &ordinal));
  EXPECT_EQ(ordinal, 8);
  // An ordinal is its own answer, without the name table.
  EXPECT_TRUE(image->GetProcOrdinal(reinterpret_cast<LPCSTR>(500), &ordinal));
  EXPECT_EQ(ordinal, 500);
  EXPECT_FALSE(image->GetProcOrdinal("Delta", &ordinal));

  // A stop from the callback stops the walk.
  int calls = 0;
  // The callback returns true for the first export (1 < 2) and false for the second (2 < 2), so
  // exactly two calls are expected and the walk reports false.
  EXPECT_FALSE(image->EnumExports([](const PEImage&, DWORD, DWORD, LPCSTR, PVOID, LPCSTR,
                                     PVOID cookie) { return ++*static_cast<int*>(cookie) < 2; },
                                  &calls));
  EXPECT_EQ(calls, 2);
}

TEST_P(PEImageTest, ImportsAndDelayedImports) {
  auto image = Image();
  // The address table follows the name table, which holds two thunks and a zero terminator. Three
  // thunks on is 24 bytes in the 64-bit module and 12 in the 32-bit one.
  PVOID iat = image->RVAToAddr(built_.import_name_table + 3 * static_cast<DWORD>(ThunkSize()));
  auto* iat_bytes = static_cast<uint8_t*>(iat);
  bool walked = false;
  EXPECT_EQ(Imports(*image, &walked),
            (std::vector<Import>{{"kernel32.dll", 0, "CreateFileW", 7, iat_bytes},
                                 {"kernel32.dll", 42, "", 0, iat_bytes + ThunkSize()}}));
  EXPECT_TRUE(walked);

  int chunks = 0;
  EXPECT_TRUE(image->EnumImportChunks(
      [](const PEImage&, LPCSTR module, PIMAGE_THUNK_DATA, PIMAGE_THUNK_DATA, PVOID cookie) {
        EXPECT_STREQ(module, "kernel32.dll");
        ++*static_cast<int*>(cookie);
        return true;
      },
      &chunks));
  // Chunks are counted per imported module, so the two kernel32.dll entries share one.
  EXPECT_EQ(chunks, 1);
  // Null tables and a null callback give false without anything being called.
  EXPECT_FALSE(image->EnumOneImportChunk(nullptr, "x", nullptr, nullptr, nullptr));

  std::vector<Import> delayed = DelayImports(*image, &walked);
  EXPECT_TRUE(walked);
  ASSERT_EQ(delayed.size(), 2u);
  EXPECT_EQ(delayed[0].module, "delayed.dll");
  EXPECT_EQ(delayed[0].name, "LateBound");
  EXPECT_EQ(delayed[0].hint, 3u);
  EXPECT_EQ(delayed[1].ordinal, 9u);
  EXPECT_EQ(delayed[1].name, "");
  // Compares the distance between the slots, not their addresses: consecutive imports lie one
  // thunk apart.
  EXPECT_EQ(static_cast<uint8_t*>(delayed[1].iat) - static_cast<uint8_t*>(delayed[0].iat),
            static_cast<ptrdiff_t>(ThunkSize()));
}

TEST_P(PEImageTest, RelocationsOfTheCodeBlock) {
  auto image = Image();
  const WORD type = pe_test::RelocationType(GetParam().pe32_plus);
  bool walked = false;
  // Three real relocations take 6 bytes after the 8-byte header, so an ABSOLUTE entry pads the
  // block to 16. The walk reports that padding too, at the start of the page, and callers that
  // apply relocations must skip the type.
  EXPECT_EQ(Relocations(*image, &walked),
            (std::vector<Relocation>{{type, At(kTextRva + 4)},
                                     {type, At(kTextRva + 8)},
                                     {type, At(kTextRva + 0xC)},
                                     {IMAGE_REL_BASED_ABSOLUTE, At(kTextRva)}}));
  EXPECT_TRUE(walked);
}

TEST_P(PEImageTest, DiskOffsetsOfLoadedAddresses) {
  auto image = Image();
  DWORD offset = 0;
  // The section's RVA is replaced by its file offset, so 4 bytes into .text stays 4 bytes into it
  // on disk. The answer is the same for both layouts.
  EXPECT_TRUE(image->ImageRVAToOnDiskOffset(kTextRva + 4, &offset));
  EXPECT_EQ(offset, kTextFileOffset + 4);
  EXPECT_TRUE(image->ImageRVAToOnDiskOffset(kDataRva + 0x10, &offset));
  EXPECT_EQ(offset, kDataFileOffset + 0x10);
  // The headers lie in no section.
  EXPECT_FALSE(image->ImageRVAToOnDiskOffset(0x100, &offset));
  EXPECT_FALSE(image->ImageAddrToOnDiskOffset(nullptr, &offset));
  // This call expects addresses as in a loaded module. In the file layout base + kDataRva is
  // therefore only arithmetic, not the place where the data lies.
  auto* base = static_cast<uint8_t*>(static_cast<void*>(image->module()));
  EXPECT_TRUE(image->ImageAddrToOnDiskOffset(base + kDataRva, &offset));
  EXPECT_EQ(offset, kDataFileOffset);
  // RVA 0 stands for an absent table, so it gives null and not the module's base.
  EXPECT_EQ(image->RVAToAddr(0), nullptr);
  EXPECT_EQ(image->RVAToAddr(kDataRva + 3), At(kDataRva + 3));
}

TEST_P(PEImageTest, ModuleWithoutTablesWalksNothing) {
  // Empty the export, import, delay-import and relocation entries of the data directory.
  auto* nt = Image()->GetNTHeaders();
  ASSERT_NE(nt, nullptr);
  auto* optional = reinterpret_cast<uint8_t*>(&nt->OptionalHeader);
  // The data directory starts 96 bytes into the 32-bit optional header and 112 into the 64-bit
  // one. The offset is picked by variant because the compiled header type has only the test
  // program's own width.
  const size_t directory = GetParam().pe32_plus ? 112 : 96;
  for (int entry : {IMAGE_DIRECTORY_ENTRY_EXPORT, IMAGE_DIRECTORY_ENTRY_IMPORT,
                    IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT, IMAGE_DIRECTORY_ENTRY_BASERELOC}) {
    std::memset(optional + directory + entry * sizeof(IMAGE_DATA_DIRECTORY), 0,
                sizeof(IMAGE_DATA_DIRECTORY));
  }
  auto image = Image();
  bool walked[4] = {};
  EXPECT_TRUE(Exports(*image, &walked[0]).empty());
  EXPECT_TRUE(Imports(*image, &walked[1]).empty());
  EXPECT_TRUE(DelayImports(*image, &walked[2]).empty());
  EXPECT_TRUE(Relocations(*image, &walked[3]).empty());
  // An absent table counts as a completed walk, so the result is true; false is kept for a damaged
  // table or a stop. The flags start false, so each true was written by a walk.
  for (bool result : walked) EXPECT_TRUE(result);
  WORD ordinal;
  // Without an export table even a bare ordinal is refused, unlike the ordinal 500 accepted for
  // the full module.
  EXPECT_FALSE(image->GetProcOrdinal(reinterpret_cast<LPCSTR>(5), &ordinal));
  EXPECT_EQ(image->GetProcAddress("Alpha"), nullptr);
}

// Every walk and look-up over the module cut at every length, each cut in a buffer of exactly
// that size so that a read past it is caught by the sanitizers. A cut never yields more than
// the whole module, and what it yields agrees with the whole.
TEST_P(PEImageTest, EveryTruncationReadsOnlyWhatIsThere) {
  auto whole = Image();
  const auto all_exports = Exports(*whole);
  const auto all_relocations = Relocations(*whole);
  const size_t full = Bytes().size();
  for (size_t length = 0; length <= full; ++length) {
    SCOPED_TRACE(length);
    // For length 0 one byte is allocated, while the image is still told that it has none.
    std::unique_ptr<uint8_t[]> cut(new uint8_t[length == 0 ? 1 : length]);
    std::memcpy(cut.get(), Bytes().data(), length);
    auto image = MakeImage(cut.get(), length);
    const bool valid = image->VerifyMagic();
    // The headers need 64 bytes of DOS header, 24 of signature and file header, and the optional
    // header: 328 bytes for the 64-bit module, 312 for the 32-bit one. Shorter cuts must not
    // verify, and from that length on they must.
    if (length < sizeof(IMAGE_DOS_HEADER) + 24 + (GetParam().pe32_plus ? 240 : 224)) {
      EXPECT_FALSE(valid);
      EXPECT_EQ(image->GetNTHeaders(), nullptr);
    } else {
      EXPECT_TRUE(valid);
    }
    EXPECT_LE(image->GetNumSections(), 2);
    SectionNames(*image);
    auto exports = Exports(*image);
    EXPECT_LE(exports.size(), all_exports.size());
    // Compared index by index: a cut walk may end early but may not skip an entry, so its result
    // is a prefix of the whole.
    for (size_t i = 0; i < exports.size(); ++i) {
      EXPECT_EQ(exports[i].ordinal, all_exports[i].ordinal);
      EXPECT_EQ(exports[i].name, all_exports[i].name);
    }
    EXPECT_LE(Imports(*image).size(), 2u);
    EXPECT_LE(DelayImports(*image).size(), 2u);
    EXPECT_LE(Relocations(*image).size(), all_relocations.size());
    // The results from here on are dropped; the calls are made only for the reads they do.
    image->GetProcAddress("Gamma");
    image->GetProcAddress("Beta");
    image->GetImageSectionHeaderByName(".rdata");
    DWORD offset;
    image->ImageRVAToOnDiskOffset(kDataRva + 0x40, &offset);
  }
  EXPECT_EQ(Exports(*MakeImage(Bytes().data(), full)).size(), all_exports.size());
}

// Hostile values in the tables: each walk ends with false or finds nothing, reading nothing
// outside the module.
TEST_P(PEImageTest, HostileFieldsEndTheWalk) {
  struct Case {
    const char* what;
    DWORD rva;         // where to write
    DWORD value;       // what to write there (32 bits)
    int walk;          // 0 exports, 1 imports, 2 delay imports, 3 relocations
    bool still_valid;  // whether the headers still verify
  };
  // Field positions are taken from the structure, so each case overwrites exactly one 32-bit
  // field.
  const DWORD functions_count =
      built_.export_directory + offsetof(IMAGE_EXPORT_DIRECTORY, NumberOfFunctions);
  const DWORD names_table =
      built_.export_directory + offsetof(IMAGE_EXPORT_DIRECTORY, AddressOfNames);
  const Case cases[] = {
      {"huge function count", functions_count, 0x3FFFFFFF, 0, true},
      {"names table outside", names_table, 0xFFFFFF00, 0, true},
      {"import name outside", built_.import_descriptors + 12, 0x7FFFFFF0, 1, true},
      {"import thunk outside", built_.import_name_table, 0x7FFFFFF0, 1, true},
      {"delay name outside", built_.delay_descriptors + 4, 0x10000000, 2, true},
      {"relocation block too short", built_.relocations + 4, 4, 3, true},
      {"relocation block too long", built_.relocations + 4, 0x7FFFFFF0, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case so that damage does not add up.
    pe_test::PeTestImage damaged = pe_test::BuildPeTestImage(GetParam().pe32_plus);
    std::vector<uint8_t>& bytes = GetParam().as_data ? damaged.file : damaged.loaded;
    // The damaged fields all lie in the data section, so one conversion is enough for the file
    // layout. A case aimed at the headers or the code would need its own.
    const DWORD at = GetParam().as_data ? c.rva - kDataRva + kDataFileOffset : c.rva;
    std::memcpy(bytes.data() + at, &c.value, sizeof(c.value));
    auto image = MakeImage(bytes.data(), bytes.size());
    EXPECT_EQ(image->VerifyMagic(), c.still_valid);
    // Starts true so that the final false must come from the walk.
    bool walked = true;
    switch (c.walk) {
      case 0:
        // Only the result counts here; unlike the other walks, this one is not required to come
        // back empty.
        Exports(*image, &walked);
        break;
      case 1:
        EXPECT_TRUE(Imports(*image, &walked).empty());
        break;
      case 2:
        EXPECT_TRUE(DelayImports(*image, &walked).empty());
        break;
      default:
        EXPECT_TRUE(Relocations(*image, &walked).empty());
        break;
    }
    EXPECT_FALSE(walked);
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, PEImageTest,
                         testing::Values(Variant{false, false}, Variant{true, false},
                                         Variant{false, true}, Variant{true, true}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           // Gives names such as Pe32Loaded and Pe64AsData. They must be unique
                           // and free of punctuation to serve as test names.
                           return std::string(info.param.pe32_plus ? "Pe64" : "Pe32") +
                                  (info.param.as_data ? "AsData" : "Loaded");
                         });

// Overwrites one 16-bit header field at a time in a loaded module of either width. The intact case
// writes the correct signature back, which shows that the writing itself does no harm.
TEST(PEImageHeaderTest, VerifyMagicChecksEachSignature) {
  struct Case {
    const char* what;
    size_t offset;
    WORD value;
    bool expected;
  };
  // Offsets count from the NT headers: after the 4-byte signature, the optional header's size lies
  // 16 bytes into the file header, and its magic at 24. The size 232 fits neither the 224 of a
  // 32-bit module nor the 240 of a 64-bit one.
  const size_t nt = sizeof(IMAGE_DOS_HEADER);
  const Case cases[] = {
      {"intact", 0, IMAGE_DOS_SIGNATURE, true},
      {"DOS signature", 0, 0x4D5A, false},
      {"NT signature", nt, 0x4551, false},
      {"optional header size", nt + 4 + 16, 232, false},
      {"optional header magic", nt + 24, 0x107, false},
      {"e_lfanew beyond the module", offsetof(IMAGE_DOS_HEADER, e_lfanew), 0x7FFF, false},
  };
  for (bool pe32_plus : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      pe_test::PeTestImage built = pe_test::BuildPeTestImage(pe32_plus);
      // Only two bytes are written. For e_lfanew that is the low half; the upper half is already
      // zero, so the field becomes 0x7FFF.
      std::memcpy(built.loaded.data() + c.offset, &c.value, sizeof(c.value));
      EXPECT_EQ(PEImage(built.loaded.data(), built.loaded.size()).VerifyMagic(), c.expected);
    }
  }
  // A negative e_lfanew, and no module at all.
  pe_test::PeTestImage built = pe_test::BuildPeTestImage(false);
  // The field is signed, so -64 would lead to before the buffer if it were added unchecked.
  const LONG negative = -64;
  std::memcpy(built.loaded.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), &negative,
              sizeof(negative));
  EXPECT_FALSE(PEImage(built.loaded.data(), built.loaded.size()).VerifyMagic());
  // A null module must count as empty even though a size of 100 is given.
  PEImage none(static_cast<HMODULE>(nullptr), 100);
  EXPECT_FALSE(none.VerifyMagic());
  EXPECT_EQ(none.GetNumSections(), 0);
  // With nothing to walk, the null callback is not called and the walk counts as complete.
  EXPECT_TRUE(none.EnumExports(nullptr, nullptr));
}

TEST(PEImageHeaderTest, SectionCountStopsAtTheMappingEnd) {
  pe_test::PeTestImage built = pe_test::BuildPeTestImage(true);
  const WORD many = 0xFFFF;
  // The section count follows the 4-byte signature and the 2-byte machine field.
  std::memcpy(built.loaded.data() + sizeof(IMAGE_DOS_HEADER) + 4 + 2, &many, sizeof(many));
  PEImage image(built.loaded.data(), built.loaded.size());
  // The section table starts after the 64-bit headers, at 64 + 24 + 240 = 328.
  const size_t table = sizeof(IMAGE_DOS_HEADER) + 24 + 240;
  // The claimed 65535 is cut down to the whole section headers that fit between the table and the
  // end of the bytes; the division drops a partial one.
  EXPECT_EQ(image.GetNumSections(), (built.loaded.size() - table) / sizeof(IMAGE_SECTION_HEADER));
  // Index 0xFFFE is below the claimed count but past the reduced one.
  EXPECT_EQ(image.GetSectionHeader(0xFFFE), nullptr);
}

// The module as a file, mapped as data through the file-mapping calls.
class PEImageMappedFileTest : public TempDirTest {};

TEST_F(PEImageMappedFileTest, ReadsAMappedFile) {
  pe_test::PeTestImage built = pe_test::BuildPeTestImage(false);
  FilePath path = Path("module.dll");
  WriteTestFile(path, std::string(built.file.begin(), built.file.end()));
  HANDLE file = CreateFileW(path.value().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  // The mapping keeps the file open by itself, so the handle can go at once.
  CloseHandle(file);
  ASSERT_NE(mapping, nullptr);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);

  // The size comes from the built file because a view is rounded up to whole pages.
  PEImageAsData image(view, built.file.size());
  EXPECT_TRUE(image.VerifyMagic());
  auto* bytes = static_cast<uint8_t*>(view);
  // Alpha is the first thing in .text, so in the file view it lies at that section's file offset.
  EXPECT_EQ(reinterpret_cast<void*>(image.GetProcAddress("Alpha")), bytes + kTextFileOffset);
  EXPECT_EQ(Imports(image).size(), 2u);
  EXPECT_EQ(DelayImports(image).size(), 2u);

  // The image points into the view, so it must not be used after this.
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));
}

}  // namespace
}  // namespace win
}  // namespace cr_base
