// The Windows rules that split a command line into arguments, and CommandLineToArgvW over them.
#include "kernel/command_line_split.h"

#include <shellapi.h>

#include <cwchar>

namespace win_stand_in {
namespace {

// Turns a command line into a list of arguments and packs such a list into one allocated block.
// SplitCommandLine walks the text with a single index, taking the program first, where backslashes
// are ordinary characters, and then the later arguments under the backslash and quote rules.
// CommandLineToArgvW lays the result out as pointers followed by their texts.
bool IsArgumentSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& text) {
  std::vector<std::wstring> args;
  size_t i = 0;
  std::wstring program;
  if (i < text.size() && text[i] == L'"') {
    const size_t close = text.find(L'"', i + 1);
    program = text.substr(i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1);
    // An unclosed quote takes the rest of the line. Text touching the closing quote still joins
    // the program in the next loop: "a b"c gives a bc.
    i = close == std::wstring::npos ? text.size() : close + 1;
  }
  while (i < text.size() && !IsArgumentSpace(text[i])) program.push_back(text[i++]);
  // Added even when empty, so a line that starts with a blank has an empty first argument.
  args.push_back(program);

  while (true) {
    while (i < text.size() && IsArgumentSpace(text[i])) ++i;
    if (i >= text.size()) break;
    std::wstring arg;
    bool in_quotes = false;
    while (i < text.size() && (in_quotes || !IsArgumentSpace(text[i]))) {
      if (text[i] == L'\\') {
        size_t end = i;
        while (end < text.size() && text[end] == L'\\') ++end;
        const size_t count = end - i;
        // Three backslashes and a quote give one backslash and a literal quote, which ++end skips.
        // After an even run the quote is left for the next pass, which toggles quoting.
        if (end < text.size() && text[end] == L'"') {
          arg.append(count / 2, L'\\');
          if (count % 2 == 1) {
            arg.push_back(L'"');
            ++end;
          }
        } else {
          arg.append(count, L'\\');
        }
        i = end;
      } else if (text[i] == L'"') {
        // The pair leaves quoting on, so "a""b" gives a"b. Outside quotes a lone "" switches
        // quoting on and off and yields an empty argument.
        if (in_quotes && i + 1 < text.size() && text[i + 1] == L'"') {
          arg.push_back(L'"');
          i += 2;
        } else {
          in_quotes = !in_quotes;
          ++i;
        }
      } else {
        arg.push_back(text[i++]);
      }
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace win_stand_in

LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* arg_count) {
  if (arg_count == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::wstring> args;
  if (command_line == nullptr || *command_line == 0) {
    // An empty line stands for the executable alone.
    std::wstring path(MAX_PATH * 4, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    args.push_back(path);
  } else {
    args = win_stand_in::SplitCommandLine(command_line);
  }
  // One block: the pointer array, ended by null, then the texts it points to.
  size_t size = (args.size() + 1) * sizeof(LPWSTR);
  for (const std::wstring& arg : args) size += (arg.size() + 1) * sizeof(wchar_t);
  auto* block = static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED, size));
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* text = reinterpret_cast<wchar_t*>(block + args.size() + 1);
  for (size_t i = 0; i < args.size(); ++i) {
    block[i] = text;
    // Copies the terminator too, matching the + 1 per text in the size computed above.
    std::wmemcpy(text, args[i].c_str(), args[i].size() + 1);
    text += args[i].size() + 1;
  }
  block[args.size()] = nullptr;
  *arg_count = static_cast<int>(args.size());
  // The texts live inside the block, so one LocalFree of this pointer releases everything.
  return block;
}
