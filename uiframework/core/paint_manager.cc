// CPaintManagerUI: construction, destruction and the window's DPI scaler.
#include "uiframework/core/paint_manager.h"

#include <commctrl.h>

#include "uiframework/control/control.h"
#include "uiframework/core/option_group.h"

namespace uifw {

namespace {

// The DC goes first because GDI will not delete a bitmap that is still selected into one. The
// references let the caller's members be reset to null, so a second call does nothing; `bits` is
// only cleared, never freed here.
void DeleteDcAndBitmap(HDC& dc, HBITMAP& bitmap, LPBYTE& bits) {
  if (dc != nullptr) DeleteDC(dc);
  if (bitmap != nullptr) DeleteObject(bitmap);
  dc = nullptr;
  bitmap = nullptr;
  bits = nullptr;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() {
  InitSharedResources();
  const ResourceSet& shared = SharedResources();
  // The window starts with its own copy of the shared colours, so InitSharedResources has to run
  // before these reads.
  m_ResInfo.dwDefaultDisabledColor = shared.dwDefaultDisabledColor;
  m_ResInfo.dwDefaultFontColor = shared.dwDefaultFontColor;
  m_ResInfo.dwDefaultLinkFontColor = shared.dwDefaultLinkFontColor;
  m_ResInfo.dwDefaultLinkHoverFontColor = shared.dwDefaultLinkHoverFontColor;
  m_ResInfo.dwDefaultSelectedBkColor = shared.dwDefaultSelectedBkColor;
  if (GetPaintManagers()->IsEmpty()) InitCommonControls();
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
  CShadowUI::Initialize(GetInstance());
}

CPaintManagerUI::~CPaintManagerUI() {
  for (int i = 0; i < m_aDelayedCleanup.GetSize(); ++i) {
    delete static_cast<CControlUI*>(m_aDelayedCleanup[i]);
  }
  m_aDelayedCleanup.Empty();
  for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
    delete static_cast<NotifyMessage*>(m_aAsyncNotify[i]);
  }
  m_aAsyncNotify.Empty();
  m_mNameHash.Resize(0);

  delete m_pRoot;
  m_pRoot = nullptr;
  // The handle is set to null straight away so that no later step of the destructor can meet a
  // deleted font.
  if (m_ResInfo.DefaultFontInfo.hFont != nullptr) DeleteObject(m_ResInfo.DefaultFontInfo.hFont);
  m_ResInfo.DefaultFontInfo.hFont = nullptr;

  RemoveAllFonts();
  RemoveAllImages();
  RemoveAllDefaultAttributeList();
  RemoveAllStyle();
  ReleaseOptionGroups();
  RemoveAllImageDrawSpecs();
  ReleaseTimers();
  FreeTextTable(m_mWindowCustomAttrHash);

  if (m_hwndTooltip != nullptr) DestroyWindow(m_hwndTooltip);
  for (int i = 0; i < m_aFonts.GetSize(); ++i) {
    if (m_aFonts[i] != nullptr) RemoveFontMemResourceEx(static_cast<HANDLE>(m_aFonts[i]));
  }
  m_aFonts.Empty();
  DeleteDcAndBitmap(m_hDcOffscreen, m_hbmpOffscreen, m_pOffscreenBits);
  DeleteDcAndBitmap(m_hDcLayeredImage, m_hbmpLayeredImage, m_pLayeredImageBits);
  if (m_hDcPaint != nullptr) ReleaseDC(m_hWndPaint, m_hDcPaint);

  // Find gives a negative index for a manager that was never listed, and then there is nothing to
  // remove.
  int index = GetPaintManagers()->Find(this);
  if (index >= 0) GetPaintManagers()->Remove(index);
  if (m_hDragBitmap != nullptr) DeleteObject(m_hDragBitmap);
  // The token starts at zero, so a startup that yielded none is not paired with a shutdown.
  if (m_gdiplusToken != 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CPaintManagerUI::ReleaseTimers() {
  for (int i = 0; i < m_aTimers.GetSize(); ++i) {
    auto* timer = static_cast<TimerInfo*>(m_aTimers[i]);
    // Only a live timer of the current, still existing window is stopped, but the record is freed
    // in every case.
    if (timer->hWnd == m_hWndPaint && !timer->bKilled && IsWindow(m_hWndPaint)) {
      ::KillTimer(timer->hWnd, timer->uWinTimer);
    }
    delete timer;
  }
  m_aTimers.Empty();
}

void CPaintManagerUI::ReleaseOptionGroups() {
  // The map holds untyped pointers, so each group is deleted through a cast before the entries go.
  // The controls in a group are not deleted with it.
  m_mOptionGroup.ForEach([](LPCTSTR, LPVOID group) { delete static_cast<OptionGroup*>(group); });
  m_mOptionGroup.RemoveAll();
}

CDpiScaler* CPaintManagerUI::GetDpiScaler() {
  if (!m_pDPI) m_pDPI = std::make_unique<CDpiScaler>();
  return m_pDPI.get();
}

CUIPtrArray* CPaintManagerUI::GetPaintManagers() {
  // Being local, the list is built on the first call, whatever the order of static initialisation.
  static CUIPtrArray managers;
  return &managers;
}

}  // namespace uifw
