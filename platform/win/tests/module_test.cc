/*
 * Checks module paths, function lookup by name, version queries, absent resources, named events,
 * tick counts and system error texts. Modules are found by name, and their functions are then
 * fetched from the handle and called through a cast pointer. Many of the calls report details
 * through GetLastError, which must be read before another call can change it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(ModuleTest, ExecutablePathHasWindowsSeparators) {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(path[0], L'\\');
  EXPECT_EQ(std::wstring(path).find(L'/'), std::wstring::npos);
  std::wstring name = std::wstring(path).substr(std::wstring(path).rfind(L'\\') + 1);
  EXPECT_NE(name.find(L"module_test"), std::wstring::npos);
  // Null and the executable's own handle mean the same module, so both give a path of the same
  // length.
  EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), path, MAX_PATH), length);

  wchar_t small[4];
  // A result equal to the buffer size means the path was cut; three characters and the terminator
  // fit in the four places.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[3], L'\0');
}

TEST(ModuleTest, SystemModulesAnswerTheirLookedUpFunctions) {
  struct Case {
    const wchar_t* module;
    const char* function;
    bool found;
  } cases[] = {
      {L"Kernel32.dll", "GetTickCount64", true},
      {L"ntdll", "RtlGetVersion", true},
      {L"C:\\Windows\\System32\\NTDLL.DLL", "RtlGetVersion", true},
      {L"kernel32.dll", "InitializeConditionVariable", false},
      {L"kernel32.dll", "gettickcount64", false},  // Function names keep their case.
      {L"Msftedit.dll", "CreateTextServices", true},
  };
  // Module names are matched without regard to case, with or without .dll, and with a full path.
  // Function names must match exactly, and a module may lack a function:
  // InitializeConditionVariable is not found in kernel32.
  for (const Case& c : cases) {
    HMODULE module = LoadLibraryW(c.module);
    ASSERT_NE(module, nullptr) << c.function;
    EXPECT_EQ(GetModuleHandleW(c.module), module);
    EXPECT_EQ(GetProcAddress(module, c.function) != nullptr, c.found) << c.function;
  }
  EXPECT_EQ(GetModuleHandleA("KERNEL32"), GetModuleHandleW(L"kernel32.dll"));
  HMODULE by_address = nullptr;
  // With the address flag the name argument is read as an address inside the module. The unchanged
  // count means there is nothing to free afterwards.
  EXPECT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&GetTickCount), &by_address));
  // GetTickCount itself lives in the executable here, yet looking up a function by name in the
  // executable's own module finds nothing, as the last check shows.
  EXPECT_EQ(by_address, GetModuleHandleW(nullptr));
  EXPECT_EQ(LoadLibraryW(L"nosuchmodule.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), "GetTickCount64"), nullptr);
}

TEST(ModuleTest, LookedUpFunctionsWork) {
  using RtlGetVersionFunction = LONG(WINAPI*)(PRTL_OSVERSIONINFOW);
  auto rtl_get_version = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  // The longer structure begins with the fields of the shorter one, and the size field tells the
  // function which of them it was given, so it must be set before the call.
  OSVERSIONINFOEXW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_EQ(rtl_get_version(reinterpret_cast<PRTL_OSVERSIONINFOW>(&version)), 0);
  EXPECT_EQ(version.dwMajorVersion, 10u);
  OSVERSIONINFOW plain = {};
  EXPECT_FALSE(GetVersionExW(&plain));  // The size must be filled in.
  plain.dwOSVersionInfoSize = sizeof(plain);
  EXPECT_TRUE(GetVersionExW(&plain));
  EXPECT_EQ(plain.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

TEST(ModuleTest, ResourcesAreAbsent) {
  HMODULE self = GetModuleHandleW(nullptr);
  EXPECT_EQ(FindResourceW(self, MAKEINTRESOURCE(101), L"XML"), nullptr);
  EXPECT_EQ(LoadResource(self, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(self, nullptr), 0u);
}

TEST(EventTest, NamedEventOpensTheExistingObject) {
  // Creating and opening both return a valid handle, so the last error is the one sign of which
  // happened. The two handles differ but share one event, and both have to be closed before the
  // name is free.
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"scanning_event");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateEventW(nullptr, TRUE, FALSE, L"scanning_event");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(CloseHandle(second));
  // Once every handle is closed the name is free again.
  HANDLE third = CreateEventW(nullptr, TRUE, FALSE, L"scanning_event");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(CloseHandle(third));
}

TEST(TickTest, TickCountIsTheLowPartOfTheMonotonicCount) {
  ULONGLONG before = GetTickCount64();
  DWORD ticks = GetTickCount();
  ULONGLONG after = GetTickCount64();
  EXPECT_LE(before, after);
  DWORD low_before = static_cast<DWORD>(before);
  // The subtraction is done in 32 bits, so it holds when the low part wraps: from 0xFFFFFFFE to 3
  // is 5 ticks.
  EXPECT_LE(static_cast<DWORD>(ticks - low_before), static_cast<DWORD>(after - before));
}

TEST(ErrorTextTest, SystemTextsOfTheCodesThisPlatformSets) {
  wchar_t* allocated = nullptr;
  // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer that the call
  // fills in. The caller owns the text and frees it with LocalFree; the length leaves out the
  // terminator.
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, ERROR_CLASS_ALREADY_EXISTS, 0, reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::wstring(allocated, length), L"Class already exists.\r\n");
  EXPECT_EQ(LocalFree(allocated), nullptr);

  char narrow[64];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           ERROR_FILE_NOT_FOUND, 0, narrow, sizeof(narrow), nullptr),
            44u);
  EXPECT_STREQ(narrow, "The system cannot find the file specified.\r\n");
  // Ten characters cannot hold the 44 of the text, and the call then fails with 0 instead of
  // cutting it.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, narrow, 10,
                           nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 123456, 0, nullptr, 0, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

}  // namespace
