// Reading the bytes of an image or font file: module resources, the resource folder or zip, paths.
#include "uiframework/render/image_bytes.h"

#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_file.h"

namespace uifw {

std::vector<BYTE> ReadResourceOrPath(LPCTSTR name) {
  std::vector<BYTE> bytes;
  ReadResourceFile(name, kMaxResourceBytes, &bytes);
  return bytes;
}

bool ReadModuleResource(HINSTANCE instance, LPCTSTR name, LPCTSTR type, std::vector<BYTE>* bytes) {
  bytes->clear();
  HMODULE module = instance != nullptr ? instance : CPaintManagerUI::GetResourceInstance();
  HRSRC resource = FindResourceW(module, name, type);
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  DWORD size = SizeofResource(module, resource);
  const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
  if (data == nullptr || size == 0) return false;
  bytes->assign(data, data + size);
  return true;
}

}  // namespace uifw
