// Stack traces from the unwinder, named through the symbol tables of the modules' files, with
// no heap and only calls a signal handler may make (reads of files and writes).
#include "base/debug/stack_trace.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/files/scoped_file.h"

namespace cr_base {

namespace {

constexpr int kMaxFrames = 64;
constexpr size_t kSymbolsPerRead = 64;

// One output line, built on the stack.
class LineWriter {
 public:
  explicit LineWriter(int fd) : fd_(fd) {}

  void Text(const char* text) {
    while (*text && used_ < sizeof(line_)) line_[used_++] = *text++;
  }
  void Number(uintptr_t value, unsigned base) {
    char digits[sizeof(value) * 8];
    size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0);
    while (count > 0 && used_ < sizeof(line_)) line_[used_++] = digits[--count];
  }
  void Hex(uintptr_t value) {
    Text("0x");
    Number(value, 16);
  }
  // Writes the line and a line end.
  void End() {
    if (used_ == sizeof(line_)) --used_;
    line_[used_++] = '\n';
    for (size_t written = 0; written < used_;) {
      const ssize_t result = write(fd_, line_ + written, used_ - written);
      if (result <= 0) break;
      written += static_cast<size_t>(result);
    }
    used_ = 0;
  }

 private:
  const int fd_;
  char line_[512];
  size_t used_ = 0;
};

bool ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// The function symbol of `table` (a symbol table section) that holds `address`, with its name
// read from the table's string section.
bool FindInTable(int fd, const ElfW(Ehdr) & header, const ElfW(Shdr) & table, ElfW(Addr) address,
                 char* name, size_t name_size, ElfW(Addr) * start) {
  ElfW(Shdr) strings;
  if (table.sh_link >= header.e_shnum ||
      !ReadAt(fd, &strings, sizeof(strings), header.e_shoff + table.sh_link * sizeof(strings)))
    return false;
  ElfW(Sym) symbols[kSymbolsPerRead];
  const size_t count = table.sh_size / sizeof(ElfW(Sym));
  for (size_t first = 0; first < count; first += kSymbolsPerRead) {
    const size_t batch = std::min(kSymbolsPerRead, count - first);
    if (!ReadAt(fd, symbols, batch * sizeof(ElfW(Sym)),
                table.sh_offset + first * sizeof(ElfW(Sym))))
      return false;
    for (size_t i = 0; i < batch; ++i) {
      const ElfW(Sym)& symbol = symbols[i];
      if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF ||
          address < symbol.st_value || address - symbol.st_value >= symbol.st_size)
        continue;
      const ssize_t length = pread(fd, name, name_size - 1, strings.sh_offset + symbol.st_name);
      if (length <= 0) return false;
      name[length] = '\0';
      *start = symbol.st_value;
      return true;
    }
  }
  return false;
}

// Looks `address` (in the file's own address layout) up in the full symbol table of the ELF
// file at `path`, else in its dynamic symbol table.
bool FindFunction(const char* path, ElfW(Addr) address, char* name, size_t name_size,
                  ElfW(Addr) * start) {
  ScopedFD file(open(path, O_RDONLY | O_CLOEXEC));
  ElfW(Ehdr) header;
  if (!file.is_valid() || !ReadAt(file.get(), &header, sizeof(header), 0) ||
      memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_shentsize != sizeof(ElfW(Shdr)))
    return false;
  for (const ElfW(Word) wanted : {SHT_SYMTAB, SHT_DYNSYM}) {
    for (ElfW(Half) i = 0; i < header.e_shnum; ++i) {
      ElfW(Shdr) section;
      if (ReadAt(file.get(), &section, sizeof(section), header.e_shoff + i * sizeof(section)) &&
          section.sh_type == wanted &&
          FindInTable(file.get(), header, section, address, name, name_size, start))
        return true;
    }
  }
  return false;
}

void WriteFrame(LineWriter* line, int index, void* frame) {
  line->Text("#");
  line->Number(static_cast<uintptr_t>(index), 10);
  line->Text(" ");
  line->Hex(reinterpret_cast<uintptr_t>(frame));
  Dl_info info;
  link_map* module = nullptr;
  if (!dladdr1(frame, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module) {
    line->End();
    return;
  }
  // A return address follows its call: the byte before it lies in the calling function.
  const ElfW(Addr) address = reinterpret_cast<ElfW(Addr)>(frame) - 1 - module->l_addr;
  // The program's own module has no name in the list of loaded modules.
  const char* path = module->l_name[0] != '\0' ? module->l_name : "/proc/self/exe";
  char name[256];
  ElfW(Addr) start = 0;
  if (FindFunction(path, address, name, sizeof(name), &start)) {
    line->Text(" ");
    line->Text(name);
    line->Text("+");
    line->Hex(address + 1 - start);
  } else if (info.dli_sname) {
    line->Text(" ");
    line->Text(info.dli_sname);
    line->Text("+");
    line->Hex(reinterpret_cast<uintptr_t>(frame) - reinterpret_cast<uintptr_t>(info.dli_saddr));
  }
  if (info.dli_fname && info.dli_fname[0] != '\0') {
    line->Text(" (");
    line->Text(info.dli_fname);
    line->Text(")");
  }
  line->End();
}

}  // namespace

void PrepareStackTrace() {
  // The first unwinding loads the unwinder's library, which allocates.
  void* frame = nullptr;
  backtrace(&frame, 1);
}

void WriteStackTrace(int fd, const char* title) {
  LineWriter line(fd);
  line.Text(title);
  line.End();
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  for (int i = 0; i < count; ++i) WriteFrame(&line, i, frames[i]);
}

}  // namespace cr_base
