// OLE initialisation, drag and drop, and storage mediums.
#include "win/ole.h"

#include <cstring>

// Supplies the OLE layer over COM initialisation, plus the ownership rules for data passed between
// programs. A drag ends at once, without looking for a target. Handles in a storage medium are
// freed by the kind its tag names, unless the medium carries an object that owns them. Duplication
// makes an independent copy that the caller must free.
const IID IID_IEnumFORMATETC = {0x00000103, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDataObject = {0x0000010e, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropSource = {0x00000121, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropTargetHelper = {
    0x4657278b, 0x411b, 0x11d2, {0x83, 0x9a, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0xd0}};
const IID IID_IDragSourceHelper = {
    0xde5bf786, 0x477a, 0x11d2, {0x83, 0x9d, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0xd0}};
const CLSID CLSID_DragDropHelper = {
    0x4657278a, 0x411b, 0x11d2, {0x83, 0x9a, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0xd0}};

HRESULT OleInitialize(LPVOID reserved) {
  return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void OleUninitialize() { CoUninitialize(); }

// Asks the source a single time, with no escape and no keys down, instead of tracking the mouse.
// Any answer but DRAGDROP_S_DROP, even an error, is reported as a cancel. The effect stays
// DROPEFFECT_NONE either way, so a source that moves data must not delete its original.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD /*ok_effects*/, DWORD* effect) {
  if (data == nullptr || source == nullptr || effect == nullptr) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  HRESULT answer = source->QueryContinueDrag(FALSE, 0);
  if (answer == DRAGDROP_S_DROP) {
    source->GiveFeedback(DROPEFFECT_NONE);
    return DRAGDROP_S_DROP;
  }
  return DRAGDROP_S_CANCEL;
}

void ReleaseStgMedium(LPSTGMEDIUM medium) {
  if (medium == nullptr) return;
  // When this is set, releasing it replaces freeing the handle; doing both could free the data
  // twice.
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        GlobalFree(medium->hGlobal);
        break;
      case TYMED_GDI:
        DeleteObject(medium->hBitmap);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm != nullptr) medium->pstm->Release();
        break;
      default:
        // Metafiles and storages are never made on this platform.
        break;
    }
  }
  *medium = {};
}

namespace {

// Copies the pixels by drawing one bitmap into another of the same size. A handle that GetObjectW
// can't describe gives null.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP info = {};
  if (GetObjectW(source, sizeof(info), &info) == 0) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(from, info.bmWidth, info.bmHeight);
  if (from != nullptr && to != nullptr && copy != nullptr) {
    HGDIOBJ old_from = SelectObject(from, source);
    HGDIOBJ old_to = SelectObject(to, copy);
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // The old objects go back before the DCs are deleted, so the returned bitmap isn't still
    // selected into one.
    SelectObject(from, old_from);
    SelectObject(to, old_to);
  }
  if (from != nullptr) DeleteDC(from);
  if (to != nullptr) DeleteDC(to);
  return copy;
}

// Byte-for-byte copy, right only for memory that holds no handles or pointers of its own.
HGLOBAL CopyGlobal(HGLOBAL source, UINT flags) {
  SIZE_T size = GlobalSize(source);
  const void* bytes = GlobalLock(source);
  if (bytes == nullptr) return nullptr;
  // Flags of 0 ask for movable memory, which is why the copy has to be locked to get its address.
  HGLOBAL copy = GlobalAlloc(flags == 0 ? GMEM_MOVEABLE : flags, size);
  if (void* target = copy != nullptr ? GlobalLock(copy) : nullptr) {
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy);
  }
  // Reached even when the allocation failed, so the lock on the source is always undone.
  GlobalUnlock(source);
  return copy;
}

}  // namespace

HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags) {
  if (source == nullptr) return nullptr;
  switch (format) {
    case CF_BITMAP:
      return CopyBitmap(static_cast<HBITMAP>(source));
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT:
      return nullptr;
    // Any other format is taken to be a global memory handle.
    default:
      return CopyGlobal(source, flags);
  }
}
