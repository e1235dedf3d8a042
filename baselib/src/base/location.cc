// Location, LocationSnapshot and GetProgramCounter.
#include "base/location.h"

namespace cr_base {

// Describes a place in the source and turns it into text, plain or with angle brackets escaped for
// HTML. The function name is held as a pointer, not copied, so its string must outlive the
// Location.
Location::Location(const char* function_name, const char* file_name, int line_number,
                   const void* program_counter)
    : function_name_(function_name),
      file_name_(file_name),
      line_number_(line_number),
      program_counter_(program_counter) {}

Location::Location() : Location("Unknown", "Unknown", -1, nullptr) {}

std::string Location::ToString() const {
  return std::string(function_name_) + "@" + file_name_ + ":" + std::to_string(line_number_);
}

void Location::Write(bool display_filename, bool display_function_name, std::string* output) const {
  output->append(display_filename ? file_name_ : "line");
  output->push_back('[');
  output->append(std::to_string(line_number_));
  output->append("] ");
  if (!display_function_name) return;
  // Template names carry angle brackets, which HTML would take for tags: "Foo<int>" comes out as
  // "Foo&lt;int&gt;".
  for (const char* p = function_name_; *p; ++p) {
    switch (*p) {
      case '<':
        output->append("&lt;");
        break;
      case '>':
        output->append("&gt;");
        break;
      default:
        output->push_back(*p);
        break;
    }
  }
  output->push_back(' ');
}

LocationSnapshot::LocationSnapshot() : line_number(-1) {}

LocationSnapshot::LocationSnapshot(const Location& location)
    : file_name(location.file_name()),
      function_name(location.function_name()),
      line_number(location.line_number()) {}

// Must stay out of line: the return address is then a point in the calling function. Inlined, it
// would belong to that function's own caller.
__attribute__((noinline)) const void* GetProgramCounter() {
  return __builtin_extract_return_addr(__builtin_return_address(0));
}

}  // namespace cr_base
