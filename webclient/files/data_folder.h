// The client's process-wide data folder (wide, '\' separated), empty until the data path is set.
#pragma once

#include <string>

// A copy taken under the folder's lock.
std::wstring GetClientDataFolder();
void SetClientDataFolder(const std::wstring& folder);
