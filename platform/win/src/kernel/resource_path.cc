// Resource paths: '\' separates, and a missing path falls back to a case-insensitive match.
#include "kernel/resource_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

#include "win/kernel.h"

namespace win_stand_in {

namespace {

// Turns a Windows path into a UTF-8 one and, if nothing exists there, rebuilds it from left to
// right. Each component is looked up in the folder resolved so far, so a corrected folder name is
// used for the components below it. If "Res\Logo.PNG" is missing but res/logo.png exists, the path
// grows from "res" to "res/logo.png". Directory handles are owned by a smart pointer, which closes
// them on each return.
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using ScopedDir = std::unique_ptr<DIR, DirCloser>;

// lstat does not follow links, so a dangling link counts as existing and keeps its name.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The entry of `folder` that equals `name` without regard to case; the first in byte order when
// several do.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& name) {
  ScopedDir dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  // readdir promises no order, so the whole folder is read to find the smallest match.
  while (dirent* entry = readdir(dir.get())) {
    std::string candidate = entry->d_name;
    if (EqualIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

std::string ToUtf8WithSlashes(LPCWSTR path) {
  std::string out;
  if (path == nullptr || *path == 0) return out;
  // A length of -1 makes the size include the terminating null, which the second resize drops.
  int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return out;
  out.resize(size);
  WideCharToMultiByte(CP_UTF8, 0, path, -1, out.data(), size, nullptr, nullptr);
  out.resize(size - 1);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace

std::string ResolveResourcePath(LPCWSTR path) {
  std::string exact = ToUtf8WithSlashes(path);
  if (exact.empty() || Exists(exact)) return exact;

  std::string resolved = exact[0] == '/' ? "/" : "";
  bool matching = true;  // False once a component matched nothing: the rest cannot exist.
  size_t start = 0;
  // `start` ends up one past the size, which stops the loop even when the path ends in a slash.
  while (start <= exact.size()) {
    size_t end = exact.find('/', start);
    if (end == std::string::npos) end = exact.size();
    std::string component = exact.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    // Copied before the slash is added, so a relative path's first folder stays empty and is
    // opened as ".".
    std::string folder = resolved;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    std::string candidate = resolved + component;
    if (matching && component != "." && component != ".." && !Exists(candidate)) {
      std::optional<std::string> match = FindEntryIgnoringCase(folder, component);
      if (match) {
        candidate = resolved + *match;
      } else {
        matching = false;
      }
    }
    resolved = candidate;
  }
  return resolved;
}

}  // namespace win_stand_in
