// CTileLayoutUI: a grid container that places its children in equal columns, row by row.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

class CTileLayoutUI : public CContainerUI {
 public:
  CTileLayoutUI();
  ~CTileLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  static CControlUI* CreateControl();

  // Scaled by the window's DPI; the setter takes markup units. A width above 0 sets the column
  // count at every layout.
  SIZE GetItemSize() const;
  void SetItemSize(SIZE szItem);
  int GetColumns() const { return m_nColumns; }
  // Values of 0 or below are ignored.
  void SetColumns(int nCols);

 protected:
  SIZE m_szItem = {0, 0};
  int m_nColumns = 1;
};

}  // namespace uifw
