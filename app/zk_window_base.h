// ZkWindowBase: the application's window base with per-monitor DPI and a DPI-matched shadow.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "uiframework/core/window_impl_base.h"

namespace app {

// The window shadow as the markup set it, kept so that it can be rescaled for each DPI.
struct ShadowImageInfo {
  int size = 0;
  RECT corner = {0, 0, 0, 0};
  RECT rect = {0, 0, 0, 0};
  std::wstring image;
};

class ZkWindowBase : public uifw::WindowImplBase {
 public:
  // The highest DPI a window adopts; monitors above it are treated as this.
  static constexpr int kMaxDpi = 192;

  ZkWindowBase() = default;
  ~ZkWindowBase() override;

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Adopts the DPI of the window's monitor and the shadow image for it.
  void InitWindow() override;

  // Called after the window has adopted a new DPI.
  virtual void OnDpiChanged(int dpi);

  RECT GetWindowRect() const;
  bool IsVisible() const;

  // The shadow image name for a scale percent: every "." gets "@<scale>." at scales other than
  // 100.
  static std::wstring ScaledShadowImageName(const std::wstring& image, int scale);

 protected:
  void CaptureShadowInfo();
  void UpdateShadowImage();

 private:
  LRESULT OnDpiChangedMessage(WPARAM wParam, LPARAM lParam);
  void FillMinMaxInfo(MINMAXINFO* info);

  std::unique_ptr<ShadowImageInfo> shadow_info_;
  bool skip_minmax_once_ = false;
};

}  // namespace app
