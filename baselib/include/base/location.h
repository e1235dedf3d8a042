// Location: where a task was posted (function, file, line, program counter); FROM_HERE makes one.
#pragma once

#include <string>

namespace cr_base {

class Location {
 public:
  // The texts must be static: a Location only points at them.
  Location(const char* function_name, const char* file_name, int line_number,
           const void* program_counter);
  // "Unknown", "Unknown", line -1, no program counter.
  Location();

  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_number_; }
  const void* program_counter() const { return program_counter_; }

  // function@file:line
  std::string ToString() const;

  // Appends "file[line] " (or "line[line] ") and, when asked, the function name made safe for
  // markup and a space.
  void Write(bool display_filename, bool display_function_name, std::string* output) const;

 private:
  const char* function_name_;
  const char* file_name_;
  int line_number_;
  const void* program_counter_;
};

// An owning copy of a Location, for reports that outlive the posting code.
struct LocationSnapshot {
  LocationSnapshot();
  explicit LocationSnapshot(const Location& location);

  std::string file_name;
  std::string function_name;
  int line_number;
};

// The return address of the call to this function.
const void* GetProgramCounter();

}  // namespace cr_base

#define FROM_HERE FROM_HERE_WITH_EXPLICIT_FUNCTION(__func__)

#define FROM_HERE_WITH_EXPLICIT_FUNCTION(function_name) \
  ::cr_base::Location(function_name, __FILE__, __LINE__, ::cr_base::GetProgramCounter())
