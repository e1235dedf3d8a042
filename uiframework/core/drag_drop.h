// CIDropSource, CIDataObject and CEnumFormatEtc: the OLE objects of a drag started from a window.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <vector>

namespace uifw {

// Ends the drag when the buttons are up; deletes itself with its last reference.
class CIDropSource : public IDropSource {
 public:
  CIDropSource() = default;
  CIDropSource(const CIDropSource&) = delete;
  CIDropSource& operator=(const CIDropSource&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(QueryContinueDrag)(BOOL escape_pressed, DWORD key_state) override;
  STDMETHOD(GiveFeedback)(DWORD effect) override;

  bool IsDropped() const { return m_bDropped; }

 private:
  virtual ~CIDropSource() = default;

  ULONG m_lRefCount = 0;
  bool m_bDropped = false;
};

// The dragged data: formats and the media that belong to them, in the order set.
class CIDataObject : public IDataObject {
 public:
  explicit CIDataObject(CIDropSource* source) : m_pDropSource(source) {}
  CIDataObject(const CIDataObject&) = delete;
  CIDataObject& operator=(const CIDataObject&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHOD(QueryGetData)(FORMATETC* format) override;
  STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format_in, FORMATETC* format_out) override;
  STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) override;
  STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  STDMETHOD(DUnadvise)(DWORD connection) override;
  STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) override;

  // Duplicates the source medium's handle (or shares its interface) into `destination`. When the
  // source has a release object, the duplicate gets one of its own that frees the duplicate and
  // holds the source's.
  static void CopyMedium(STGMEDIUM* destination, const STGMEDIUM* source, const FORMATETC* format);

 private:
  virtual ~CIDataObject();

  CIDropSource* m_pDropSource;  // not counted
  ULONG m_lRefCount = 0;
  std::vector<FORMATETC> m_formats;
  std::vector<STGMEDIUM> m_media;  // m_media[i] belongs to m_formats[i]
};

// Walks over its own copy of a format list.
class CEnumFormatEtc : public IEnumFORMATETC {
 public:
  explicit CEnumFormatEtc(std::vector<FORMATETC> formats) : m_formats(std::move(formats)) {}
  CEnumFormatEtc(const CEnumFormatEtc&) = delete;
  CEnumFormatEtc& operator=(const CEnumFormatEtc&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Next)(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  STDMETHOD(Skip)(ULONG count) override;
  STDMETHOD(Reset)() override;
  STDMETHOD(Clone)(IEnumFORMATETC** clone) override;

 private:
  virtual ~CEnumFormatEtc() = default;

  ULONG m_lRefCount = 0;
  std::vector<FORMATETC> m_formats;
  ULONG m_iCur = 0;
};

}  // namespace uifw
