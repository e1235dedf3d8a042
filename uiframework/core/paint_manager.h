// CPaintManagerUI: the per-window manager of painting, messages and resources.
#pragma once

#include <commctrl.h>
#include <gdiplus.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "uiframework/core/dpi_scaler.h"
#include "uiframework/core/drop_target.h"
#include "uiframework/core/font_file_imports.h"
#include "uiframework/core/image_attribute.h"
#include "uiframework/core/image_file_memory.h"
#include "uiframework/core/paint_budget.h"
#include "uiframework/core/resource_reads.h"
#include "uiframework/core/shadow.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/core/zip_reader.h"
#include "uiframework/utils/ptr_array.h"
#include "uiframework/utils/string_ptr_map.h"
#include "uiframework/utils/ui_rect.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;
class DecodedBitmap;
class ITranslateAccelerator;

// One created font of a window or of the shared set.
struct FontEntry {
  HFONT hFont = nullptr;
  CUIString sFontName;
  int iSize = 0;  // the markup size, before DPI scaling
  bool bBold = false;
  bool bUnderline = false;
  bool bItalic = false;
  TEXTMETRICW tm = {};  // a zero tmHeight means not measured yet
};

// An image named by markup and not read yet: what its first lookup loads it with.
struct PendingImage {
  CUIString sResType;
  DWORD dwMask = 0;
  bool bUseHSL = false;
  HINSTANCE hInstance = nullptr;
};

// The images recorded under one name, in the order they were recorded: the last that loads wins,
// as if each had been loaded in turn. One record per resource type and module: a later one of the
// same file loads whenever the earlier would.
using PendingImages = std::vector<PendingImage>;

// One loaded image: a 32-bit premultiplied top-down DIB section.
struct ImageEntry {
  HBITMAP hBitmap = nullptr;
  std::unique_ptr<BYTE[]> pBits;     // pixels for re-colouring; the loaders leave it empty
  std::unique_ptr<BYTE[]> pSrcBits;  // re-colouring source, width x height x 4 bytes
  int nX = 0;
  int nY = 0;
  bool bAlpha = false;  // some pixel is not opaque or was masked out
  bool bUseHSL = false;
  CUIString sResType;
  DWORD dwMask = 0;
  LPBYTE pDibBits = nullptr;  // the DIB section's own pixels (blue, green, red, alpha)
  // Owns hBitmap, shared with the entries of other names that reach the same file.
  std::shared_ptr<DecodedBitmap> pDecoded;
};

// The resource tables of one window, or the process-wide shared set. The tables never own what
// they point to: the paint manager frees entries before it removes them.
struct ResourceSet {
  DWORD dwDefaultDisabledColor = 0;
  DWORD dwDefaultFontColor = 0;
  DWORD dwDefaultLinkFontColor = 0;
  DWORD dwDefaultLinkHoverFontColor = 0;
  DWORD dwDefaultSelectedBkColor = 0;
  FontEntry DefaultFontInfo;      // an empty face means the shared default serves
  CUIStringPtrMap CustomFonts;    // decimal font id -> FontEntry
  CUIStringPtrMap ImageHash;      // image name or SVG key -> ImageEntry
  CUIStringPtrMap PendingImages;  // image name -> PendingImages, loaded on first lookup
  CUIStringPtrMap AttrHash;       // control class name -> attribute text (CUIString)
  CUIStringPtrMap StyleHash;      // style name -> style text (CUIString)
  CUIStringPtrMap DrawSpecHash;   // image text + modifier text -> ImageDrawSpec
};

// Event types of ControlEvent.
enum ControlEventType {
  UIEVENT__FIRST = 1,
  UIEVENT__KEYBEGIN = 2,
  UIEVENT_KEYDOWN = 3,
  UIEVENT_KEYUP = 4,
  UIEVENT_CHAR = 5,
  UIEVENT_SYSKEY = 6,
  UIEVENT__KEYEND = 7,
  UIEVENT__MOUSEBEGIN = 8,
  UIEVENT_MOUSEMOVE = 9,
  UIEVENT_MOUSELEAVE = 10,
  UIEVENT_MOUSEENTER = 11,
  UIEVENT_MOUSEHOVER = 12,
  UIEVENT_BUTTONDOWN = 13,
  UIEVENT_BUTTONUP = 14,
  UIEVENT_RBUTTONDOWN = 15,
  UIEVENT_RBUTTONUP = 16,
  UIEVENT_MBUTTONDOWN = 17,
  UIEVENT_MBUTTONUP = 18,
  UIEVENT_DBLCLICK = 19,
  UIEVENT_CONTEXTMENU = 20,
  UIEVENT_SCROLLWHEEL = 21,
  UIEVENT__MOUSEEND = 22,
  UIEVENT_KILLFOCUS = 23,
  UIEVENT_SETFOCUS = 24,
  UIEVENT_WINDOWSIZE = 25,
  UIEVENT_SETCURSOR = 26,
  UIEVENT_TIMER = 27,
};

// The event record handed to CControlUI::Event.
struct ControlEvent {
  int Type = 0;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {0, 0};
  WORD chKey = 0;
  WORD wKeyState = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The notification record handed to notifiers.
struct NotifyMessage {
  CUIString sType;
  CUIString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {0, 0};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// One control timer over a Windows timer.
struct TimerInfo {
  CControlUI* pSender = nullptr;
  UINT nLocalID = 0;
  HWND hWnd = nullptr;
  UINT uWinTimer = 0;
  bool bKilled = false;
};

// State of one tab walk.
struct FindTabInfo {
  CControlUI* pFocus = nullptr;
  CControlUI* pLast = nullptr;
  bool bForward = false;
  bool bNextIsIt = false;
};

class CPaintManagerUI : public CIDropTarget {
 public:
  // The message a window may answer non-zero to present the painted off-screen bitmap itself.
  static constexpr UINT PresentHookMessage = 0x1529;

  CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;
  ~CPaintManagerUI() override;

  // Lifetime and binding.
  void Init(HWND hWnd, LPCTSTR name = nullptr);
  bool AttachDialog(CControlUI* control);
  bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
  void AddDelayedCleanup(CControlUI* control);
  CControlUI* GetRoot() const { return m_pRoot; }
  HWND GetPaintWindow() const { return m_hWndPaint; }
  HDC GetPaintDC() const { return m_hDcPaint; }
  LPCTSTR GetName() const { return m_sName.GetData(); }
  HBITMAP GetOffscreenBitmap() const { return m_hbmpOffscreen; }
  LPBYTE GetOffscreenBits() const { return m_pOffscreenBits; }
  // The window's scaler, made on first use.
  CDpiScaler* GetDpiScaler();
  void SetDpi(int dpi);
  CShadowUI* GetShadow() { return &m_shadow; }

  // Repainting.
  void Invalidate();
  void Invalidate(RECT& rcItem);
  void NeedUpdate() { m_bUpdateNeeded = true; }
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
  void SetPainting(bool painting) { m_bIsPainting = painting; }
  bool IsPainting() const { return m_bIsPainting; }
  // The pixels each painting of the window may cover.
  PaintBudget& GetPaintBudget() { return m_paintBudget; }
  bool AddPostPaint(CControlUI* control);
  bool RemovePostPaint(CControlUI* control);
  bool RemoveNativeWindow(HWND hChildWnd);
  RECT GetNativeWindowRect(HWND hChildWnd);

  // Window settings from the markup's Window element.
  SIZE GetInitSize();
  void SetInitSize(int cx, int cy);
  RECT GetSizeBox();
  void SetSizeBox(const RECT& rcSizeBox);
  RECT GetCaptionRect();
  void SetCaptionRect(const RECT& rcCaption);
  SIZE GetRoundCorner();
  void SetRoundCorner(int cx, int cy);
  SIZE GetMinInfo();
  void SetMinInfo(int cx, int cy);
  SIZE GetMaxInfo();
  void SetMaxInfo(int cx, int cy);
  bool IsShowUpdateRect() const { return m_bShowUpdateRect; }
  void SetShowUpdateRect(bool show);
  BYTE GetOpacity() const { return m_nOpacity; }
  void SetOpacity(BYTE opacity);
  void SetLayeredOpacity(BYTE opacity);
  bool IsLayered() const { return m_bLayered; }
  void SetLayered(bool layered);
  // Writes the layered flag alone, without the relayout and repaint that SetLayered makes.
  void SetLayeredFlag(bool layered) { m_bLayered = layered; }
  void SetLayeredImage(LPCTSTR image);
  const ImageDrawSpec& GetLayeredImage() const { return m_diLayered; }
  bool IsNoActivate() const { return m_bNoActivate; }
  void SetNoActivate(bool no_activate);
  bool IsUseGdiplusText() const { return m_bUseGdiplusText; }
  void SetUseGdiplusText(bool use_gdiplus_text) { m_bUseGdiplusText = use_gdiplus_text; }
  int GetGdiplusTextRenderingHint() const { return m_trh; }
  void SetGdiplusTextRenderingHint(int trh) { m_trh = trh; }
  int GetHoverTime() const { return m_iHoverTime; }
  void SetHoverTime(int hover_time);
  bool IsForceSharedResources() const { return m_bForceUseSharedRes; }
  void SetForceSharedResources(bool force) { m_bForceUseSharedRes = force; }
  bool IsUsedVirtualWnd() const { return m_bUsedVirtualWnd; }
  void SetUsedVirtualWnd(bool used);

  // Fonts. An add goes to the shared table when `shared` is set or resources are forced shared.
  HFONT AddFont(int id, LPCTSTR font_name, int size, bool bold, bool underline, bool italic,
                bool shared = false);
  // The font of the id (window, then shared); the default font for a negative or unknown id.
  HFONT GetFont(int id);
  // The first font of that face, unscaled size and flags (window, then shared); null when none.
  HFONT GetFont(LPCTSTR font_name, int size, bool bold, bool underline, bool italic);
  FontEntry* GetFontInfo(int id);
  FontEntry* GetFontInfo(HFONT font);
  FontEntry* GetDefaultFontInfo();
  void SetDefaultFont(LPCTSTR font_name, int size, bool bold, bool underline, bool italic,
                      bool shared = false);
  void RemoveAllFonts(bool shared = false);
  // The smallest id at or above `from` that no window or shared font uses.
  int GetUnusedFontId(int from) const;
  void RebuildFont(FontEntry* entry);

  // Images.
  const ImageEntry* AddImage(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0,
                             bool use_hsl = false, bool shared = false,
                             HINSTANCE instance = nullptr);
  // Records an image to be loaded, as AddImage would, when its name is first looked up.
  void AddImageOnFirstUse(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0,
                          bool use_hsl = false, bool shared = false, HINSTANCE instance = nullptr);
  const ImageEntry* GetImage(LPCTSTR name);
  const ImageEntry* GetOrAddImage(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0,
                                  bool use_hsl = false, HINSTANCE instance = nullptr);
  const ImageEntry* CacheSvgImage(LPCTSTR name, int width, int height, int scale, DWORD mask = 0,
                                  bool shared = false, HINSTANCE instance = nullptr);
  const ImageEntry* FindOrCacheSvgImage(LPCTSTR name, int width, int height, int scale,
                                        DWORD mask = 0, HINSTANCE instance = nullptr);
  void RemoveAllImages(bool shared = false);
  // The multi-frame image of an image attribute text (LoadGdiplusImage), decoded once for all
  // the window's controls that hold it at the same time; null when it cannot be loaded.
  std::shared_ptr<Gdiplus::Image> GetSharedGdiplusImage(LPCTSTR image);
  // The key of an SVG raster: name, width, height and scale percent kept apart.
  static CUIString SvgImageKey(LPCTSTR name, int width, int height, int scale);

  // Default attribute texts and styles.
  void AddDefaultAttributeList(LPCTSTR control_name, LPCTSTR attr_list, bool shared = false);
  LPCTSTR GetDefaultAttributeList(LPCTSTR control_name) const;
  void RemoveAllDefaultAttributeList(bool shared = false);
  void AddStyle(LPCTSTR name, LPCTSTR style, bool shared = false);
  LPCTSTR GetStyle(LPCTSTR name) const;
  void RemoveAllStyle(bool shared = false);

  // Parsed image attributes, cached per window.
  const ImageDrawSpec* GetImageDrawSpec(LPCTSTR image, LPCTSTR modify);
  void RemoveAllImageDrawSpecs();

  // Default colours; a shared set also updates this window when it still had the shared value.
  DWORD GetDefaultDisabledColor() const;
  void SetDefaultDisabledColor(DWORD color, bool shared = false);
  DWORD GetDefaultFontColor() const;
  void SetDefaultFontColor(DWORD color, bool shared = false);
  DWORD GetDefaultLinkFontColor() const;
  void SetDefaultLinkFontColor(DWORD color, bool shared = false);
  DWORD GetDefaultLinkHoverFontColor() const;
  void SetDefaultLinkHoverFontColor(DWORD color, bool shared = false);
  DWORD GetDefaultSelectedBkColor() const;
  void SetDefaultSelectedBkColor(DWORD color, bool shared = false);

  // Drops images and image attributes made for the old DPI and rebuilds every font.
  void ResetDpiAssets();

  // Registers a font file's faces for this process; released with the manager.
  void AddFontFile(LPCTSTR file);

  // Messages.
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  bool AddPreMessageFilter(IMessageFilterUI* filter);
  bool RemovePreMessageFilter(IMessageFilterUI* filter);
  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);
  bool AddTranslateAccelerator(ITranslateAccelerator* translate_accelerator);
  bool RemoveTranslateAccelerator(ITranslateAccelerator* translate_accelerator);
  void SendNotify(NotifyMessage& msg, bool async = false);
  void SendNotify(CControlUI* control, LPCTSTR message, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool async = false);
  void PostAsyncNotify();

  // Focus and capture.
  CControlUI* GetFocus() const { return m_pFocus; }
  void SetFocus(CControlUI* control);
  void SetFocusNeeded(CControlUI* control);
  bool SetNextTabControl(bool forward = true);
  void SetCapture();
  void ReleaseCapture();
  bool IsCaptured() const { return m_bMouseCapture; }
  POINT GetMousePos() const { return m_ptLastMousePos; }
  static UINT MapKeyState();

  // Timers.
  bool SetTimer(CControlUI* control, UINT timer_id, UINT elapse);
  bool KillTimer(CControlUI* control, UINT timer_id);
  void KillTimer(CControlUI* control);
  void RemoveAllTimers();

  // Option groups.
  bool AddOptionGroup(LPCTSTR group_name, CControlUI* control);
  CUIPtrArray* GetOptionGroup(LPCTSTR group_name);
  void RemoveOptionGroup(LPCTSTR group_name, CControlUI* control);
  void RemoveAllOptionGroups();
  // The selected members of a group, kept so that selecting one option visits only the options
  // selected before it, not the whole group: a member records itself when it becomes selected
  // (or joins selected); taking the others leaves only `keep` in the record.
  void MarkOptionSelected(LPCTSTR group_name, CControlUI* control);
  std::vector<CControlUI*> TakeSelectedOptions(LPCTSTR group_name, const CControlUI* keep);

  // Finding controls.
  CControlUI* FindControl(LPCTSTR name) const;
  CControlUI* FindControl(POINT pt) const;
  CUIPtrArray* FindSubControlsByClass(CControlUI* parent, LPCTSTR class_name);
  CUIPtrArray* GetFoundControls() { return &m_aFoundControls; }
  void DropControlReferences(CControlUI* control);

  // Process-wide resource settings, read by every loader of the framework.
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();
  // The module that holds resources: the separate resource module when set, else the instance.
  static HINSTANCE GetResourceInstance();
  static void SetResourceInstance(HINSTANCE instance);
  // Folder of the instance's module file with its trailing '\'; empty without an instance.
  static CUIString GetInstancePath();
  // A non-empty folder always ends in '\' or '/'.
  static void SetResourcePath(LPCTSTR path);
  static const CUIString& GetResourcePath();
  // 1 folder, 2 zip file, 3 resource index, 4 zip in memory; kept for the application only.
  static void SetResourceType(int type);
  static int GetResourceType();
  // A zip in memory, named "membuffer"; the memory must outlive its use.
  static void SetResourceZip(const void* memory, unsigned int length, LPCTSTR password = nullptr);
  // A zip file under the resource folder; an empty name means plain files.
  static void SetResourceZip(LPCTSTR zip, bool cached = false, LPCTSTR password = nullptr);
  static const CUIString& GetResourceZip();
  static const CUIString& GetResourceZipPassword();
  static bool IsCachedResourceZip();
  static HZIP GetResourceZipHandle();
  // Loaded control plug-ins, read by the layout builder.
  static CUIPtrArray* GetPlugins();
  // The process-wide image re-colouring; off unless an application turns it on.
  static bool GetHSL(short* hue, short* saturation, short* lightness);
  // Every live paint manager of the process.
  static CUIPtrArray* GetPaintManagers();

  // Find callbacks of the control tree walks.
  static CControlUI* CALLBACK FindControlFromNameHash(CControlUI* control, LPVOID data);
  static CControlUI* CALLBACK FindControlFromPoint(CControlUI* control, LPVOID data);
  static CControlUI* CALLBACK FindControlFromTab(CControlUI* control, LPVOID data);
  static CControlUI* CALLBACK FindControlsFromClass(CControlUI* control, LPVOID data);
  static CControlUI* CALLBACK FindControlsFromUpdate(CControlUI* control, LPVOID data);
  // Files and bitmaps dropped on the window.
  bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override;

 private:
  // WM_PAINT: layout, off-screen painting, presentation.
  void PaintWindow();
  void PresentLayered(const RECT& rcClient, RECT& rcPaint, const RECT& rcPixels, bool mirrored);
  // WM_PRINTCLIENT.
  void PrintClient(HDC hDC, LPARAM flags);
  // Frees the off-screen and layered-image DCs and bitmaps, so that the next paint relays out.
  void DeleteOffscreen();
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  bool OnMouseHover(WPARAM wParam, LPARAM lParam);
  void HideToolTip();
  // WM_APP+1: delayed clean-up, then the queued notifications.
  void ProcessAsyncNotify();
  // The sender's OnNotify, then every notifier.
  void DeliverNotify(NotifyMessage& msg);

  // Stops this window's timers and frees their records, and frees the option group lists; shared
  // by the destructor and the window binding.
  void ReleaseTimers();
  void ReleaseOptionGroups();
  static void CloseCachedZip();
  // The shared resource set, made on first use.
  static ResourceSet& SharedResources();
  // Fills the shared default colours and font once, for the first manager.
  static void InitSharedResources();

  // The table an add writes to.
  CUIStringPtrMap& FontTableFor(bool shared);
  ResourceSet& ResourcesFor(bool shared);
  // Loads the image recorded under `name` in `set`, if one waits there.
  void LoadPendingImage(ResourceSet& set, LPCTSTR name);
  // Fills the metrics of an entry not measured yet, through the paint DC.
  void MeasureFont(FontEntry* entry);
  // The entry with a font at the current scale (made again after a DPI change), measured.
  FontEntry* UsableFont(FontEntry* entry);
  // Inserts an image under a key, freeing an entry of the same key; null when insert fails.
  const ImageEntry* StoreImage(CUIStringPtrMap& table, LPCTSTR key,
                               std::unique_ptr<ImageEntry> entry);
  static void FreeFontTable(CUIStringPtrMap& table);
  static void FreeImageTable(CUIStringPtrMap& table);
  static void FreePendingImages(CUIStringPtrMap& table);
  static void FreeTextTable(CUIStringPtrMap& table);
  static void SetSharedColor(DWORD ResourceSet::*field, DWORD color, ResourceSet& own, bool shared);

  CUIString m_sName;
  HWND m_hWndPaint = nullptr;
  HDC m_hDcPaint = nullptr;
  HDC m_hDcOffscreen = nullptr;
  HDC m_hDcLayeredImage = nullptr;
  HBITMAP m_hbmpOffscreen = nullptr;
  LPBYTE m_pOffscreenBits = nullptr;
  HBITMAP m_hbmpLayeredImage = nullptr;
  LPBYTE m_pLayeredImageBits = nullptr;
  HWND m_hwndTooltip = nullptr;
  TTTOOLINFOW m_ToolTip = {};
  int m_iHoverTime = 400;
  bool m_bNoActivate = false;
  bool m_bShowUpdateRect = false;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pFocus = nullptr;
  CControlUI* m_pEventHover = nullptr;
  CControlUI* m_pEventClick = nullptr;
  CControlUI* m_pEventKey = nullptr;
  POINT m_ptLastMousePos = {-1, -1};
  SIZE m_szMinWindow = {0, 0};
  SIZE m_szMaxWindow = {0, 0};
  SIZE m_szInitWindowSize = {0, 0};
  RECT m_rcSizeBox = {0, 0, 0, 0};
  SIZE m_szRoundCorner = {0, 0};
  RECT m_rcCaption = {0, 0, 0, 0};
  UINT m_uTimerID = 4096;
  bool m_bFirstLayout = true;
  bool m_bUpdateNeeded = false;
  bool m_bFocusNeeded = false;
  BYTE m_nOpacity = 255;
  bool m_bLayered = false;
  bool m_bLayeredChanged = false;
  RECT m_rcLayeredUpdate = {0, 0, 0, 0};
  ImageDrawSpec m_diLayered;
  ImageFileMemory m_imageFiles;
  // The image files the window reads, within its bound of bytes.
  ResourceReads m_resourceReads;
  bool m_bMouseTracking = false;
  bool m_bIsPainting = false;
  bool m_bUsedVirtualWnd = false;
  bool m_bAsyncNotifyPosted = false;
  bool m_bMouseCapture = false;

  CUIPtrArray m_aNotifiers;
  CUIPtrArray m_aTimers;
  CUIPtrArray m_aTranslateAccelerator;
  CUIPtrArray m_aPreMessageFilters;
  CUIPtrArray m_aMessageFilters;
  CUIPtrArray m_aPostPaintControls;
  CUIPtrArray m_aNativeWindow;
  CUIPtrArray m_aNativeWindowControl;
  CUIPtrArray m_aDelayedCleanup;
  CUIPtrArray m_aAsyncNotify;
  CUIPtrArray m_aFoundControls;
  CUIPtrArray m_aFonts;  // font-memory handles from AddFontFile
  FontFileImports m_fontImports;
  PaintBudget m_paintBudget;
  CUIPtrArray m_aNeedMouseLeaveNeeded;
  CUIStringPtrMap m_mNameHash;              // control name -> CControlUI
  CUIStringPtrMap m_mWindowCustomAttrHash;  // attribute name -> owned CUIString
  CUIStringPtrMap m_mOptionGroup;           // group name -> owned OptionGroup

  bool m_bForceUseSharedRes = false;
  ResourceSet m_ResInfo;

  CShadowUI m_shadow;
  std::unique_ptr<CDpiScaler> m_pDPI;

  bool m_bUseGdiplusText = false;
  int m_trh = 0;
  bool m_bDragMode = false;
  bool m_bDragPending = false;
  HBITMAP m_hDragBitmap = nullptr;
  ULONG_PTR m_gdiplusToken = 0;
  Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;

  static HINSTANCE m_hInstance;
  static HINSTANCE m_hResourceInstance;
  static CUIString m_pStrResourcePath;
  static int m_nResType;
  static CUIString m_pStrResourceZip;
  static CUIString m_pStrResourceZipPwd;
  static bool m_bCachedResourceZip;
  static HZIP m_hResourceZip;
  static bool m_bUseHSL;
  static short m_H;
  static short m_S;
  static short m_L;
};

}  // namespace uifw
