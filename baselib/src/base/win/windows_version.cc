// OSInfo: the Windows version and machine record, read once per process.
#include "base/win/windows_version.h"

#include <atomic>

namespace cr_base {
namespace win {

namespace {

// Asks Windows once for its version, service pack, processor and WOW64 state and keeps the answers
// in one shared record. GetVersion goes through GetInstance, whose first call runs the
// constructor; that reads the numbers and has VersionFromNumbers turn them into a Version. Later
// calls return the same record without asking again.
typedef LONG(WINAPI* RtlGetVersionFn)(PRTL_OSVERSIONINFOW);

// The ntdll call that tells the true version, looked up once.
RtlGetVersionFn RtlGetVersionFunction() {
  // The static keeps a failed lookup too: nullptr is then returned for good and the constructor
  // falls back to GetVersionExW.
  static const RtlGetVersionFn function = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<RtlGetVersionFn>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  }();
  return function;
}

constexpr BYTE kWorkstation = 1;

}  // namespace

// Two values mean no match: VERSION_OUT_OF_SCALE for 5.0 and for majors other than 5, 6 and 10,
// VERSION_UNRECOGNIZED for an unlisted minor, such as 10.1 or workstation 6.4.
Version VersionFromNumbers(int major, int minor, BYTE product_type) {
  const bool workstation = product_type == kWorkstation;
  if (major == 5) {
    if (minor <= 0) return VERSION_OUT_OF_SCALE;
    return minor == 1 ? VERSION_XP : VERSION_SERVER_2003;
  }
  if (major == 6) {
    if (!workstation) return VERSION_SERVER_2008;
    switch (minor) {
      case 0:
        return VERSION_VISTA;
      case 1:
        return VERSION_WIN7;
      case 2:
        return VERSION_WIN8;
      case 3:
        return VERSION_WIN8_1;
      default:
        return VERSION_UNRECOGNIZED;
    }
  }
  if (major == 10) {
    if (minor != 0) return VERSION_UNRECOGNIZED;
    return workstation ? VERSION_WIN10 : VERSION_SERVER_2016;
  }
  return VERSION_OUT_OF_SCALE;
}

OSInfo::OSInfo()
    : version_(VERSION_OUT_OF_SCALE),
      version_number_(),
      service_pack_(),
      architecture_(OTHER_ARCHITECTURE),
      processors_(0),
      allocation_granularity_(0),
      wow64_status_(GetWOW64StatusForProcess(GetCurrentProcess())) {
  OSVERSIONINFOEXW version_info = {};
  // The size tells Windows which structure it was given; the extended fields, service pack and
  // product type, depend on it.
  version_info.dwOSVersionInfoSize = sizeof(version_info);
  RtlGetVersionFn rtl_get_version = RtlGetVersionFunction();
  // GetVersionExW runs only when the first call is absent or returns nonzero. If both fail, the
  // initial values stand and version_ stays VERSION_OUT_OF_SCALE.
  const bool read = (rtl_get_version != nullptr &&
                     rtl_get_version(reinterpret_cast<PRTL_OSVERSIONINFOW>(&version_info)) == 0) ||
                    GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version_info));
  if (read) {
    version_number_.major = static_cast<int>(version_info.dwMajorVersion);
    version_number_.minor = static_cast<int>(version_info.dwMinorVersion);
    version_number_.build = static_cast<int>(version_info.dwBuildNumber);
    version_ =
        VersionFromNumbers(version_number_.major, version_number_.minor, version_info.wProductType);
    service_pack_.major = version_info.wServicePackMajor;
    service_pack_.minor = version_info.wServicePackMinor;
  }

  SYSTEM_INFO system_info = {};
  // The native call reports the machine's own processor even to a 32-bit process under WOW64,
  // where GetSystemInfo would say Intel.
  GetNativeSystemInfo(&system_info);
  switch (system_info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
      architecture_ = X86_ARCHITECTURE;
      break;
    case PROCESSOR_ARCHITECTURE_AMD64:
      architecture_ = X64_ARCHITECTURE;
      break;
    case PROCESSOR_ARCHITECTURE_IA64:
      architecture_ = IA64_ARCHITECTURE;
      break;
    default:
      architecture_ = OTHER_ARCHITECTURE;
      break;
  }
  processors_ = static_cast<int>(system_info.dwNumberOfProcessors);
  allocation_granularity_ = system_info.dwAllocationGranularity;
}

OSInfo* OSInfo::GetInstance() {
  static std::atomic<OSInfo*> instance{nullptr};
  OSInfo* info = instance.load(std::memory_order_acquire);
  if (info != nullptr) return info;
  auto* made = new OSInfo();
  // On failure the exchange loads the winner's pointer into info, which the last line returns. The
  // published record is not deleted here, so callers may keep the pointer.
  if (instance.compare_exchange_strong(info, made, std::memory_order_acq_rel)) return made;
  // Another thread won the race: use its record.
  delete made;
  return info;
}

OSInfo::WOW64Status OSInfo::GetWOW64StatusForProcess(HANDLE process_handle) {
  typedef BOOL(WINAPI * IsWow64ProcessFn)(HANDLE, PBOOL);
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  auto is_wow64_process = kernel32 == nullptr
                              ? nullptr
                              : reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(
                                    GetProcAddress(kernel32, "IsWow64Process")));
  // A kernel32 without this export has no WOW64, so the answer is a definite no; a call that fails
  // gives WOW64_UNKNOWN instead.
  if (is_wow64_process == nullptr) return WOW64_DISABLED;
  BOOL is_wow64 = FALSE;
  if (!is_wow64_process(process_handle, &is_wow64)) return WOW64_UNKNOWN;
  return is_wow64 ? WOW64_ENABLED : WOW64_DISABLED;
}

Version GetVersion() { return OSInfo::GetInstance()->version(); }

}  // namespace win
}  // namespace cr_base
