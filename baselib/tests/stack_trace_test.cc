// Stack traces name the functions on the stack, from the program's own symbol table.
#include "base/debug/stack_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/files/scoped_file.h"

namespace cr_base {
namespace {

// Writes the trace into a pipe from a function the trace must name; local to this file, so
// only the full symbol table knows it.
[[gnu::noinline]] std::string TraceFromNamedFunction() {
  int ends[2];
  if (pipe(ends) != 0) return "pipe failed";
  ScopedFD read_end(ends[0]);
  {
    ScopedFD write_end(ends[1]);
    WriteStackTrace(write_end.get(), "a title");
  }
  std::string text;
  char buffer[4096];
  for (ssize_t length; (length = read(read_end.get(), buffer, sizeof(buffer))) > 0;)
    text.append(buffer, static_cast<size_t>(length));
  return text;
}

TEST(StackTraceTest, FramesNameTheirFunctionsAndModules) {
  PrepareStackTrace();
  const std::string trace = TraceFromNamedFunction();
  EXPECT_EQ(trace.rfind("a title\n#0 0x", 0), 0u) << trace;
  // The caller of the writer, then a library function of the test framework.
  EXPECT_NE(trace.find("TraceFromNamedFunction"), std::string::npos) << trace;
  EXPECT_NE(trace.find("TestBody"), std::string::npos) << trace;
  EXPECT_NE(trace.find("(/"), std::string::npos) << trace;
  EXPECT_NE(trace.find("libc.so"), std::string::npos) << trace;
}

}  // namespace
}  // namespace cr_base
