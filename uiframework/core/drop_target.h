// CIDropTarget: the OLE drop target under every paint manager.
#pragma once

#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <memory>
#include <vector>

namespace uifw {

// Releases a COM reference when its owner goes.
struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

class CIDropTarget : public IDropTarget {
 public:
  CIDropTarget();
  CIDropTarget(const CIDropTarget&) = delete;
  CIDropTarget& operator=(const CIDropTarget&) = delete;
  virtual ~CIDropTarget();

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  // Never deletes the target: its owner does.
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(DragEnter)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
  STDMETHOD(DragOver)(DWORD key_state, POINTL point, DWORD* effect) override;
  STDMETHOD(DragLeave)() override;
  STDMETHOD(Drop)(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;

  // Takes the dropped medium; true lets the target release it.
  virtual bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) = 0;

  // Formats are tried in the order added.
  void AddAcceptedFormat(const FORMATETC& format) { m_formats.push_back(format); }
  // The drop effect the keys ask for among those the source allows in `effect`.
  bool QueryDrop(DWORD key_state, LPDWORD effect);

 protected:
  void SetTargetWindow(HWND window) { m_hTargetWnd = window; }

 private:
  HWND m_hTargetWnd = nullptr;
  ULONG m_lRefCount = 0;
  std::unique_ptr<IDropTargetHelper, ComReleaser> m_pDropTargetHelper;
  std::vector<FORMATETC> m_formats;
  int m_nAcceptedFormat = -1;  // index into m_formats, -1 while none is accepted
  bool m_bAllowDrop = false;
};

}  // namespace uifw
