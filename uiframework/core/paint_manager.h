// CPaintManagerUI: the per-window manager of painting, messages and resources.
#pragma once

#include <windows.h>

#include <memory>

#include "uiframework/core/dpi_scaler.h"
#include "uiframework/core/zip_reader.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;
  ~CPaintManagerUI();

  // The window's scaler, made on first use.
  CDpiScaler* GetDpiScaler();

  // Process-wide resource settings, read by every loader of the framework.
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();
  // The module that holds resources: the separate resource module when set, else the instance.
  static HINSTANCE GetResourceInstance();
  static void SetResourceInstance(HINSTANCE instance);
  // Folder of the instance's module file with its trailing '\'; empty without an instance.
  static CUIString GetInstancePath();
  // A non-empty folder always ends in '\' or '/'.
  static void SetResourcePath(LPCTSTR path);
  static const CUIString& GetResourcePath();
  // 1 folder, 2 zip file, 3 resource index, 4 zip in memory; kept for the application only.
  static void SetResourceType(int type);
  static int GetResourceType();
  // A zip in memory, named "membuffer"; the memory must outlive its use.
  static void SetResourceZip(const void* memory, unsigned int length, LPCTSTR password = nullptr);
  // A zip file under the resource folder; an empty name means plain files.
  static void SetResourceZip(LPCTSTR zip, bool cached = false, LPCTSTR password = nullptr);
  static const CUIString& GetResourceZip();
  static const CUIString& GetResourceZipPassword();
  static bool IsCachedResourceZip();
  static HZIP GetResourceZipHandle();

 private:
  static void CloseCachedZip();

  std::unique_ptr<CDpiScaler> m_pDPI;

  static HINSTANCE m_hInstance;
  static HINSTANCE m_hResourceInstance;
  static CUIString m_pStrResourcePath;
  static int m_nResType;
  static CUIString m_pStrResourceZip;
  static CUIString m_pStrResourceZipPwd;
  static bool m_bCachedResourceZip;
  static HZIP m_hResourceZip;
};

}  // namespace uifw
