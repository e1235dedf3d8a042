// How much of the link's function order (app/function_order.txt) the renderer still holds: a list
// left behind by renamed and removed functions orders little and shows here.
#pragma once

#include <optional>
#include <string>

namespace bench {

struct FunctionOrderShare {
  int listed = 0;  // distinct names in the list
  int held = 0;    // of them, functions the program defines
};

// Compares the names of `order_file`, one a line, with the functions that the ELF symbol table
// of `program` defines; none when either cannot be read.
std::optional<FunctionOrderShare> MeasureFunctionOrderShare(const std::string& program,
                                                            const std::string& order_file);

}  // namespace bench
