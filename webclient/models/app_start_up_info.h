// AppStartUpInfo: what the start-up report sends, with the graphics hardware.
#pragma once

#include <string>
#include <vector>

struct GpuInfo;
struct GpuRegistryEntry;

struct AppStartUpInfo {
  std::string member_name;
  std::string networking_way;
  std::string unique_device_id;
  GpuInfo* gpu = nullptr;                                 // must be valid
  std::vector<GpuRegistryEntry>* gpu_registry = nullptr;  // must be valid
};
