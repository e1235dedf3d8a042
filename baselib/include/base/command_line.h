// CommandLine: a command line split into the program, switches with values and plain arguments.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace cr_base {

// Switches start with "--" or "-" here ("/" starts a path); "=" splits a switch into its name
// and value, and a lone "--" ends the switches. Names are kept with their ASCII letters
// lower-cased and without prefix; every switch stands before every plain argument.
class CommandLine {
 public:
  typedef std::wstring StringType;
  typedef StringType::value_type CharType;
  typedef std::vector<StringType> StringVector;
  typedef std::map<std::string, StringType> SwitchMap;

  enum NoProgram { NO_PROGRAM };

  CommandLine();
  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);

  // Creates the process-wide command line from the UTF-8 `argv`; false, changing nothing, when
  // it already exists.
  static bool Init(int argc, const char* const* argv);
  // Destroys the process-wide command line.
  static void Reset();
  // The process-wide command line; null before Init.
  static CommandLine* ForCurrentProcess();

  static CommandLine FromString(const StringType& command_line);
  // Splits `command_line` by the Windows rules for quotes and backslashes.
  void ParseFromString(const StringType& command_line);
  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // The whole line, each argument quoted so that it splits back the same way.
  StringType GetCommandLineString() const;

  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  // `switch_string` is given without prefix; ASCII case does not matter.
  bool HasSwitch(const std::string& switch_string) const;
  // The value when it is pure ASCII, else an empty string.
  std::string GetSwitchValueASCII(const std::string& switch_string) const;
  FilePath GetSwitchValuePath(const std::string& switch_string) const;
  StringType GetSwitchValueNative(const std::string& switch_string) const;
  const SwitchMap& GetSwitches() const { return switches_; }

  void AppendSwitch(const std::string& switch_string);
  void AppendSwitchPath(const std::string& switch_string, const FilePath& path);
  void AppendSwitchNative(const std::string& switch_string, const StringType& value);
  void AppendSwitchASCII(const std::string& switch_string, const std::string& value);
  void CopySwitchesFrom(const CommandLine& source, const char* const switches[], size_t count);

  // The plain arguments, without the first "--".
  StringVector GetArgs() const;
  // Precondition: `value` is valid UTF-8.
  void AppendArg(const std::string& value);
  void AppendArgPath(const FilePath& value);
  void AppendArgNative(const StringType& value);
  // Adds the other line's switches and arguments, and its program when asked.
  void AppendArguments(const CommandLine& other, bool include_program);

  // Puts the space-separated pieces of `wrapper` in front; the first becomes the program.
  void PrependWrapper(const StringType& wrapper);

 private:
  void AppendSwitchesAndArguments(const StringVector& argv);

  StringVector argv_;
  SwitchMap switches_;
  size_t begin_args_;

  static CommandLine* current_process_commandline_;
};

}  // namespace cr_base
