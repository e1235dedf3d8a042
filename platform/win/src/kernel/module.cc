// Modules: the executable and the system modules whose functions callers look up by name.
#include <shellscalingapi.h>
#include <textserv.h>
#include <unistd.h>
#include <wininet.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/system_version.h"
#include "win/kernel.h"
#include "win/process.h"
#include "win/system_info.h"
#include "win/user.h"

namespace win_stand_in {
namespace {

// Answers module and function lookups from a fixed table. A name is reduced to a lower-case file
// name and matched against the table; the address of the matching entry serves as the module's
// handle, and GetProcAddress goes back from that handle to the entry to search its functions. The
// executable has a separate handle that matches no entry. Loads are counted only for modules not
// present from the start, so GetModuleHandleW finds those only while a LoadLibraryW call is still
// outstanding.
struct ModuleFunction {
  const char* name;
  FARPROC address;
};

// A system module: its file name (lower case) and the functions of this stand-in that callers
// look up in it. The system modules count as loaded from the start, except those that only
// LoadLibrary brings in.
struct SystemModule {
  const char* file_name;
  std::vector<ModuleFunction> functions;
  bool loaded_at_start = true;
};

// Erases the signature so that unlike functions fit in one table. The caller must cast the address
// back to the function's real type before calling it.
template <typename F>
FARPROC AsFarProc(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

// Built on first use, then neither changed nor destroyed. Both matter: the entries' addresses are
// the module handles, so a vector that grew and moved them would invalidate handles already given
// out.
const std::vector<SystemModule>& SystemModules() {
  static const auto* modules = new std::vector<SystemModule>{
      {"kernel32.dll",
       {{"GetTickCount64", AsFarProc(&GetTickCount64)},
        {"HeapSetInformation", AsFarProc(&HeapSetInformation)},
        {"IsWow64Process", AsFarProc(&IsWow64Process)}}},
      {"msftedit.dll", {{"CreateTextServices", AsFarProc(&CreateTextServices)}}},
      {"msimg32.dll",
       {{"AlphaBlend", AsFarProc(&AlphaBlend)}, {"GradientFill", AsFarProc(&GradientFill)}}},
      {"ntdll.dll", {{"RtlGetVersion", AsFarProc(&RtlGetVersion)}}},
      {"psapi.dll", {{"GetPerformanceInfo", AsFarProc(&GetPerformanceInfo)}}},
      {"riched20.dll", {{"CreateTextServices", AsFarProc(&CreateTextServices)}}},
      {"shcore.dll", {{"GetDpiForMonitor", AsFarProc(&GetDpiForMonitor)}}},
      {"user32.dll",
       {{"SetLayeredWindowAttributes", AsFarProc(&SetLayeredWindowAttributes)},
        {"UpdateLayeredWindow", AsFarProc(&UpdateLayeredWindow)}}},
      {"wininet.dll", {{"InternetCrackUrlA", AsFarProc(&InternetCrackUrlA)}}, false},
  };
  return *modules;
}

// LoadLibrary calls not yet undone by FreeLibrary, per module of SystemModules().
std::atomic<int>& LoadCount(const SystemModule& module) {
  // One count per table position, zero at the start. The table may not outgrow this array.
  static std::atomic<int> counts[16];
  // The index is the distance from the first entry, so `module` must be a reference into
  // SystemModules() itself; a copy would give a meaningless index.
  return counts[&module - SystemModules().data()];
}

bool IsLoaded(const SystemModule& module) {
  return module.loaded_at_start || LoadCount(module).load() > 0;
}

// The executable's handle: the address of a private object, never null.
char g_executable_module;

HMODULE ExecutableModule() { return reinterpret_cast<HMODULE>(&g_executable_module); }

// The handle is only an identity to compare; the cast away from const is not used to write to the
// entry.
HMODULE HandleOf(const SystemModule& module) {
  return reinterpret_cast<HMODULE>(const_cast<SystemModule*>(&module));
}

const SystemModule* FindModuleByHandle(HMODULE handle) {
  for (const SystemModule& module : SystemModules()) {
    if (HandleOf(module) == handle) return &module;
  }
  return nullptr;
}

// The file name part of `name`, lower-cased (ASCII), with ".dll" added when it has no extension.
std::string ModuleFileName(LPCWSTR name) {
  std::string file;
  for (const wchar_t* c = name; *c != 0; ++c) {
    if (*c == L'\\' || *c == L'/') {
      // Drops the directory read so far, so dots in directory names do not count as an extension.
      file.clear();
    } else if (*c < 0x80) {
      file.push_back(static_cast<char>((*c >= L'A' && *c <= L'Z') ? *c - L'A' + L'a' : *c));
    } else {
      file.push_back('?');  // No system module has such a name.
    }
  }
  // "C:\lib\User32" becomes "user32.dll".
  if (file.find('.') == std::string::npos) file += ".dll";
  // A trailing dot asks for a name without an extension: "user32." becomes "user32", which matches
  // no entry.
  if (!file.empty() && file.back() == '.') file.pop_back();
  return file;
}

const SystemModule* FindModuleByName(LPCWSTR name) {
  if (name == nullptr) return nullptr;
  std::string file = ModuleFileName(name);
  for (const SystemModule& module : SystemModules()) {
    if (file == module.file_name) return &module;
  }
  return nullptr;
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::ExecutableModule;
using win_stand_in::FindModuleByHandle;
using win_stand_in::FindModuleByName;
using win_stand_in::IsLoaded;
using win_stand_in::LoadCount;
using win_stand_in::SystemModule;

namespace {

// The handle of the module of that name; null, with ERROR_MOD_NOT_FOUND, when there is none.
HMODULE HandleOfNamedModule(LPCWSTR name) {
  const SystemModule* module = FindModuleByName(name);
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return win_stand_in::HandleOf(*module);
}

// GetModuleHandleEx: the executable for an address, else what `by_name` finds.
template <typename ByName>
BOOL ModuleHandleEx(DWORD flags, HMODULE* module, ByName by_name) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? ExecutableModule() : by_name();
  // A failed lookup has already stored null in the caller's variable and set the last error.
  return *module != nullptr;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR module_name) {
  if (module_name == nullptr) return ExecutableModule();
  const SystemModule* module = FindModuleByName(module_name);
  // The table also lists modules that are not loaded yet, so being found is not enough. An unknown
  // name passes this test and gets its error from the call below.
  if (module != nullptr && !IsLoaded(*module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return HandleOfNamedModule(module_name);
}

HMODULE GetModuleHandleA(LPCSTR module_name) {
  if (module_name == nullptr) return ExecutableModule();
  // A length of -1 includes the terminator in the count, so the buffer sized from it holds the
  // whole result.
  int size = MultiByteToWideChar(CP_ACP, 0, module_name, -1, nullptr, 0);
  if (size <= 0) return nullptr;
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_ACP, 0, module_name, -1, wide.data(), size);
  return GetModuleHandleW(wide.c_str());
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR module_name, HMODULE* module) {
  // The lookup is deferred in a lambda because, with the from-address flag, `module_name` is an
  // address and must not be read as a string.
  return ModuleHandleEx(flags, module, [module_name] { return GetModuleHandleW(module_name); });
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR module_name, HMODULE* module) {
  return ModuleHandleEx(flags, module, [module_name] { return GetModuleHandleA(module_name); });
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size) {
  if (module != nullptr && module != ExecutableModule()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
  // treated as a failure.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  path.resize(length);
  std::wstring wide(path.size() + 1, L'\0');
  // The length is passed explicitly, so the count excludes a terminator. UTF-8 never needs more
  // wide characters than bytes, so the buffer suffices.
  int count = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()),
                                  wide.data(), static_cast<int>(wide.size()));
  wide.resize(count);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (size == 0 || file_name == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A path that does not fit comes back cut, terminated, with the full buffer size.
  if (wide.size() >= size) {
    std::wmemcpy(file_name, wide.data(), size - 1);
    file_name[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::wmemcpy(file_name, wide.data(), wide.size());
  file_name[wide.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(wide.size());
}

HMODULE LoadLibraryW(LPCWSTR file_name) {
  // Skips the loaded test of GetModuleHandleW, which would refuse a module that this call is about
  // to bring in.
  HMODULE handle = HandleOfNamedModule(file_name);
  // A null handle from a failed lookup matches no entry, so nothing is counted.
  if (const SystemModule* module = FindModuleByHandle(handle)) {
    if (!module->loaded_at_start) ++LoadCount(*module);
  }
  return handle;
}

BOOL FreeLibrary(HMODULE module) {
  const SystemModule* system_module = FindModuleByHandle(module);
  if (system_module == nullptr || !IsLoaded(*system_module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // After two loads of wininet.dll, two calls bring its count back to 0 and a third fails above.
  // Modules loaded from the start succeed without a count and stay loaded.
  if (!system_module->loaded_at_start) --LoadCount(*system_module);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR proc_name) {
  const SystemModule* system_module = FindModuleByHandle(module);
  // An ordinal arrives as a small number in the pointer, which strcmp must not follow. Names are
  // matched with case.
  if (system_module != nullptr && !IS_INTRESOURCE(proc_name)) {
    for (const auto& function : system_module->functions) {
      if (std::strcmp(function.name, proc_name) == 0) return function.address;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// No module has resources here, so the lookup fails whatever the arguments, and the functions
// below have nothing to return.
HRSRC FindResourceW(HMODULE /*module*/, LPCWSTR /*name*/, LPCWSTR /*type*/) {
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC /*resource*/) {
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return nullptr;
}

LPVOID LockResource(HGLOBAL /*resource_data*/) { return nullptr; }

DWORD SizeofResource(HMODULE /*module*/, HRSRC /*resource*/) {
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return 0;
}
