// Builds zip archives for the tests with the minizip writer; reads and writes whole files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uifw {

struct ZipFixtureEntry {
  std::string name;
  std::string data;
  bool stored = false;
  // Host system in the high byte (0 MS-DOS, 3 Unix) and the external attributes.
  unsigned long version_made_by = 0;
  unsigned long external_attributes = 0;
  // Extra field written to both headers.
  std::string extra;
  // MS-DOS date and time (date in the high word); 0 leaves the writer's default.
  unsigned long dos_date = 0;
};

// A deflated entry of that name and data, with the writer's defaults for the rest.
ZipFixtureEntry ZipEntry(std::string name, std::string data);

bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries);
std::vector<BYTE> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
}  // namespace uifw
