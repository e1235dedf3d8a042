// NativeLibraryBinding: the entry points of a shared library loaded at run time, for what only
// some runs need; a loaded library stays loaded for the rest of the process.
#pragma once

namespace cr_base {

class NativeLibraryBinding {
 public:
  // Loads the library of that name (a shared object name such as "libz.so.1").
  explicit NativeLibraryBinding(const char* library);
  NativeLibraryBinding(const NativeLibraryBinding&) = delete;
  NativeLibraryBinding& operator=(const NativeLibraryBinding&) = delete;

  // Sets *entry to the library's function of that name, null when there is none.
  template <typename Function>
  void Bind(Function* entry, const char* name) {
    *entry = reinterpret_cast<Function>(Find(name));
    complete_ = complete_ && *entry != nullptr;
  }

  // True when the library loaded and every entry point asked for was found.
  bool complete() const { return library_ != nullptr && complete_; }

 private:
  void* Find(const char* name) const;

  void* library_;
  bool complete_ = true;
};

}  // namespace cr_base
