// CommandLine: parsing, querying and building command lines.
#include "base/command_line.h"

#include <shellapi.h>

#include <algorithm>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace cr_base {

// Keeps a command line in two forms: `argv_`, the ordered texts with the program at index 0, and
// `switches_`, a map from lower-case names without prefix to values. Parsing trims each argument
// and sends it to AppendSwitchNative or AppendArgNative, the same methods callers use to build a
// line. `begin_args_` is the index in `argv_` where plain arguments start; new switches are
// inserted there and move it on. GetCommandLineString turns `argv_` back into one quoted string.
// The process-wide instance is null until Init and again after Reset.
CommandLine* CommandLine::current_process_commandline_ = nullptr;

namespace {

typedef CommandLine::StringType StringType;

const CommandLine::CharType kSwitchTerminator[] = L"--";
const CommandLine::CharType kSwitchValueSeparator[] = L"=";
// Tried in this order; "/" is not among them because it starts a path here.
const CommandLine::CharType* const kSwitchPrefixes[] = {L"--", L"-"};

// The longer prefix has to be tried first: "--foo" gives 2, while testing "-" first would give 1
// and leave "-foo" as the name.
size_t GetSwitchPrefixLength(const StringType& string) {
  for (const CommandLine::CharType* prefix : kSwitchPrefixes) {
    const StringType prefix_string(prefix);
    if (string.compare(0, prefix_string.length(), prefix_string) == 0) {
      return prefix_string.length();
    }
  }
  return 0;
}

// Splits a switch argument into its text (prefix kept) and value.
bool IsSwitch(const StringType& string, StringType* switch_string, StringType* switch_value) {
  switch_string->clear();
  switch_value->clear();
  if (GetSwitchPrefixLength(string) == 0) return false;
  // Only the first "=" separates, so "--a=b=c" splits into "--a" and "b=c". Without one, the whole
  // text is the switch and the value stays empty.
  const size_t equals_position = string.find(kSwitchValueSeparator);
  *switch_string = string.substr(0, equals_position);
  if (equals_position != StringType::npos) *switch_value = string.substr(equals_position + 1);
  return true;
}

// Quotes `arg` so that the Windows splitting rules read it back unchanged.
StringType QuoteForCommandLineToArgvW(const StringType& arg) {
  if (arg.find_first_of(L" \\\"") == StringType::npos) return arg;
  StringType out = L"\"";
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == L'\\') {
      const size_t start = i;
      size_t end = start + 1;
      while (end < arg.size() && arg[end] == L'\\') ++end;
      size_t backslash_count = end - start;
      // Backslashes double only where a quote (ours or the text's) follows them.
      if (end == arg.size() || arg[end] == L'"') backslash_count *= 2;
      out.append(backslash_count, L'\\');
      // The loop's own increment then moves to the first character after the run.
      i = end - 1;
    } else if (arg[i] == L'"') {
      out.append(L"\\\"");
    } else {
      out.push_back(arg[i]);
    }
  }
  out.push_back(L'"');
  return out;
}

}  // namespace

CommandLine::CommandLine() : argv_(1), begin_args_(1) {}

CommandLine::CommandLine(NoProgram) : CommandLine() {}

CommandLine::CommandLine(const FilePath& program) : CommandLine() { SetProgram(program); }

CommandLine::CommandLine(int argc, const CharType* const* argv) : CommandLine() {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) : CommandLine() { InitFromArgv(argv); }

// Only the first call takes effect; later ones return false and keep the existing instance until
// Reset. The arguments are read as UTF-8.
bool CommandLine::Init(int argc, const char* const* argv) {
  if (current_process_commandline_) return false;
  StringVector wide_argv;
  for (int i = 0; i < argc; ++i) wide_argv.push_back(UTF8ToWide(argv[i]));
  current_process_commandline_ = new CommandLine(wide_argv);
  return true;
}

// Pointers obtained earlier from ForCurrentProcess dangle after this call.
void CommandLine::Reset() {
  delete current_process_commandline_;
  current_process_commandline_ = nullptr;
}

CommandLine* CommandLine::ForCurrentProcess() { return current_process_commandline_; }

CommandLine CommandLine::FromString(const StringType& command_line) {
  CommandLine cmd;
  cmd.ParseFromString(command_line);
  return cmd;
}

void CommandLine::ParseFromString(const StringType& command_line) {
  StringType command_line_string;
  TrimWhitespace(command_line, TRIM_ALL, &command_line_string);
  // CommandLineToArgvW answers an empty string with the path of the running executable, so an
  // empty line has to stop here.
  if (command_line_string.empty()) return;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(command_line_string.c_str(), &argc);
  InitFromArgv(argc, argv);
  // The pointers and their texts share one block, which can go now because InitFromArgv has copied
  // the texts.
  LocalFree(argv);
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector new_argv;
  for (int i = 0; i < argc; ++i) new_argv.push_back(argv[i]);
  InitFromArgv(new_argv);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  // Slot 0 must exist before SetProgram, which writes straight into it.
  argv_ = StringVector(1);
  begin_args_ = 1;
  SetProgram(argv.empty() ? FilePath() : FilePath(argv[0]));
  AppendSwitchesAndArguments(argv);
}

StringType CommandLine::GetCommandLineString() const {
  StringType string(QuoteForCommandLineToArgvW(GetProgram().value()));
  bool parse_switches = true;
  for (size_t i = 1; i < argv_.size(); ++i) {
    const StringType& arg = argv_[i];
    StringType switch_string;
    StringType switch_value;
    // From the first "--" on, the flag stays false and everything is written as a plain argument.
    // The "--" itself has to be caught here, since IsSwitch would accept it by its prefix.
    parse_switches &= arg != kSwitchTerminator;
    string.push_back(L' ');
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value)) {
      string.append(switch_string);
      if (!switch_value.empty()) {
        string.append(kSwitchValueSeparator);
        // Only the value is quoted, giving --name="a b", so the switch name stays outside the
        // quotes.
        string.append(QuoteForCommandLineToArgvW(switch_value));
      }
    } else {
      string.append(QuoteForCommandLineToArgvW(arg));
    }
  }
  return string;
}

FilePath CommandLine::GetProgram() const { return FilePath(argv_[0]); }

void CommandLine::SetProgram(const FilePath& program) {
  TrimWhitespace(program.value(), TRIM_ALL, &argv_[0]);
}

bool CommandLine::HasSwitch(const std::string& switch_string) const {
  return switches_.find(StringToLowerASCII(switch_string)) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(const std::string& switch_string) const {
  const StringType value = GetSwitchValueNative(switch_string);
  // A value with other characters yields an empty string, which callers can't tell from a missing
  // switch; GetSwitchValueNative returns it unchanged.
  if (!IsStringASCII(value)) return std::string();
  return WideToASCII(value);
}

FilePath CommandLine::GetSwitchValuePath(const std::string& switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

StringType CommandLine::GetSwitchValueNative(const std::string& switch_string) const {
  // Keys are stored without prefix, so ask for "foo", not "--foo". Letter case in the query does
  // not matter.
  const SwitchMap::const_iterator result = switches_.find(StringToLowerASCII(switch_string));
  return result == switches_.end() ? StringType() : result->second;
}

void CommandLine::AppendSwitch(const std::string& switch_string) {
  AppendSwitchNative(switch_string, StringType());
}

void CommandLine::AppendSwitchPath(const std::string& switch_string, const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

// The name may come with or without a prefix: "--Foo" with value "Bar" stores "foo" in the map and
// "--foo=Bar" in `argv_`. A repeated switch replaces the map value but adds another entry to
// `argv_`. Since insertion is at `begin_args_`, a switch added after a "--" argument still lands
// before it.
void CommandLine::AppendSwitchNative(const std::string& switch_string, const StringType& value) {
  const std::string switch_key = StringToLowerASCII(switch_string);
  StringType combined_switch_string = ASCIIToWide(switch_key);
  const size_t prefix_length = GetSwitchPrefixLength(combined_switch_string);
  switches_[switch_key.substr(prefix_length)] = value;
  if (prefix_length == 0) combined_switch_string = kSwitchPrefixes[0] + combined_switch_string;
  if (!value.empty()) combined_switch_string += kSwitchValueSeparator + value;
  // Switches go before the plain arguments.
  argv_.insert(argv_.begin() + begin_args_++, combined_switch_string);
}

void CommandLine::AppendSwitchASCII(const std::string& switch_string, const std::string& value) {
  AppendSwitchNative(switch_string, ASCIIToWide(value));
}

void CommandLine::CopySwitchesFrom(const CommandLine& source, const char* const switches[],
                                   size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (source.HasSwitch(switches[i])) {
      AppendSwitchNative(switches[i], source.GetSwitchValueNative(switches[i]));
    }
  }
}

CommandLine::StringVector CommandLine::GetArgs() const {
  StringVector args(argv_.begin() + begin_args_, argv_.end());
  const StringVector::iterator switch_terminator =
      std::find(args.begin(), args.end(), kSwitchTerminator);
  // Only the first "--" is removed: the arguments a, --, b, -- come back as a, b, --.
  if (switch_terminator != args.end()) args.erase(switch_terminator);
  return args;
}

void CommandLine::AppendArg(const std::string& value) { AppendArgNative(UTF8ToWide(value)); }

void CommandLine::AppendArgPath(const FilePath& path) { AppendArgNative(path.value()); }

void CommandLine::AppendArgNative(const StringType& value) { argv_.push_back(value); }

void CommandLine::AppendArguments(const CommandLine& other, bool include_program) {
  if (include_program) SetProgram(other.GetProgram());
  // Copying starts at index 1, so the other program's name is never taken over as an argument.
  AppendSwitchesAndArguments(other.argv());
}

void CommandLine::PrependWrapper(const StringType& wrapper) {
  if (wrapper.empty()) return;
  StringVector wrapper_argv;
  SplitString(wrapper, L' ', &wrapper_argv);
  argv_.insert(argv_.begin(), wrapper_argv.begin(), wrapper_argv.end());
  // The wrapper's first word is now what GetProgram returns, and the old program follows the
  // wrapper's words. With "w -x" in front, `begin_args_` goes from 1 to 3, so later switches still
  // land behind the old program. The wrapper's own switches do not enter `switches_`.
  begin_args_ += wrapper_argv.size();
}

void CommandLine::AppendSwitchesAndArguments(const StringVector& argv) {
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    StringType arg;
    TrimWhitespace(argv[i], TRIM_ALL, &arg);
    StringType switch_string;
    StringType switch_value;
    parse_switches &= arg != kSwitchTerminator;
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value)) {
      // The prefix is still attached here; AppendSwitchNative strips it for the map and keeps it
      // in `argv_`.
      AppendSwitchNative(WideToASCII(switch_string), switch_value);
    } else {
      AppendArgNative(arg);
    }
  }
}

}  // namespace cr_base
