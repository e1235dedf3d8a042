// The renderer's functions, read from its ELF symbol table, against the function order's list.
#include "bench/function_order_share.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace bench {
namespace {

// Counts how many distinct names of an order file are functions in a program's symbol table. The
// whole program is read into one string, DefinedFunctions walks its section headers to the symbol
// table and collects names, and MeasureFunctionOrderShare looks each listed name up in that set.
// The names are views into the string, so it must outlive the set.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The names of the functions the 64-bit ELF image defines, as its symbol table (.symtab, the
// linker's full one) holds them; none when the image has no such table.
std::optional<std::unordered_set<std::string_view>> DefinedFunctions(const std::string& image) {
  // Subtracts instead of adding offset and size, because a sum of two 64-bit values from the file
  // could wrap around and pass.
  const auto fits = [&image](uint64_t offset, uint64_t size) {
    return offset <= image.size() && size <= image.size() - offset;
  };
  Elf64_Ehdr header;
  if (!fits(0, sizeof(header))) return std::nullopt;
  std::memcpy(&header, image.data(), sizeof(header));
  // The entry size must equal sizeof(Elf64_Shdr) because section() steps by that size, and the
  // check of the whole table lets it copy any index below e_shnum without a further test.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr) ||
      !fits(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
    return std::nullopt;
  }
  const auto section = [&](size_t index) {
    Elf64_Shdr found;
    std::memcpy(&found, image.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof(found));
    return found;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    // For a symbol table, sh_link is the index of the section that holds its names.
    if (symbols.sh_type != SHT_SYMTAB || symbols.sh_link >= header.e_shnum) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    if (!fits(symbols.sh_offset, symbols.sh_size) || !fits(strings.sh_offset, strings.sh_size)) {
      return std::nullopt;
    }
    const std::string_view names(image.data() + strings.sh_offset, strings.sh_size);
    std::unordered_set<std::string_view> functions;
    for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data() + symbols.sh_offset + at, sizeof(symbol));
      const int type = ELF64_ST_TYPE(symbol.st_info);
      // An undefined symbol is only a reference to a function from elsewhere, so it doesn't count
      // as held.
      if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF ||
          symbol.st_name >= names.size()) {
        continue;
      }
      // A name ends at its zero byte; if there is none, find gives npos and the name runs to the
      // end of the table.
      const std::string_view rest = names.substr(symbol.st_name);
      functions.insert(rest.substr(0, rest.find('\0')));
    }
    return functions;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FunctionOrderShare> MeasureFunctionOrderShare(const std::string& program,
                                                            const std::string& order_file) {
  const std::optional<std::string> image = ReadWholeFile(program);
  std::ifstream list(order_file);
  if (!image || !list) return std::nullopt;
  const std::optional<std::unordered_set<std::string_view>> functions = DefinedFunctions(*image);
  if (!functions) return std::nullopt;
  FunctionOrderShare share;
  std::unordered_set<std::string> seen;
  for (std::string name; std::getline(list, name);) {
    // Blank lines and repeats are skipped, so the lines a, a, b give listed = 2.
    if (name.empty() || !seen.insert(name).second) continue;
    ++share.listed;
    share.held += functions->count(name) != 0 ? 1 : 0;
  }
  return share;
}

}  // namespace bench
