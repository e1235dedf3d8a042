// The library's own definition of a function the program defines in front of it.
#pragma once

#include <dlfcn.h>

namespace platform_fonts {

// The definition that a function of the same name in the program hides (null when none).
template <typename Function>
Function NextDefinition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace platform_fonts
