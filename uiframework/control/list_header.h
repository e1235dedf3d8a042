// CListHeaderUI: the row of column captions on top of a list.
#pragma once

#include <windows.h>

#include "uiframework/layout/horizontal_layout.h"

namespace uifw {

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  CListHeaderUI();
  ~CListHeaderUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // A header shows no separator preview.
  void DoPostPaint(HDC hDC, const RECT& rcPaint) override;

  static CControlUI* CreateControl();

  bool IsScaleHeader() const { return m_bIsScaleHeader; }
  void SetScaleHeader(bool bIsScale) { m_bIsScaleHeader = bIsScale; }

 protected:
  bool m_bIsScaleHeader = false;
};

}  // namespace uifw
