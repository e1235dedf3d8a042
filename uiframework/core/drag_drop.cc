// CIDropSource, CIDataObject and CEnumFormatEtc: plain COM objects on a UI-thread reference count.
#include "uiframework/core/drag_drop.h"

#include <new>

namespace uifw {

namespace {

// QueryInterface of an object that answers IUnknown and one interface of its own.
template <typename Interface>
HRESULT QueryOwnInterface(Interface* self, REFIID own, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The out pointer is already null here, so a refused interface never leaves the caller with a
  // stale pointer.
  if (riid != IID_IUnknown && riid != own) return E_NOINTERFACE;
  *object = self;
  // This reference belongs to the caller, who must release it.
  self->AddRef();
  return S_OK;
}

// The release object of a duplicated medium whose source has one: the duplicate is the
// receiver's own, so its last release frees the duplicate and then lets go of the source's
// release object, which it held once.
class DuplicatedMediumRelease : public IUnknown {
 public:
  // The count starts at one: that reference belongs to the medium whose pUnkForRelease will point
  // here, so CopyMedium adds none.
  DuplicatedMediumRelease(const STGMEDIUM& duplicate, IUnknown* source_release)
      : duplicate_(duplicate), source_release_(source_release) {
    // With a release object still set, ReleaseStgMedium in the destructor would only release that
    // object and leave the duplicated handle allocated.
    duplicate_.pUnkForRelease = nullptr;
    source_release_->AddRef();
  }
  DuplicatedMediumRelease(const DuplicatedMediumRelease&) = delete;
  DuplicatedMediumRelease& operator=(const DuplicatedMediumRelease&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
    return QueryOwnInterface<IUnknown>(this, IID_IUnknown, riid, object);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    // The count is kept in a local because the member is gone after the delete.
    ULONG count = --references_;
    if (count == 0) delete this;
    return count;
  }

 private:
  virtual ~DuplicatedMediumRelease() {
    // The duplicate goes first, while the source's release object is still held.
    ReleaseStgMedium(&duplicate_);
    source_release_->Release();
  }

  STGMEDIUM duplicate_;
  IUnknown* source_release_;
  ULONG references_ = 1;
};

}  // namespace

HRESULT CIDropSource::QueryInterface(REFIID riid, void** object) {
  return QueryOwnInterface<IDropSource>(this, IID_IDropSource, riid, object);
}

// The count starts at zero, so the creator must call AddRef before lending the object out;
// otherwise the first AddRef and Release pair made by someone else deletes it.
ULONG CIDropSource::AddRef() { return ++m_lRefCount; }

ULONG CIDropSource::Release() {
  ULONG count = --m_lRefCount;
  if (count == 0) delete this;
  return count;
}

// Escape wins over the buttons. The drop comes only once both the left and the right button are
// up, so letting go of one while the other is held continues the drag. A cancel leaves m_bDropped
// false, which is how IsDropped tells the two endings apart.
HRESULT CIDropSource::QueryContinueDrag(BOOL escape_pressed, DWORD key_state) {
  if (escape_pressed) return DRAGDROP_S_CANCEL;
  if ((key_state & (MK_LBUTTON | MK_RBUTTON)) == 0) {
    m_bDropped = true;
    return DRAGDROP_S_DROP;
  }
  return S_OK;
}

HRESULT CIDropSource::GiveFeedback(DWORD /*effect*/) { return DRAGDROP_S_USEDEFAULTCURSORS; }

CIDataObject::~CIDataObject() {
  // Each stored medium is owned by this object, whether SetData took it over or duplicated it.
  for (STGMEDIUM& medium : m_media) ReleaseStgMedium(&medium);
}

HRESULT CIDataObject::QueryInterface(REFIID riid, void** object) {
  return QueryOwnInterface<IDataObject>(this, IID_IDataObject, riid, object);
}

ULONG CIDataObject::AddRef() { return ++m_lRefCount; }

ULONG CIDataObject::Release() {
  ULONG count = --m_lRefCount;
  if (count == 0) delete this;
  return count;
}

void CIDataObject::CopyMedium(STGMEDIUM* destination, const STGMEDIUM* source,
                              const FORMATETC* format) {
  // Handles are duplicated according to the clipboard format, which tells OleDuplicateData what
  // kind of data lies behind the handle. Interfaces are shared instead. A medium type outside
  // these cases leaves the destination's handle field untouched, so callers clear it first.
  switch (source->tymed) {
    case TYMED_HGLOBAL:
      destination->hGlobal =
          static_cast<HGLOBAL>(OleDuplicateData(source->hGlobal, format->cfFormat, 0));
      break;
    case TYMED_GDI:
      destination->hBitmap =
          static_cast<HBITMAP>(OleDuplicateData(source->hBitmap, format->cfFormat, 0));
      break;
    case TYMED_MFPICT:
      destination->hMetaFilePict =
          static_cast<HMETAFILEPICT>(OleDuplicateData(source->hMetaFilePict, format->cfFormat, 0));
      break;
    case TYMED_ENHMF:
      destination->hEnhMetaFile =
          static_cast<HENHMETAFILE>(OleDuplicateData(source->hEnhMetaFile, format->cfFormat, 0));
      break;
    case TYMED_FILE:
      destination->lpszFileName =
          static_cast<LPOLESTR>(OleDuplicateData(source->lpszFileName, format->cfFormat, 0));
      break;
    case TYMED_ISTREAM:
      // Both media now refer to one stream, including its seek position. The added reference is
      // the one ReleaseStgMedium gives back.
      destination->pstm = source->pstm;
      if (destination->pstm != nullptr) destination->pstm->AddRef();
      break;
    case TYMED_ISTORAGE:
      destination->pstg = source->pstg;
      if (destination->pstg != nullptr) destination->pstg->AddRef();
      break;
    default:
      break;
  }
  // The type must be set before the release object is made, because that object copies the whole
  // destination and later frees the handle by its type.
  destination->tymed = source->tymed;
  // Null is also what remains if the release object cannot be allocated; the duplicate is then
  // freed in the ordinary way by ReleaseStgMedium.
  destination->pUnkForRelease = nullptr;
  if (source->pUnkForRelease == nullptr) return;
  // Releasing a medium that has a release object only releases that object, so the duplicate
  // goes to a release object of its own, which also holds the source's.
  destination->pUnkForRelease =
      new (std::nothrow) DuplicatedMediumRelease(*destination, source->pUnkForRelease);
}

// Hands out a duplicate of the first stored medium that fits, which the caller must release; the
// stored one stays for further requests. The device and lindex fields of the request are not
// compared.
HRESULT CIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  // The handle fields share one union, so this clears whichever of them the caller looks at.
  medium->hGlobal = nullptr;
  for (size_t i = 0; i < m_formats.size(); ++i) {
    const FORMATETC& stored = m_formats[i];
    // The medium types are bit flags, and one in common is enough: a request for TYMED_HGLOBAL or
    // TYMED_ISTREAM is 1 | 4 = 5, and 5 & 1 matches a stored global handle.
    if ((format->tymed & stored.tymed) != 0 && format->dwAspect == stored.dwAspect &&
        format->cfFormat == stored.cfFormat) {
      CopyMedium(medium, &m_media[i], &stored);
      return S_OK;
    }
  }
  return DV_E_FORMATETC;
}

HRESULT CIDataObject::GetDataHere(FORMATETC* /*format*/, STGMEDIUM* /*medium*/) {
  return E_NOTIMPL;
}

HRESULT CIDataObject::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  if ((format->dwAspect & DVASPECT_CONTENT) == 0) return DV_E_DVASPECT;
  // Holds the reason given by the last entry that did not fit. With no entries at all the answer
  // stays DV_E_TYMED.
  HRESULT result = DV_E_TYMED;
  for (const FORMATETC& stored : m_formats) {
    if ((format->tymed & stored.tymed) == 0) {
      result = DV_E_TYMED;
    } else if (format->cfFormat == stored.cfFormat) {
      return S_OK;
    } else {
      result = DV_E_CLIPFORMAT;
    }
  }
  return result;
}

HRESULT CIDataObject::GetCanonicalFormatEtc(FORMATETC* /*format_in*/, FORMATETC* format_out) {
  if (format_out == nullptr) return E_INVALIDARG;
  return DATA_S_SAMEFORMATETC;
}

// With `release` set, the object takes over the medium and the caller must no longer free it.
// Otherwise a duplicate is stored and the caller keeps its own. Setting a format again appends a
// second entry, and GetData goes on returning the first one that fits.
HRESULT CIDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  STGMEDIUM stored = {};
  if (release) {
    stored = *medium;
  } else {
    CopyMedium(&stored, medium, format);
  }
  // Both lists must grow together, since GetData uses one index for both.
  m_formats.push_back(*format);
  m_media.push_back(stored);
  return S_OK;
}

HRESULT CIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (formats == nullptr) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  // The enumerator gets its own copy of the list, so a later SetData does not disturb a walk in
  // progress.
  auto* enumerator = new (std::nothrow) CEnumFormatEtc(m_formats);
  if (enumerator == nullptr) return E_OUTOFMEMORY;
  // A new enumerator counts zero references; this one is the caller's.
  enumerator->AddRef();
  *formats = enumerator;
  return S_OK;
}

HRESULT CIDataObject::DAdvise(FORMATETC* /*format*/, DWORD /*flags*/, IAdviseSink* /*sink*/,
                              DWORD* /*connection*/) {
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CIDataObject::DUnadvise(DWORD /*connection*/) { return E_NOTIMPL; }

HRESULT CIDataObject::EnumDAdvise(IEnumSTATDATA** /*advises*/) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT CEnumFormatEtc::QueryInterface(REFIID riid, void** object) {
  return QueryOwnInterface<IEnumFORMATETC>(this, IID_IEnumFORMATETC, riid, object);
}

ULONG CEnumFormatEtc::AddRef() { return ++m_lRefCount; }

ULONG CEnumFormatEtc::Release() {
  ULONG count = --m_lRefCount;
  if (count == 0) delete this;
  return count;
}

HRESULT CEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  // Cleared first so that the early return below also reports zero formats.
  if (fetched != nullptr) *fetched = 0;
  // By the COM rule for enumerators, the caller may leave out `fetched` only when asking for a
  // single element, where the result code alone tells whether it came.
  if (count == 0 || formats == nullptr || m_iCur >= m_formats.size() ||
      (fetched == nullptr && count != 1)) {
    return S_FALSE;
  }
  ULONG copied = 0;
  while (copied < count && m_iCur < m_formats.size()) formats[copied++] = m_formats[m_iCur++];
  if (fetched != nullptr) *fetched = copied;
  // A short read is S_FALSE but still delivers: with three formats and the position at 2, asking
  // for two copies one, sets `fetched` to 1 and leaves the position at 3.
  return copied == count ? S_OK : S_FALSE;
}

HRESULT CEnumFormatEtc::Skip(ULONG count) {
  // Added in 64 bits because a 32-bit sum could wrap: position 1 plus 4294967295 would become 0
  // and pass as a small step.
  if (static_cast<unsigned long long>(m_iCur) + count >= m_formats.size()) return S_FALSE;
  m_iCur += count;
  return S_OK;
}

HRESULT CEnumFormatEtc::Reset() {
  m_iCur = 0;
  return S_OK;
}

HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** clone) {
  if (clone == nullptr) return E_POINTER;
  *clone = nullptr;
  auto* copy = new (std::nothrow) CEnumFormatEtc(m_formats);
  if (copy == nullptr) return E_OUTOFMEMORY;
  // The clone goes on from the same position, and from then on the two move independently.
  copy->m_iCur = m_iCur;
  copy->AddRef();
  *clone = copy;
  return S_OK;
}

}  // namespace uifw
