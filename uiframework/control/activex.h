// CActiveXUI: a control that hosts an OLE control in place, windowless or in a host window.
#pragma once

#include <windows.h>

#include "uiframework/control/control.h"
#include "uiframework/core/ui_interfaces.h"
#include "win/ole_control.h"

namespace uifw {

class CActiveXCtrl;

class CActiveXUI : public CControlUI, public IMessageFilterUI {
 public:
  CActiveXUI();
  ~CActiveXUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  virtual bool IsDelayCreate() const;
  virtual void SetDelayCreate(bool bDelayCreate = true);
  virtual bool IsKeepOpen() const;
  virtual void SetKeepOpen(bool bKeepOpen);
  virtual void ReleaseControl();
  virtual bool DoCreateControl();

  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  // A braced CLSID text or a ProgID; false when it names no class.
  bool CreateActiveXByName(LPCTSTR pstrCLSID);
  bool CreateActiveX(const CLSID& clsid);
  void SetModuleName(LPCTSTR pstrText);
  const CUIString& GetModuleName() const { return m_sModuleName; }
  const CLSID& GetClsid() const { return m_clsid; }
  bool IsCreated() const { return m_bCreated; }
  HRESULT QueryControl(REFIID iid, LPVOID* ppRet);
  HWND GetHostWindow() const { return m_hwndHost; }
  // The client site, while a control is hosted; for inspection.
  CActiveXCtrl* GetSite() const { return m_pControl; }

  static CControlUI* CreateControl();

 protected:
  // The parts of the host that its client site reads and writes.
  friend class CActiveXCtrl;

  // The object's IOleObject created through the named module's class factory; null when the
  // module does not load or does not make the class.
  IUnknown* CreateFromModule();
  // Offers a key message to `object`'s in-place active object when the keyboard focus is in
  // the host window or below it; S_FALSE otherwise.
  LRESULT TranslateInHostWindow(IUnknown* object, MSG* pMsg) const;
  // Shows or hides a windowed control's host window with the control.
  void ShowHostWindow();
  // Connects `sink` to (or, without `connect`, disconnects it from) the `events` connection
  // point of `source`, whose cookie `cookie` keeps; the failure of the step that failed.
  static HRESULT ConnectEventSink(IUnknown* source, REFIID events, IDispatch* sink, bool connect,
                                  DWORD* cookie);

  CLSID m_clsid = GUID_NULL;
  CUIString m_sModuleName;
  bool m_bCreated = false;
  bool m_bDelayCreate = true;
  bool m_bKeepOpen = false;
  IOleObject* m_pUnk = nullptr;
  CActiveXCtrl* m_pControl = nullptr;
  HWND m_hwndHost = nullptr;
};

}  // namespace uifw
