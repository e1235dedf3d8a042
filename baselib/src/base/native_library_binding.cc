// NativeLibraryBinding over the dynamic loader.
#include "base/native_library_binding.h"

#include <dlfcn.h>

namespace cr_base {

// Loads a shared library, resolving its symbols immediately, and looks names up in it; a failed
// load makes lookups return null.
NativeLibraryBinding::NativeLibraryBinding(const char* library)
    : library_(dlopen(library, RTLD_NOW | RTLD_LOCAL)) {}

void* NativeLibraryBinding::Find(const char* name) const {
  return library_ != nullptr ? dlsym(library_, name) : nullptr;
}

}  // namespace cr_base
