// CPaintManagerUI: the process-wide resource settings (module, folder, zip).
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_file.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

namespace {

constexpr wchar_t kMemoryZipName[] = L"membuffer";

}  // namespace

HINSTANCE CPaintManagerUI::m_hInstance = nullptr;
HINSTANCE CPaintManagerUI::m_hResourceInstance = nullptr;
CUIString CPaintManagerUI::m_pStrResourcePath;
int CPaintManagerUI::m_nResType = 1;
CUIString CPaintManagerUI::m_pStrResourceZip;
CUIString CPaintManagerUI::m_pStrResourceZipPwd;
// Together with m_hResourceZip this keeps a rule: the handle is non-null only while this flag is
// true. Both SetResourceZip overloads close the old archive according to the old flag before they
// store the new one.
bool CPaintManagerUI::m_bCachedResourceZip = true;
HZIP CPaintManagerUI::m_hResourceZip = nullptr;
bool CPaintManagerUI::m_bUseHSL = false;
short CPaintManagerUI::m_H = 180;
short CPaintManagerUI::m_S = 100;
short CPaintManagerUI::m_L = 100;

void CPaintManagerUI::SetInstance(HINSTANCE instance) { m_hInstance = instance; }

HINSTANCE CPaintManagerUI::GetInstance() { return m_hInstance; }

HINSTANCE CPaintManagerUI::GetResourceInstance() {
  // Until a separate resource module is set, resources come from the program's own module.
  return m_hResourceInstance != nullptr ? m_hResourceInstance : m_hInstance;
}

void CPaintManagerUI::SetResourceInstance(HINSTANCE instance) { m_hResourceInstance = instance; }

CUIString CPaintManagerUI::GetInstancePath() {
  if (m_hInstance == nullptr) return CUIString();
  TCHAR module[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameW(m_hInstance, module, MAX_PATH);
  // A result equal to the buffer size means the path was cut short. A cut path could name the
  // wrong folder, so it counts as a failure and gives an empty string.
  if (length == 0 || length >= MAX_PATH) return CUIString();
  CUIString path(module, static_cast<int>(length));
  int slash = path.ReverseFind(L'\\');
  return slash < 0 ? CUIString() : path.Left(slash + 1);
}

void CPaintManagerUI::SetResourcePath(LPCTSTR path) {
  m_pStrResourcePath = path;
  // An empty path stays empty. Adding a backslash would turn it into the root of the current
  // drive.
  if (m_pStrResourcePath.IsEmpty()) return;
  TCHAR last = m_pStrResourcePath.GetAt(m_pStrResourcePath.GetLength() - 1);
  if (last != L'\\' && last != L'/') m_pStrResourcePath += L'\\';
}

const CUIString& CPaintManagerUI::GetResourcePath() { return m_pStrResourcePath; }

void CPaintManagerUI::SetResourceType(int type) { m_nResType = type; }

int CPaintManagerUI::GetResourceType() { return m_nResType; }

void CPaintManagerUI::CloseCachedZip() {
  if (m_hResourceZip != nullptr) CloseZip(m_hResourceZip);
  // Cleared so that a second call does not close the same handle twice.
  m_hResourceZip = nullptr;
}

void CPaintManagerUI::SetResourceZip(const void* memory, unsigned int length, LPCTSTR password) {
  // The fixed name stands for any archive in memory, so while one is set a further one is ignored.
  // Setting a zip file in between changes the name and opens the way again.
  if (m_pStrResourceZip == kMemoryZipName) return;
  if (m_bCachedResourceZip) CloseCachedZip();
  m_pStrResourceZip = kMemoryZipName;
  m_bCachedResourceZip = true;
  m_pStrResourceZipPwd = password;
  m_hResourceZip = OpenResourceZip(memory, length);
}

void CPaintManagerUI::SetResourceZip(LPCTSTR zip, bool cached, LPCTSTR password) {
  // Setting the archive already in use again keeps the open handle.
  if (m_pStrResourceZip == zip && m_bCachedResourceZip == cached) return;
  if (m_bCachedResourceZip) CloseCachedZip();
  m_pStrResourceZip = zip;
  m_bCachedResourceZip = cached;
  m_pStrResourceZipPwd = password;
  if (m_bCachedResourceZip) {
    // The folder is read at this moment, so SetResourcePath must come before this call when the
    // archive is cached. Without caching nothing is opened here and the handle stays null.
    CUIString path = m_pStrResourcePath + m_pStrResourceZip;
    m_hResourceZip = OpenResourceZip(path.GetData());
  }
}

const CUIString& CPaintManagerUI::GetResourceZip() { return m_pStrResourceZip; }

const CUIString& CPaintManagerUI::GetResourceZipPassword() { return m_pStrResourceZipPwd; }

bool CPaintManagerUI::IsCachedResourceZip() { return m_bCachedResourceZip; }

HZIP CPaintManagerUI::GetResourceZipHandle() { return m_hResourceZip; }

CUIPtrArray* CPaintManagerUI::GetPlugins() {
  // Created on the first call and kept until the process ends, so all managers share one list and
  // its address does not change.
  static CUIPtrArray plugins;
  return &plugins;
}

bool CPaintManagerUI::GetHSL(short* hue, short* saturation, short* lightness) {
  *hue = m_H;
  *saturation = m_S;
  *lightness = m_L;
  // The three values are written even when the result is false, so the pointers must not be null.
  return m_bUseHSL;
}

}  // namespace uifw
