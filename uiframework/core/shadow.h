// CShadowUI: a layered, click-through window that draws a drop shadow around its host.
#pragma once

#include <windows.h>

#include <cstdint>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CPaintManagerUI;

// Status bits of a shadow.
enum ShadowStatus : BYTE {
  SS_ENABLED = 1,        // the shadow follows its host
  SS_VISABLE = 2,        // the shadow window is shown
  SS_PARENTVISIBLE = 4,  // the host is visible
};

class CShadowUI {
 public:
  CShadowUI() = default;
  CShadowUI(const CShadowUI&) = delete;
  CShadowUI& operator=(const CShadowUI&) = delete;
  // Leaves the host with its own procedure and takes the shadow window down.
  virtual ~CShadowUI();

  // Registers the shadow window class; false when it is registered already.
  static bool Initialize(HINSTANCE hInstance);

  // Takes effect when the shadow window is created.
  void ShowShadow(bool bShow);
  bool IsShowShadow() const { return m_bIsShowShadow; }
  void DisableShadow(bool bDisable);
  bool IsDisableShadow() const { return m_bIsDisableShadow; }

  // Each setter refuses a value out of range with false and changes nothing.
  bool SetSize(int NewSize);                         // -100..100
  bool SetSharpness(unsigned int NewSharpness);      // 0..100
  bool SetDarkness(unsigned int NewDarkness);        // 0..255
  bool SetPosition(int NewXOffset, int NewYOffset);  // each -100..100
  bool SetColor(COLORREF NewColor);                  // 0x00RRGGBB
  bool SetImage(LPCTSTR szImage);                    // switches to the nine-grid image
  bool SetShadowCorner(RECT rcCorner);
  bool SetShadowRect(RECT rcShadowRect);  // the image shadow's margins around the host
  bool CopyShadow(CShadowUI* pShadow);

  int GetSize() const { return m_nSize; }
  RECT GetShadowCorner() const { return m_rcShadowCorner; }
  RECT GetShadowRect() const { return m_rcShadowRect; }
  const CUIString& GetImage() const { return m_sShadowImage; }
  bool IsImageMode() const { return m_bIsImageMode; }
  HWND GetHWND() const { return m_hWnd; }
  BYTE GetStatus() const { return m_Status; }

  // Makes the shadow window for the manager's window when the shadow is switched on.
  void Create(CPaintManagerUI* pPaintManager);
  // Recomputes the shadow pixels for the host and presents them.
  void Update(HWND hParent);
  // Computes the shadow of the host's shape into a zeroed bottom-up bitmap of the shadow's size.
  void MakeShadow(uint32_t* pShadBits, HWND hParent, const RECT& rcParent);

  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // The colour's channels scaled by alpha, in the pixel order blue, green, red.
  static DWORD PreMultiply(COLORREF cl, unsigned char nAlpha);

 private:
  // Where the shadow window goes for the host's window rectangle.
  POINT ShadowOrigin(const RECT& rcHost) const;
  // Moves the shadow window along with the host and keeps it behind the host.
  void Reposition(HWND hParent);
  void UpdateIfShown();
  // Sets the status from the host's style; shows and updates the shadow when the host is normal.
  void ApplyHostState(HWND hParent);

  CPaintManagerUI* m_pManager = nullptr;
  HWND m_hWnd = nullptr;
  WNDPROC m_OriParentProc = nullptr;
  BYTE m_Status = 0;
  bool m_bIsImageMode = false;
  bool m_bIsShowShadow = false;
  bool m_bIsDisableShadow = false;
  unsigned char m_nDarkness = 150;
  unsigned char m_nSharpness = 5;
  signed char m_nSize = 0;
  signed char m_nxOffset = 0;
  signed char m_nyOffset = 0;
  LPARAM m_WndSize = 0;
  bool m_bUpdate = false;
  COLORREF m_Color = 0;
  CUIString m_sShadowImage;
  RECT m_rcShadowCorner = {0, 0, 0, 0};
  RECT m_rcShadowRect = {0, 0, 0, 0};
};

}  // namespace uifw
