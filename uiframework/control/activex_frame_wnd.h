// CActiveXFrameWnd: the in-place frame that a hosted OLE control is handed.
#pragma once

#include <windows.h>

#include "win/ole_control.h"

namespace uifw {

class CActiveXCtrl;

class CActiveXFrameWnd final : public IOleInPlaceFrame {
 public:
  // Holds a reference to the site, whose owner it reads: a control may keep the frame after
  // its host has gone.
  explicit CActiveXFrameWnd(CActiveXCtrl* pSite);
  CActiveXFrameWnd(const CActiveXFrameWnd&) = delete;
  CActiveXFrameWnd& operator=(const CActiveXFrameWnd&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // IOleWindow
  STDMETHOD(GetWindow)(HWND* phwnd) override;
  STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
  // IOleInPlaceUIWindow
  STDMETHOD(GetBorder)(LPRECT lprectBorder) override;
  STDMETHOD(RequestBorderSpace)(LPCRECT pborderwidths) override;
  STDMETHOD(SetBorderSpace)(LPCRECT pborderwidths) override;
  STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
  // IOleInPlaceFrame
  STDMETHOD(InsertMenus)(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
  STDMETHOD(SetMenu)(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
  STDMETHOD(RemoveMenus)(HMENU hmenuShared) override;
  STDMETHOD(SetStatusText)(LPCOLESTR pszStatusText) override;
  STDMETHOD(EnableModeless)(BOOL fEnable) override;
  STDMETHOD(TranslateAccelerator)(LPMSG lpMsg, WORD wID) override;

 private:
  ~CActiveXFrameWnd();

  ULONG m_dwRef = 1;
  CActiveXCtrl* m_pSite;
  IOleInPlaceActiveObject* m_pActiveObject = nullptr;
};

}  // namespace uifw
