// CIDropTarget: accepting OLE drops through the shell's drag-image service when it exists.
#include "uiframework/core/drop_target.h"

namespace uifw {

// Answers OLE's drag callbacks by choosing a format and an effect, then passing the dropped medium
// to OnDrop. DragEnter settles on the first accepted format the data offers, DragOver recomputes
// the effect as keys change, and Drop fetches the data. The accepted index and the allow flag
// carry the choice from DragEnter to the later calls, and DragLeave and Drop reset them. The shell
// helper hears of each step first; if it cannot be created, for instance because COM is not
// initialised on this thread, drops go on without it.
CIDropTarget::CIDropTarget() {
  IDropTargetHelper* helper = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IDropTargetHelper, reinterpret_cast<LPVOID*>(&helper))) &&
      helper != nullptr) {
    m_pDropTargetHelper.reset(helper);
  }
}

CIDropTarget::~CIDropTarget() = default;

HRESULT CIDropTarget::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
  *object = static_cast<IDropTarget*>(this);
  AddRef();
  return S_OK;
}

ULONG CIDropTarget::AddRef() { return ++m_lRefCount; }

ULONG CIDropTarget::Release() { return --m_lRefCount; }

bool CIDropTarget::QueryDrop(DWORD key_state, LPDWORD effect) {
  // The parameter works both ways: it brings the effects the source allows and takes back the
  // single one chosen, so it is saved before being cleared.
  DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  if (!m_bAllowDrop) return false;
  DWORD wanted = DROPEFFECT_NONE;
  if ((key_state & MK_CONTROL) != 0) {
    wanted = (key_state & MK_SHIFT) != 0 ? DROPEFFECT_LINK : DROPEFFECT_COPY;
  } else if ((key_state & MK_SHIFT) != 0) {
    wanted = DROPEFFECT_MOVE;
  }
  if (wanted != DROPEFFECT_NONE) {
    // Keys are a firm request: if the source does not allow that effect, the result stays none and
    // no other is tried.
    if ((allowed & wanted) != 0) *effect = wanted;
  } else {
    // Without keys the order here is the preference: a source allowing move and link, 2 | 4 = 6,
    // gets move.
    for (DWORD choice : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
      if ((allowed & choice) != 0) {
        *effect = choice;
        break;
      }
    }
  }
  return *effect != DROPEFFECT_NONE;
}

HRESULT CIDropTarget::DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) {
  if (data == nullptr) return E_INVALIDARG;
  if (m_pDropTargetHelper) {
    POINT pt = {point.x, point.y};
    m_pDropTargetHelper->DragEnter(m_hTargetWnd, data, &pt, *effect);
  }
  m_nAcceptedFormat = -1;
  for (int i = 0; i < static_cast<int>(m_formats.size()); ++i) {
    // Only S_OK counts, since other success codes do not promise the format. The loop stops at the
    // first match, leaving the flag and the index in agreement.
    m_bAllowDrop = data->QueryGetData(&m_formats[i]) == S_OK;
    if (m_bAllowDrop) {
      m_nAcceptedFormat = i;
      break;
    }
  }
  QueryDrop(key_state, effect);
  return S_OK;
}

HRESULT CIDropTarget::DragOver(DWORD key_state, POINTL point, DWORD* effect) {
  if (m_pDropTargetHelper) {
    POINT pt = {point.x, point.y};
    m_pDropTargetHelper->DragOver(&pt, *effect);
  }
  QueryDrop(key_state, effect);
  return S_OK;
}

HRESULT CIDropTarget::DragLeave() {
  if (m_pDropTargetHelper) m_pDropTargetHelper->DragLeave();
  m_bAllowDrop = false;
  m_nAcceptedFormat = -1;
  return S_OK;
}

HRESULT CIDropTarget::Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) {
  if (data == nullptr) return E_INVALIDARG;
  if (m_pDropTargetHelper) {
    POINT pt = {point.x, point.y};
    m_pDropTargetHelper->Drop(data, &pt, *effect);
  }
  if (QueryDrop(key_state, effect) && m_bAllowDrop && m_nAcceptedFormat >= 0) {
    // A copy, so that a hook adding formats cannot move the record under the call.
    FORMATETC format = m_formats[m_nAcceptedFormat];
    STGMEDIUM medium = {};
    // When OnDrop returns false, the hook has kept the medium and must release it itself. OnDrop
    // is not called when the data cannot be fetched.
    if (data->GetData(&format, &medium) == S_OK && OnDrop(&format, medium, effect)) {
      ReleaseStgMedium(&medium);
    }
  }
  // The choice ends with the drop, so the next drag needs its own DragEnter before anything is
  // accepted.
  m_bAllowDrop = false;
  *effect = DROPEFFECT_NONE;
  m_nAcceptedFormat = -1;
  return S_OK;
}

}  // namespace uifw
