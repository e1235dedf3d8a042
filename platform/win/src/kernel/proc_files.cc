// Reading the records of /proc that describe a process.
#include "kernel/proc_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace win_stand_in {

// Reads text records under /proc and picks values out of them. ReadProcFile builds the path for a
// process and ReadTextFile fetches the whole text, which FieldValue searches by key and
// ReadProcStat splits by position. A missing file or unusable text gives an empty optional.
std::optional<std::string> ReadProcFile(pid_t pid, const char* name) {
  return ReadTextFile("/proc/" + std::to_string(pid) + "/" + name);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, count);
  close(fd);
  // A read error discards the text gathered so far, so callers never get a partial record.
  if (count < 0) return std::nullopt;
  return text;
}

std::optional<uint64_t> FieldValue(const std::string& text, const char* key) {
  const std::string line_start = std::string("\n") + key;
  // The key must begin a line: either the first, which no newline precedes, or a later one.
  size_t at = text.compare(0, line_start.size() - 1, key) == 0 ? 0 : text.find(line_start);
  if (at == std::string::npos) return std::nullopt;
  // The search starts at the key, so the key itself must hold no digits. For "VmRSS:" followed by
  // "512 kB" the result is 512; the unit is ignored.
  at = text.find_first_of("0123456789", at);
  if (at == std::string::npos) return std::nullopt;
  return std::strtoull(text.c_str() + at, nullptr, 10);
}

std::optional<ProcStat> ReadProcStat(pid_t pid) {
  std::optional<std::string> text = ReadProcFile(pid, "stat");
  if (!text) return std::nullopt;
  // The name sits in parentheses and may itself hold parentheses and blanks.
  size_t open_paren = text->find('(');
  // The last parenthesis ends the name: "7 (a) b) S 1" gives "a) b", and the fields start at "S".
  size_t close_paren = text->rfind(')');
  if (open_paren == std::string::npos || close_paren == std::string::npos ||
      close_paren < open_paren) {
    return std::nullopt;
  }
  ProcStat stat;
  stat.name = text->substr(open_paren + 1, close_paren - open_paren - 1);
  // Fields from the third on: state, ppid, ...; the n-th field of proc(5) is at n - 3.
  std::istringstream rest(text->substr(close_paren + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  // The highest field read below is 22, at index 19, so 20 entries are needed.
  if (fields.size() < 20) return std::nullopt;
  auto number = [&fields](int proc_field) {
    return std::strtoll(fields[proc_field - 3].c_str(), nullptr, 10);
  };
  stat.state = fields[0][0];
  stat.parent = static_cast<pid_t>(number(4));
  stat.minor_faults = number(10);
  stat.major_faults = number(12);
  stat.user_ticks = number(14);
  stat.kernel_ticks = number(15);
  stat.nice = number(19);
  stat.threads = number(20);
  stat.start_ticks = number(22);
  return stat;
}

}  // namespace win_stand_in
