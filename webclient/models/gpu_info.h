// GpuInfo and GpuRegistryEntry: the graphics hardware that the start-up report sends.
#pragma once

#include <stdint.h>

#include <string>

struct GpuInfo {
  std::string model;
  std::string sdk_version;
  std::string driver_version;
  int32_t overclock_supported = 0;
  int32_t overclock_max = 0;
  int32_t memory_overclock_max = 0;
};

// One display-driver entry, read from the registry or from WMI.
struct GpuRegistryEntry {
  std::string provider_name;
  std::string driver_version;
  std::string driver_description;
  std::string driver_date;
  std::string inf_file_name;
  std::string status;
  bool from_wmi = false;
};
