// CControlUI: identity, placement, state, events and invalidation of the base control.
#include "uiframework/control/control.h"

#include <detours.h>

#include <new>

#include "uiframework/control/saturate.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/utils/control_memory.h"

namespace uifw {

namespace {

// Replaces every occurrence of `from` in a copy of `text`.
CUIString ReplacedText(LPCTSTR text, LPCTSTR from, LPCTSTR to) {
  CUIString result(text);
  result.Replace(from, to);
  return result;
}

}  // namespace

CControlUI::CControlUI() = default;

// OnDestroy fires first, while the name, attributes and manager pointer are still intact. By then
// any derived part is already gone, so virtual calls from a handler reach the CControlUI versions.
CControlUI::~CControlUI() {
  if (OnDestroy) OnDestroy(this);
  RemoveAllCustomAttribute();
  if (m_pManager != nullptr) m_pManager->DropControlReferences(this);
}

void* CControlUI::operator new(size_t size) {
  void* block = ControlMemory::Allocate(size);
  // A plain new expression does not test for null, so failure must leave here as an exception. The
  // nothrow form below returns null instead, and CreateControl passes that on to its caller.
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* CControlUI::operator new(size_t size, const std::nothrow_t&) noexcept {
  return ControlMemory::Allocate(size);
}

// Because the destructor is virtual, `size` is that of the object's real class even when deleted
// through a CControlUI pointer, so Free gets the same size Allocate was given.
void CControlUI::operator delete(void* block, size_t size) noexcept {
  ControlMemory::Free(block, size);
}

CControlUI* CControlUI::CreateControl() { return new (std::nothrow) CControlUI(); }

// Without a manager there is no scaler, so the same getter may answer differently before and after
// the control is attached.
int CControlUI::Scaled(int value) const {
  if (m_pManager == nullptr) return value;
  return m_pManager->GetDpiScaler()->Scale(value);
}

RECT CControlUI::ScaledRect(const RECT& rc) const {
  RECT scaled = rc;
  if (m_pManager != nullptr) m_pManager->GetDpiScaler()->ScaleRect(&scaled);
  return scaled;
}

CUIString CControlUI::GetName() const { return m_sName; }

void CControlUI::SetName(LPCTSTR name) { m_sName = name; }

LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

LPVOID CControlUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Control") == 0) return this;
  return nullptr;
}

UINT CControlUI::GetControlFlags() const { return 0; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }

// Both pointers are stored before Init so that DoInit and the OnInit handlers can already use
// them. A control given no parent is not initialised here, and each call with `init` and a parent
// runs Init again.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  m_pManager = manager;
  m_pParent = parent;
  if (init && m_pParent != nullptr) Init();
}

CControlUI* CControlUI::GetParent() const { return m_pParent; }

// In resource mode m_sText holds a key, not the text shown. It is looked up on each call, so
// nothing is cached in the control.
CUIString CControlUI::GetText() const {
  if (!m_bResourceText) return m_sText;
  return CResourceCatalog::GetInstance()->GetText(m_sText.GetData());
}

void CControlUI::SetText(LPCTSTR text) {
  if (m_sText == text) return;
  // Replaced in place: a text of megabytes is copied once.
  m_sText = text;
  // The four characters {\n} become one line break. The stored text therefore differs from the
  // argument, and setting the same marked text again does not match in the test above.
  m_sText.Replace(L"{\\n}", L"\n");
  Invalidate();
}

bool CControlUI::IsResourceText() const { return m_bResourceText; }

void CControlUI::SetResourceText(bool resource) {
  if (m_bResourceText == resource) return;
  m_bResourceText = resource;
  Invalidate();
}

bool CControlUI::IsDragEnabled() const { return m_bDragEnabled; }

void CControlUI::SetDragEnable(bool enable) { m_bDragEnabled = enable; }

bool CControlUI::IsDropEnabled() const { return m_bDropEnabled; }

void CControlUI::SetDropEnable(bool enable) { m_bDropEnabled = enable; }

bool CControlUI::IsRichEvent() const { return m_bRichEvent; }

void CControlUI::SetRichEvent(bool enable) { m_bRichEvent = enable; }

void CControlUI::SetBkImage(LPCTSTR image) {
  if (m_sBkImage == image) return;
  m_sBkImage = image;
  Invalidate();
}

// The parent's corner is widened before it is negated, since negating the lowest 32-bit value
// would overflow. With the parent's left at 100 and this control's at 130, the result starts at
// 30. Without a parent the answer is an empty rectangle.
RECT CControlUI::GetRelativePos() const {
  if (m_pParent == nullptr) return RECT{0, 0, 0, 0};
  const RECT& parent = m_pParent->GetPos();
  return OffsetRect64(m_rcItem, -static_cast<long long>(parent.left),
                      -static_cast<long long>(parent.top));
}

RECT CControlUI::GetClientPos() const { return m_rcItem; }

const RECT& CControlUI::GetPos() const { return m_rcItem; }

RECT CControlUI::GetPaintPos() const { return m_rcItem; }

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // An inverted rectangle collapses to zero size at its left or top edge: left 10 with right 5
  // becomes left 10, right 10. Later code can rely on right >= left and bottom >= top.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;

  // The old rectangle is kept so that the area the control leaves is repainted too. If it was
  // empty, the new one takes its place as the starting area.
  CUIRect invalidate(m_rcItem);
  if (::IsRectEmpty(&invalidate)) invalidate = rc;

  m_rcItem = rc;
  // A control without a manager keeps its new rectangle but raises no size event, and its pending
  // update stays marked.
  if (m_pManager == nullptr) return;

  // A size handler may call SetPos itself. The nested call still stores and invalidates its
  // rectangle, but the flag keeps it from raising OnSize again and recursing without end.
  if (!m_bSetPos) {
    m_bSetPos = true;
    if (OnSize) OnSize(this);
    m_bSetPos = false;
  }
  m_bUpdateNeeded = false;

  if (!bNeedInvalidate || !IsVisible()) return;
  // This reads m_rcItem rather than `rc`, because a size handler may have moved the control in the
  // meantime.
  invalidate.Union(m_rcItem);
  // The area is clipped to each ancestor in turn. A hidden ancestor or an empty intersection means
  // nothing of it can be seen, so no repaint is requested.
  for (CControlUI* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (!parent->IsVisible()) return;
    const RECT& parent_pos = parent->GetPos();
    if (!::IntersectRect(&invalidate, &invalidate, &parent_pos)) return;
  }
  m_pManager->Invalidate(invalidate);
}

// Only the stored offset changes here, not m_rcItem. The control reaches its new place when the
// parent next lays it out.
void CControlUI::Move(SIZE szOffset, bool /*bNeedInvalidate*/) {
  m_cXY.cx += szOffset.cx;
  m_cXY.cy += szOffset.cy;
  NeedParentUpdate();
}

int CControlUI::GetWidth() const {
  // Edges at opposite ends of the 32-bit range can lie further apart than an int holds, so the
  // difference is taken in 64 bits and then saturated.
  return SaturatedInt(static_cast<long long>(m_rcItem.right) - m_rcItem.left);
}

int CControlUI::GetHeight() const {
  return SaturatedInt(static_cast<long long>(m_rcItem.bottom) - m_rcItem.top);
}

int CControlUI::GetX() const { return m_rcItem.left; }

int CControlUI::GetY() const { return m_rcItem.top; }

RECT CControlUI::GetPadding() const { return ScaledRect(m_rcPadding); }

void CControlUI::SetPadding(RECT rcPadding) {
  m_rcPadding = rcPadding;
  NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const { return SIZE{Scaled(m_cXY.cx), Scaled(m_cXY.cy)}; }

void CControlUI::SetFixedXY(SIZE szXY) {
  m_cXY = szXY;
  NeedParentUpdate();
}

SIZE CControlUI::GetFixedSize() const { return SIZE{GetFixedWidth(), GetFixedHeight()}; }

int CControlUI::GetFixedWidth() const { return Scaled(m_cxyFixed.cx); }

void CControlUI::SetFixedWidth(int cx) {
  // Negative sizes are ignored and the former value stays. Unlike the minimum and maximum setters,
  // this one asks for a layout even when the value is unchanged.
  if (cx < 0) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}

int CControlUI::GetFixedHeight() const { return Scaled(m_cxyFixed.cy); }

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}

int CControlUI::GetMinWidth() const { return Scaled(m_cxyMin.cx); }

void CControlUI::SetMinWidth(int cx) {
  if (cx < 0 || m_cxyMin.cx == cx) return;
  m_cxyMin.cx = cx;
  NeedParentUpdate();
}

int CControlUI::GetMaxWidth() const { return Scaled(m_cxyMax.cx); }

void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0 || m_cxyMax.cx == cx) return;
  m_cxyMax.cx = cx;
  NeedParentUpdate();
}

int CControlUI::GetMinHeight() const { return Scaled(m_cxyMin.cy); }

void CControlUI::SetMinHeight(int cy) {
  if (cy < 0 || m_cxyMin.cy == cy) return;
  m_cxyMin.cy = cy;
  NeedParentUpdate();
}

int CControlUI::GetMaxHeight() const { return Scaled(m_cxyMax.cy); }

void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0 || m_cxyMax.cy == cy) return;
  m_cxyMax.cy = cy;
  NeedParentUpdate();
}

TPercentInfo CControlUI::GetFloatPercent() const { return m_piFloatPercent; }

void CControlUI::SetFloatPercent(TPercentInfo piFloatPercent) {
  m_piFloatPercent = piFloatPercent;
  NeedParentUpdate();
}

void CControlUI::SetFloatAlign(UINT uAlign) {
  m_uFloatAlign = uAlign;
  NeedParentUpdate();
}

UINT CControlUI::GetFloatAlign() const { return m_uFloatAlign; }

CUIString CControlUI::GetToolTip() const {
  // One flag governs both text and tooltip, so in resource mode m_sToolTip is a key as well.
  if (!m_bResourceText) return m_sToolTip;
  return CResourceCatalog::GetInstance()->GetText(m_sToolTip.GetData());
}

void CControlUI::SetToolTip(LPCTSTR text) { m_sToolTip = ReplacedText(text, L"<n>", L"\r\n"); }

void CControlUI::SetToolTipWidth(int width) { m_nTooltipWidth = width; }

int CControlUI::GetToolTipWidth() const { return Scaled(m_nTooltipWidth); }

WORD CControlUI::GetCursor() const { return m_wCursor; }

void CControlUI::SetCursor(WORD cursor) {
  m_wCursor = cursor;
  Invalidate();
}

TCHAR CControlUI::GetShortcut() const { return m_chShortcut; }

void CControlUI::SetShortcut(TCHAR ch) { m_chShortcut = ch; }

bool CControlUI::IsContextMenuUsed() const { return m_bMenuUsed; }

void CControlUI::SetContextMenuUsed(bool menu_used) { m_bMenuUsed = menu_used; }

const CUIString& CControlUI::GetUserData() const { return m_sUserData; }

void CControlUI::SetUserData(LPCTSTR text) { m_sUserData = text; }

UINT_PTR CControlUI::GetTag() const { return m_pTag; }

void CControlUI::SetTag(UINT_PTR tag) { m_pTag = tag; }

// Two independent flags must both be on, so a control hidden through one stays hidden whatever the
// other says.
bool CControlUI::IsVisible() const { return m_bVisible && m_bInternVisible; }

void CControlUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  const bool was_visible = IsVisible();
  m_bVisible = visible;
  m_bFocused = false;
  if (!visible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
    m_pManager->SetFocus(nullptr);
  }
  // A layout is needed only if the combined state changed. With m_bInternVisible off,
  // SetVisible(true) leaves IsVisible false before and after, and the parent is left alone.
  if (IsVisible() != was_visible) NeedParentUpdate();
}

// Unlike SetVisible, this asks for neither layout nor repaint, so the caller must arrange whatever
// is needed.
void CControlUI::SetInternVisible(bool visible) {
  m_bInternVisible = visible;
  if (!visible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
    m_pManager->SetFocus(nullptr);
  }
}

bool CControlUI::IsEnabled() const { return m_bEnabled; }

void CControlUI::SetEnabled(bool enable) {
  if (m_bEnabled == enable) return;
  m_bEnabled = enable;
  Invalidate();
}

bool CControlUI::IsMouseEnabled() const { return m_bMouseEnabled; }

void CControlUI::SetMouseEnabled(bool enable) { m_bMouseEnabled = enable; }

bool CControlUI::IsKeyboardEnabled() const { return m_bKeyboardEnabled; }

void CControlUI::SetKeyboardEnabled(bool enable) { m_bKeyboardEnabled = enable; }

bool CControlUI::IsFocused() const { return m_bFocused; }

void CControlUI::SetFocus() {
  if (m_pManager != nullptr) m_pManager->SetFocus(this);
}

bool CControlUI::IsFloat() const { return m_bFloat; }

void CControlUI::SetFloat(bool is_float) {
  if (m_bFloat == is_float) return;
  m_bFloat = is_float;
  NeedParentUpdate();
}

// With FindFlagHitTest, `data` must point to a POINT. PtInRect leaves out the right and bottom
// edges: a control spanning 0 to 10 is hit at 9 but not at 10.
CControlUI* CControlUI::FindControl(FindControlProc proc, LPVOID data, UINT flags) {
  if ((flags & FindFlagVisible) != 0 && !IsVisible()) return nullptr;
  if ((flags & FindFlagEnabled) != 0 && !IsEnabled()) return nullptr;
  if ((flags & FindFlagHitTest) != 0 &&
      (!m_bMouseEnabled || !::PtInRect(&m_rcItem, *static_cast<const POINT*>(data)))) {
    return nullptr;
  }
  return proc(this, data);
}

void CControlUI::Init() {
  DoInit();
  if (OnInit) OnInit(this);
}

void CControlUI::DoInit() {}

bool CControlUI::Event(ControlEvent& event) {
  if (!OnEvent(&event)) return false;
  DoEvent(event);
  return true;
}

// A case that returns consumes the event, while one that breaks passes it to the parent. The
// parent's DoEvent is called directly, so its OnEvent handlers do not see the passed-on event.
void CControlUI::DoEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(m_wCursor != 0 ? m_wCursor : 32512)));
      return;
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      return;
    case UIEVENT_TIMER:
      if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
      }
      return;
    case UIEVENT_CONTEXTMENU:
      // A control that uses a context menu ends the search here, even without a manager. Otherwise
      // the event climbs until an ancestor handles it.
      if (IsContextMenuUsed()) {
        if (m_pManager != nullptr) {
          m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
        }
        return;
      }
      break;
    default:
      break;
  }
  if (m_pParent != nullptr) m_pParent->DoEvent(event);
}

SIZE CControlUI::EstimateSize(SIZE /*szAvailable*/) { return GetFixedSize(); }

// It is static and takes the control as an argument so that its address fits InvalidateProc. The
// paint rectangle is cut down by each ancestor: a control spanning 0 to 100 in a parent spanning 0
// to 60 repaints only 0 to 60.
void CControlUI::InvalidateControl(CControlUI* control) {
  if (!control->IsVisible()) return;
  RECT rc = control->GetPaintPos();
  for (CControlUI* parent = control->GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const RECT parent_rc = parent->GetPaintPos();
    if (!::IntersectRect(&rc, &rc, &parent_rc)) return;
  }
  if (control->GetManager() != nullptr) control->GetManager()->Invalidate(rc);
}

PVOID* CControlUI::InvalidateEntry() {
  // Function-local statics are set up once, on first use, and keep one address for the life of the
  // process. That matters because the address itself is registered and handed out.
  static PVOID entry = reinterpret_cast<PVOID>(&CControlUI::InvalidateControl);
  static const bool registered = [] {
    DetourRegisterEntry(&entry);
    return true;
  }();
  static_cast<void>(registered);
  return &entry;
}

// The pointer is read anew on each call, so a replaced entry takes effect at once for existing
// controls too.
void CControlUI::Invalidate() { reinterpret_cast<InvalidateProc> (*InvalidateEntry())(this); }

void CControlUI::NeedUpdate() {
  // A hidden control drops the request altogether: it is neither marked nor reported to the
  // manager.
  if (!IsVisible()) return;
  m_bUpdateNeeded = true;
  Invalidate();
  if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

// The parent decides where this control goes, so the parent is the one marked for layout. A root
// control marks itself.
void CControlUI::NeedParentUpdate() {
  if (CControlUI* parent = GetParent()) {
    parent->NeedUpdate();
    parent->Invalidate();
  } else {
    NeedUpdate();
  }
  // A hidden parent returns early from NeedUpdate, so the manager is told here in any case.
  if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::AddCustomAttribute(LPCTSTR pstrName, LPCTSTR pstrAttr) {
  if (pstrName == nullptr || pstrName[0] == L'\0') return;
  if (pstrAttr == nullptr || pstrAttr[0] == L'\0') return;
  // The first value given for a name wins, and later ones are ignored until the attributes are
  // removed.
  if (m_mCustomAttrHash.Find(pstrName) != nullptr) return;
  auto* value = new (std::nothrow) CUIString(pstrAttr);
  if (value == nullptr) return;
  // The map takes over the string only if the insert succeeds. On failure it must be deleted here
  // or it would leak.
  if (!m_mCustomAttrHash.Insert(pstrName, value)) delete value;
}

// The pointer refers to the string held by the control, so it must not be used after
// RemoveAllCustomAttribute or the control's destruction.
LPCTSTR CControlUI::GetCustomAttribute(LPCTSTR pstrName) const {
  if (pstrName == nullptr || pstrName[0] == L'\0') return nullptr;
  const auto* value = static_cast<const CUIString*>(m_mCustomAttrHash.Find(pstrName));
  return value != nullptr ? value->GetData() : nullptr;
}

void CControlUI::RemoveAllCustomAttribute() {
  // The map stores bare LPVOID values, so the strings are deleted here, before the map is reset.
  m_mCustomAttrHash.ForEach([](LPCTSTR, LPVOID data) { delete static_cast<CUIString*>(data); });
  m_mCustomAttrHash.Resize(CUIStringPtrMap::kDefaultBuckets);
}

// The nearest name wins, starting with the control's own and climbing through its parents.
CUIString CControlUI::GetVirtualWnd() const {
  for (const CControlUI* control = this; control != nullptr; control = control->GetParent()) {
    if (!control->m_sVirtualWnd.IsEmpty()) return control->m_sVirtualWnd;
  }
  return CUIString();
}

void CControlUI::SetVirtualWnd(LPCTSTR pstrValue) {
  m_sVirtualWnd = pstrValue;
  if (m_pManager != nullptr) m_pManager->SetUsedVirtualWnd(true);
}

}  // namespace uifw
