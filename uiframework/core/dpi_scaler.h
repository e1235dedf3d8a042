// CDpiScaler: turns 96-DPI markup values into a window's device pixels and back.
#pragma once

#include <windows.h>

namespace uifw {

class CDpiScaler {
 public:
  enum Awareness {
    kNotAware = 0,
    kSystemAware = 1,
    kPerMonitorAware = 2,
  };

  CDpiScaler();

  // Returns the new current scale percent.
  int SetDPI(int dpi);
  int GetScale() const;
  int GetDPI() const;

  int Scale(int value) const;
  int ScaleBack(int value) const;
  void ScaleRect(RECT* rect) const;
  void ScaleBackRect(RECT* rect) const;
  void ScaleSize(SIZE* size) const;
  void ScaleSize(POINT* point) const;
  RECT ScaledRect(int left, int top, int right, int bottom) const;
  SIZE ScaledSize(int cx, int cy) const;

  // The monitor's DPI: the shell's effective DPI from Windows 8.1 on, else the screen's.
  static int GetMonitorDPI(HMONITOR monitor);
  static bool IsWindowsVersionOrGreater(DWORD major, DWORD minor);
  // The true Windows version, which GetVersionExW may hide.
  static bool GetRtlVersion(OSVERSIONINFOW* version);

 private:
  template <typename ScaleFn>
  void ScaleRectWith(RECT* rect, ScaleFn scale) const;

  int m_nScale;
  int m_nScaleFirst;
  Awareness m_Awareness;
};

}  // namespace uifw
