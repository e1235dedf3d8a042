// CColorPaletteUI: a colour picker, a palette of hue across by lightness down over a bar of
// saturation, both rendered into a memory bitmap and stretched into place.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/utils/scoped_memory_dc.h"

namespace uifw {

class CColorPaletteUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  // Makes the memory bitmap the palette and bar are rendered into.
  void DoInit() override;
  void DoEvent(ControlEvent& event) override;
  // "palletheight", "barheight" and "thumbimage", compared exactly; else the control's keys.
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // The palette takes the background colour's place.
  void PaintBkColor(HDC hDC) override;
  virtual void PaintPalette(HDC hDC);

  static CControlUI* CreateControl();

  // The chosen colour as 0xFFRRGGBB.
  DWORD GetSelectedColor() const;

  void SetPaletteHeight(int height) { m_nPalletHeight = height; }
  int GetPaletteHeight() const { return m_nPalletHeight; }
  // At most 150.
  void SetBarHeight(int height);
  int GetBarHeight() const { return m_nBarHeight; }
  void SetThumbImage(LPCTSTR image);
  LPCTSTR GetThumbImage() const { return m_strThumbImage.GetData(); }

  int GetHue() const { return m_nCurH; }
  int GetSaturation() const { return m_nCurS; }
  int GetLightness() const { return m_nCurB; }
  // Where the palette's thumb is drawn, window coordinates.
  POINT GetPaletteThumbPoint() const { return m_ptLastPalletMouse; }
  // The memory bitmap's pixel at (x, y) as 0xAARRGGBB, 0 outside it or before DoInit.
  DWORD GetBitmapPixel(int x, int y) const;

 private:
  struct DeleteBitmap {
    void operator()(HBITMAP bitmap) const { ::DeleteObject(bitmap); }
  };

  // Render into the pixel copy and hand it to the bitmap; nothing before DoInit.
  void BuildPalette();
  void BuildBar();
  void StorePixel(int x, int y, DWORD argb);
  void WriteBack();
  // A press or drag at `pt` inside the palette picks hue and lightness.
  void PickInPalette(POINT pt);
  // The saturation at x across the bar.
  int SaturationAt(int x) const;

  // The bitmap outlives the DC it is selected into.
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap> m_hMemBitmap;
  std::unique_ptr<ScopedMemoryDC> m_MemDc;
  BITMAP m_bmInfo = {};
  std::vector<BYTE> m_pBits;
  UINT m_uButtonState = 0;
  bool m_bIsInBar = false;
  bool m_bIsInPallet = false;
  int m_nCurH = 180;
  int m_nCurS = 200;
  int m_nCurB = 100;
  int m_nPalletHeight = 200;
  int m_nBarHeight = 10;
  POINT m_ptLastPalletMouse = {0, 0};
  CUIString m_strThumbImage;
};

}  // namespace uifw
