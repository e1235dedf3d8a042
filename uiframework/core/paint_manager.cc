// CPaintManagerUI: construction, destruction and the window's DPI scaler.
#include "uiframework/core/paint_manager.h"

#include <commctrl.h>

namespace uifw {

CPaintManagerUI::CPaintManagerUI() {
  InitSharedResources();
  const ResourceSet& shared = SharedResources();
  m_ResInfo.dwDefaultDisabledColor = shared.dwDefaultDisabledColor;
  m_ResInfo.dwDefaultFontColor = shared.dwDefaultFontColor;
  m_ResInfo.dwDefaultLinkFontColor = shared.dwDefaultLinkFontColor;
  m_ResInfo.dwDefaultLinkHoverFontColor = shared.dwDefaultLinkHoverFontColor;
  m_ResInfo.dwDefaultSelectedBkColor = shared.dwDefaultSelectedBkColor;
  if (GetPaintManagers()->IsEmpty()) InitCommonControls();
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
}

CPaintManagerUI::~CPaintManagerUI() {
  for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
    delete static_cast<NotifyMessage*>(m_aAsyncNotify[i]);
  }
  m_aAsyncNotify.Empty();
  m_mNameHash.Resize(0);

  if (m_ResInfo.DefaultFontInfo.hFont != nullptr) DeleteObject(m_ResInfo.DefaultFontInfo.hFont);
  RemoveAllFonts();
  RemoveAllImages();
  RemoveAllDefaultAttributeList();
  RemoveAllStyle();
  RemoveAllImageDrawSpecs();

  for (int i = 0; i < m_aFonts.GetSize(); ++i) {
    RemoveFontMemResourceEx(static_cast<HANDLE>(m_aFonts[i]));
  }
  m_aFonts.Empty();
  if (m_hDcPaint != nullptr) ReleaseDC(m_hWndPaint, m_hDcPaint);

  int index = GetPaintManagers()->Find(this);
  if (index >= 0) GetPaintManagers()->Remove(index);
  if (m_gdiplusToken != 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

CDpiScaler* CPaintManagerUI::GetDpiScaler() {
  if (!m_pDPI) m_pDPI = std::make_unique<CDpiScaler>();
  return m_pDPI.get();
}

CUIPtrArray* CPaintManagerUI::GetPaintManagers() {
  static CUIPtrArray managers;
  return &managers;
}

}  // namespace uifw
