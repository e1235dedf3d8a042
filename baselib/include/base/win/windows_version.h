// OSInfo: the Windows version, service pack, processor architecture, processor count and WOW64
// state of this installation, read once per process.
#pragma once

#include <windows.h>

namespace cr_base {
namespace win {

// Compared with < and > by callers; 5, 7 and 9 are never produced.
enum Version {
  VERSION_UNRECOGNIZED = 0,  // A newer minor version of 6 or 10 than known.
  VERSION_XP = 1,
  VERSION_SERVER_2003 = 2,
  VERSION_VISTA = 3,
  VERSION_SERVER_2008 = 4,
  VERSION_WIN7 = 6,
  VERSION_WIN8 = 8,
  VERSION_WIN8_1 = 10,
  VERSION_SERVER_2016 = 11,
  VERSION_WIN10 = 12,
  VERSION_OUT_OF_SCALE = 13,  // Before XP, or a major version other than 5, 6 and 10.
};

// The value of the scale for a Windows version number and product type.
Version VersionFromNumbers(int major, int minor, BYTE product_type);

class OSInfo {
 public:
  struct VersionNumber {
    int major;
    int minor;
    int build;
  };

  struct ServicePack {
    int major;
    int minor;
  };

  enum WindowsArchitecture {
    X86_ARCHITECTURE = 0,
    X64_ARCHITECTURE = 1,
    IA64_ARCHITECTURE = 2,
    OTHER_ARCHITECTURE = 3,
  };

  enum WOW64Status {
    WOW64_DISABLED = 0,
    WOW64_ENABLED = 1,
    WOW64_UNKNOWN = 2,
  };

  // Made on first use and never destroyed.
  static OSInfo* GetInstance();

  Version version() const { return version_; }
  VersionNumber version_number() const { return version_number_; }
  ServicePack service_pack() const { return service_pack_; }
  WindowsArchitecture architecture() const { return architecture_; }
  int processors() const { return processors_; }
  size_t allocation_granularity() const { return allocation_granularity_; }
  WOW64Status wow64_status() const { return wow64_status_; }

  // WOW64_DISABLED also when the query does not exist, WOW64_UNKNOWN when it fails.
  static WOW64Status GetWOW64StatusForProcess(HANDLE process_handle);

 private:
  OSInfo();
  ~OSInfo() = default;
  OSInfo(const OSInfo&) = delete;
  OSInfo& operator=(const OSInfo&) = delete;

  Version version_;
  VersionNumber version_number_;
  ServicePack service_pack_;
  WindowsArchitecture architecture_;
  int processors_;
  size_t allocation_granularity_;
  WOW64Status wow64_status_;
};

// OSInfo::GetInstance()->version().
Version GetVersion();

}  // namespace win
}  // namespace cr_base
