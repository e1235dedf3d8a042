// OLE embedding and controls: the records, constants and interfaces through which a container
// hosts an in-place object. Interfaces a container implements are complete; those it only calls
// list just the methods the framework calls, in their order. No control is installed here.
#pragma once

#include <oleauto.h>

#include "win/ole.h"
#include "win/user.h"

// These three appear below only as pointers, so forward declarations are enough; calling a method
// on one, even Release, needs its full definition.
interface IMoniker;
interface IBindCtx;
interface IEnumString;

#define E_PENDING ((HRESULT)0x8000000AL)
#define INPLACE_E_NOTOOLSPACE ((HRESULT)0x800401A1L)
#define OLE_E_NOTRUNNING ((HRESULT)0x80040005L)

// IOleObject::GetMiscStatus bits.
#define OLEMISC_INVISIBLEATRUNTIME 0x00000400
#define OLEMISC_NOUIACTIVATE 0x00004000
// An object reporting this bit expects SetClientSite before it is initialised, so read
// GetMiscStatus before calling InitNew.
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000
// Verbs.
#define OLEIVERB_PRIMARY 0
// Negative verbs are the ones OLE predefines; zero is the object's default action and positive
// numbers are its own.
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
// IOleInPlaceSiteEx::OnInPlaceActivateEx flags.
#define ACTIVATE_WINDOWLESS 1
// IOleInPlaceSiteWindowless::GetDC flags.
#define OLEDC_NODRAW 0x1
#define OLEDC_PAINTBKGND 0x2
#define OLEDC_OFFSCREEN 0x4
// IViewObjectEx::QueryHitPoint answers.
#define HITRESULT_OUTSIDE 0
#define HITRESULT_TRANSPARENT 1
#define HITRESULT_CLOSE 2
#define HITRESULT_HIT 3

typedef const RECTL* LPCRECTL;

// Container coordinates are fractional, unlike the whole HIMETRIC units of POINTL: 2540 HIMETRIC
// are one inch, so 1270 become 48 pixels at 96 dpi.
typedef struct tagPOINTF {
  float x;
  float y;
} POINTF;

// Counts of popups in six menu groups, not pixel widths. The container fills elements 0, 2 and 4
// and the object 1, 3 and 5, so neither side may overwrite the other's.
typedef struct tagOleMenuGroupWidths {
  LONG width[6];
} OLEMENUGROUPWIDTHS, *LPOLEMENUGROUPWIDTHS;
typedef HGLOBAL HOLEMENU;

typedef struct tagOIFI {
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
} OLEINPLACEFRAMEINFO, *LPOLEINPLACEFRAMEINFO;

extern const IID IID_IOleObject;
extern const IID IID_IOleClientSite;
extern const IID IID_IOleContainer;
extern const IID IID_IParseDisplayName;
extern const IID IID_IOleWindow;
extern const IID IID_IOleInPlaceObject;
extern const IID IID_IOleInPlaceObjectWindowless;
extern const IID IID_IOleInPlaceActiveObject;
extern const IID IID_IOleInPlaceUIWindow;
extern const IID IID_IOleInPlaceFrame;
extern const IID IID_IOleInPlaceSite;
extern const IID IID_IOleInPlaceSiteEx;
extern const IID IID_IOleInPlaceSiteWindowless;
extern const IID IID_IOleControl;
extern const IID IID_IOleControlSite;
extern const IID IID_IObjectWithSite;
extern const IID IID_IEnumUnknown;
extern const IID IID_IViewObject;
extern const IID IID_IViewObject2;
extern const IID IID_IViewObjectEx;
extern const IID IID_IPersistStreamInit;
extern const IID IID_IConnectionPointContainer;
extern const IID IID_IConnectionPoint;
extern const IID IID_IServiceProvider;
extern const IID IID_IOleCommandTarget;

// Next may hand out fewer elements than asked for and then returns S_FALSE; the caller must
// release each one it received.
interface IEnumUnknown : public IUnknown {
  STDMETHOD(Next)(ULONG count, IUnknown** elements, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumUnknown** clone) PURE;
};

interface IParseDisplayName : public IUnknown {
  STDMETHOD(ParseDisplayName)
  (IBindCtx* context, LPOLESTR display_name, ULONG* eaten, IMoniker** moniker) PURE;
};

// The base is IParseDisplayName, so a container implements ParseDisplayName as well and should
// answer QueryInterface for both IIDs.
interface IOleContainer : public IParseDisplayName {
  STDMETHOD(EnumObjects)(DWORD flags, IEnumUnknown** objects) PURE;
  STDMETHOD(LockContainer)(BOOL lock) PURE;
};

interface IOleClientSite : public IUnknown {
  STDMETHOD(SaveObject)() PURE;
  STDMETHOD(GetMoniker)(DWORD assign, DWORD which, IMoniker** moniker) PURE;
  STDMETHOD(GetContainer)(IOleContainer** container) PURE;
  STDMETHOD(ShowObject)() PURE;
  STDMETHOD(OnShowWindow)(BOOL show) PURE;
  STDMETHOD(RequestNewObjectLayout)() PURE;
};

// Virtual table slots follow this declaration, which leaves out methods such as GetClientSite. An
// object called through it must therefore be built against the same list, and inserting or
// reordering a method means rebuilding both sides.
interface IOleObject : public IUnknown {
  STDMETHOD(SetClientSite)(IOleClientSite* site) PURE;
  STDMETHOD(SetHostNames)(LPCOLESTR container_app, LPCOLESTR container_object) PURE;
  STDMETHOD(Close)(DWORD save_option) PURE;
  STDMETHOD(DoVerb)
  (LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent, LPCRECT rect) PURE;
  STDMETHOD(SetExtent)(DWORD aspect, SIZEL* size) PURE;
  STDMETHOD(GetMiscStatus)(DWORD aspect, DWORD* status) PURE;
};

// Called by nobody here: the class is created under this interface and then asked for others.
interface IOleControl : public IUnknown {};

// Both object and site interfaces derive from this without virtual inheritance. A class that
// implements a site and a frame holds two IOleWindow bases, so a cast to IOleWindow or IUnknown
// must name one branch.
interface IOleWindow : public IUnknown {
  STDMETHOD(GetWindow)(HWND* window) PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL enter_mode) PURE;
};

interface IOleInPlaceObject : public IOleWindow {
  STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT clip) PURE;
};

// Stands in for a window procedure: the HRESULT says whether the object handled the message
// (S_FALSE asks for default handling), while the message's own answer goes into `result`.
interface IOleInPlaceObjectWindowless : public IOleInPlaceObject {
  STDMETHOD(OnWindowMessage)(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) PURE;
};

interface IOleInPlaceActiveObject : public IOleWindow {
  STDMETHOD(TranslateAccelerator)(LPMSG message) PURE;
};

// The RECTs passed to RequestBorderSpace and SetBorderSpace hold a thickness for each side, not
// corners: a left of 20 reserves 20 pixels at the left edge. INPLACE_E_NOTOOLSPACE refuses the
// space.
interface IOleInPlaceUIWindow : public IOleWindow {
  STDMETHOD(GetBorder)(LPRECT border) PURE;
  STDMETHOD(RequestBorderSpace)(LPCRECT widths) PURE;
  STDMETHOD(SetBorderSpace)(LPCRECT widths) PURE;
  STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject* object, LPCOLESTR name) PURE;
};

// Menu merging has an order: InsertMenus fills the container's groups, SetMenu installs the shared
// menu, and RemoveMenus takes the container's items out before the object destroys that menu.
interface IOleInPlaceFrame : public IOleInPlaceUIWindow {
  STDMETHOD(InsertMenus)(HMENU shared, LPOLEMENUGROUPWIDTHS widths) PURE;
  STDMETHOD(SetMenu)(HMENU shared, HOLEMENU descriptor, HWND active_object) PURE;
  STDMETHOD(RemoveMenus)(HMENU shared) PURE;
  STDMETHOD(SetStatusText)(LPCOLESTR text) PURE;
  STDMETHOD(EnableModeless)(BOOL enable) PURE;
  STDMETHOD(TranslateAccelerator)(LPMSG message, WORD id) PURE;
};

// Activation runs from CanInPlaceActivate through OnInPlaceActivate to OnUIActivate, and
// deactivation undoes it in reverse. The frame and document from GetWindowContext carry references
// the caller releases; a null document means the frame is also the document window.
interface IOleInPlaceSite : public IOleWindow {
  STDMETHOD(CanInPlaceActivate)() PURE;
  STDMETHOD(OnInPlaceActivate)() PURE;
  STDMETHOD(OnUIActivate)() PURE;
  STDMETHOD(GetWindowContext)
  (IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
   LPOLEINPLACEFRAMEINFO frame_info) PURE;
  STDMETHOD(Scroll)(SIZE extent) PURE;
  STDMETHOD(OnUIDeactivate)(BOOL undoable) PURE;
  STDMETHOD(OnInPlaceDeactivate)() PURE;
  STDMETHOD(DiscardUndoState)() PURE;
  STDMETHOD(DeactivateAndUndo)() PURE;
  STDMETHOD(OnPosRectChange)(LPCRECT position) PURE;
};

// An object that finds this interface calls the Ex pair instead of OnInPlaceActivate and
// OnInPlaceDeactivate, and passes ACTIVATE_WINDOWLESS when it will have no window.
interface IOleInPlaceSiteEx : public IOleInPlaceSite {
  STDMETHOD(OnInPlaceActivateEx)(BOOL* no_redraw, DWORD flags) PURE;
  STDMETHOD(OnInPlaceDeactivateEx)(BOOL no_redraw) PURE;
  STDMETHOD(RequestUIActivate)() PURE;
};

// A windowless object borrows the container's window, so capture, focus, drawing and invalidation
// go through the site. GetCapture and GetFocus answer S_OK or S_FALSE, not a window handle, and
// each successful GetDC needs its ReleaseDC.
interface IOleInPlaceSiteWindowless : public IOleInPlaceSiteEx {
  STDMETHOD(CanWindowlessActivate)() PURE;
  STDMETHOD(GetCapture)() PURE;
  STDMETHOD(SetCapture)(BOOL capture) PURE;
  STDMETHOD(GetFocus)() PURE;
  STDMETHOD(SetFocus)(BOOL focus) PURE;
  STDMETHOD(GetDC)(LPCRECT rect, DWORD flags, HDC* dc) PURE;
  STDMETHOD(ReleaseDC)(HDC dc) PURE;
  STDMETHOD(InvalidateRect)(LPCRECT rect, BOOL erase) PURE;
  STDMETHOD(InvalidateRgn)(HRGN region, BOOL erase) PURE;
  STDMETHOD(ScrollRect)(INT dx, INT dy, LPCRECT scroll, LPCRECT clip) PURE;
  STDMETHOD(AdjustRect)(LPRECT rect) PURE;
  STDMETHOD(OnDefWindowMessage)(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) PURE;
};

// TransformCoords converts in either direction: `flags` decides which of the two pointers is read
// and which is written.
interface IOleControlSite : public IUnknown {
  STDMETHOD(OnControlInfoChanged)() PURE;
  STDMETHOD(LockInPlaceActive)(BOOL lock) PURE;
  STDMETHOD(GetExtendedControl)(IDispatch** control) PURE;
  STDMETHOD(TransformCoords)(POINTL* himetric, POINTF* container, DWORD flags) PURE;
  STDMETHOD(TranslateAccelerator)(MSG* message, DWORD modifiers) PURE;
  STDMETHOD(OnFocus)(BOOL got_focus) PURE;
  STDMETHOD(ShowPropertyFrame)() PURE;
};

// SetSite with null drops the stored site, which breaks the reference cycle between object and
// container; GetSite returns a reference the caller releases.
interface IObjectWithSite : public IUnknown {
  STDMETHOD(SetSite)(IUnknown* site) PURE;
  STDMETHOD(GetSite)(REFIID riid, void** site) PURE;
};

// Draw passes its `continue_argument` back here during long drawing; returning FALSE abandons the
// drawing.
typedef BOOL(STDMETHODCALLTYPE* ViewObjectContinue)(ULONG_PTR argument);

interface IViewObject : public IUnknown {
  STDMETHOD(Draw)
  (DWORD aspect, LONG index, void* aspect_info, DVTARGETDEVICE* target_device, HDC target_dc,
   HDC draw_dc, LPCRECTL bounds, LPCRECTL window_bounds, ViewObjectContinue should_continue,
   ULONG_PTR continue_argument) PURE;
};

// Adds no method, so QueryHitPoint directly follows Draw in the virtual table; the type keeps the
// inheritance chain and its own IID.
interface IViewObject2 : public IViewObject {};

// The HRESULT reports only whether the test ran; the HITRESULT_ value arrives in `hit_result`.
interface IViewObjectEx : public IViewObject2 {
  STDMETHOD(QueryHitPoint)
  (DWORD aspect, LPCRECT bounds, POINT location, LONG close_hint, DWORD* hit_result) PURE;
};

interface IPersistStreamInit : public IUnknown {
  STDMETHOD(InitNew)() PURE;
};

// The connection holds a reference to the sink until Unadvise gets the cookie from Advise. Losing
// the cookie keeps the sink alive.
interface IConnectionPoint : public IUnknown {
  STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) PURE;
  STDMETHOD(Unadvise)(DWORD cookie) PURE;
};

interface IConnectionPointContainer : public IUnknown {
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** point) PURE;
};

interface IServiceProvider : public IUnknown {
  STDMETHOD(QueryService)(REFGUID service, REFIID riid, void** object) PURE;
};

// IOleCommandTarget.
#define OLECMDERR_E_NOTSUPPORTED ((HRESULT)0x80040100L)
// Codes from 0x80040000 up belong to the interface that returns them: OLECMDERR_E_NOTSUPPORTED has
// the same value as DRAGDROP_E_NOTREGISTERED, so compare them only against results of
// IOleCommandTarget.
#define OLECMDERR_E_UNKNOWNGROUP ((HRESULT)0x80040104L)
#define OLECMDID_SHOWSCRIPTERROR 40

typedef struct _tagOLECMD {
  ULONG cmdID;
  DWORD cmdf;
} OLECMD;

// `rgwz` is the start of a longer buffer: the caller allocates room beyond the record and gives
// its capacity in `cwBuf`, counted in characters, not bytes.
typedef struct _tagOLECMDTEXT {
  DWORD cmdtextf;
  ULONG cwActual;
  ULONG cwBuf;
  WCHAR rgwz[1];
} OLECMDTEXT;

// A command number has meaning only within its group, and a null group is the standard one, so
// check the group before the number.
interface IOleCommandTarget : public IUnknown {
  STDMETHOD(QueryStatus)
  (const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT* text) PURE;
  STDMETHOD(Exec)
  (const GUID* group, DWORD command, DWORD options, VARIANT* in, VARIANT* out) PURE;
};

// Keeps a running object running; nothing is ever unloaded here, so only the argument counts.
HRESULT OleLockRunning(LPUNKNOWN object, BOOL lock, BOOL last_unlock_closes);
