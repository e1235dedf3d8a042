// A window's longs, properties, text, relatives, enabled state and rectangles.
#include <cstring>
#include <string>

#include "user/window_messages.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Integer names become "#" plus the decimal value, so 42 gives "#42" and shares its entry with the
// string "#42". String names are folded to lower case for A to Z only; other letters must match
// exactly. Callers reject null first, since it would pass as the integer 0.
std::wstring PropertyKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  std::wstring key = name;
  for (wchar_t& c : key) {
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  }
  return key;
}

// Extra window bytes at `index`, `size` wide; null after ERROR_INVALID_INDEX.
BYTE* ExtraBytes(Window& window, int index, size_t size) {
  // The sign is tested before the cast: -1 as a size_t plus 4 wraps round to 3 and could pass the
  // range test. With 8 extra bytes, a 4-byte value fits at index 4, but an 8-byte one would end at
  // 12 and is refused.
  if (index < 0 || static_cast<size_t>(index) + size > window.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  return window.extra.data() + index;
}

// The T in the extra bytes at `index`; 0 when they do not reach that far.
template <typename T>
T ReadExtra(Window& window, int index) {
  T value = 0;
  if (BYTE* bytes = ExtraBytes(window, index, sizeof(value))) {
    // Copied bytewise because `index` need not be aligned for T.
    std::memcpy(&value, bytes, sizeof(value));
  }
  return value;
}

// Stores a T in the extra bytes at `index`, returning the one it replaces; 0 when they do not
// reach that far.
template <typename T>
T ExchangeExtra(Window& window, int index, T value) {
  T previous = 0;
  if (BYTE* bytes = ExtraBytes(window, index, sizeof(value))) {
    std::memcpy(&previous, bytes, sizeof(previous));
    std::memcpy(bytes, &value, sizeof(value));
  }
  return previous;
}

// Callers hold a shared_ptr to the window, which keeps `field` valid even if a handler destroys
// the window during either message.
void SetStyle(Window& window, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? window.style : window.ex_style;
  STYLESTRUCT change = {field, value};
  SendTo(window, WM_STYLECHANGING, index, reinterpret_cast<LPARAM>(&change));
  // The WM_STYLECHANGING handler may have edited styleNew, so the value is read back from the
  // struct rather than taken from `value`. WM_STYLECHANGED goes out only after the store, so its
  // handler sees the new style in the window.
  field = change.styleNew;
  SendTo(window, WM_STYLECHANGED, index, reinterpret_cast<LPARAM>(&change));
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::FindWindowOrFail;
using win_stand_in::Window;
using win_stand_in::WindowTable;

// A result of 0 may be a stored value or a failure. Success leaves the last error as it was, so a
// caller that must tell them apart clears it first.
LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  auto window = FindWindowOrFail(handle);
  if (!window) return 0;
  switch (index) {
    case GWL_STYLE:
      // Going through LONG sign-extends where LONG_PTR is wider: 0x80000000 comes back as a
      // negative number, the same value GetWindowLongW gives.
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->ex_style);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->parent : window->owner);
    case GWLP_ID:
      return window->id;
    case GWLP_USERDATA:
      return window->user_data;
    default:
      // Negative indexes with no case of their own also land here and fail with
      // ERROR_INVALID_INDEX.
      return win_stand_in::ReadExtra<LONG_PTR>(*window, index);
  }
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  auto window = FindWindowOrFail(handle);
  if (!window) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      // Read before SetStyle, which overwrites the field. The result is the old style, whatever
      // the message handlers make of the new one.
      previous = static_cast<LONG>(index == GWL_STYLE ? window->style : window->ex_style);
      win_stand_in::SetStyle(*window, index, static_cast<DWORD>(value));
      return previous;
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(window->procedure);
      window->procedure = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(window->instance);
      window->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT:
      // Sets the owner of a top-level window; a child keeps its parent.
      if (window->IsChild()) return reinterpret_cast<LONG_PTR>(window->parent);
      previous = reinterpret_cast<LONG_PTR>(window->owner);
      // A child handle is replaced by the top-level window that contains it, so an owner set here
      // is top-level. Null or an unknown handle resolves to null and clears the owner.
      window->owner = win_stand_in::TopLevelOf(reinterpret_cast<HWND>(value));
      return previous;
    case GWLP_ID:
      previous = window->id;
      window->id = value;
      return previous;
    case GWLP_USERDATA:
      previous = window->user_data;
      window->user_data = value;
      return previous;
    default:
      return win_stand_in::ExchangeExtra(*window, index, value);
  }
}

LONG GetWindowLongW(HWND handle, int index) {
  // Extra bytes are read as a LONG here, not through GetWindowLongPtrW: where LONG_PTR is 8 bytes,
  // a read of the last 4 extra bytes would run past the end and fail.
  if (index >= 0) {
    auto window = FindWindowOrFail(handle);
    return window ? win_stand_in::ReadExtra<LONG>(*window, index) : 0;
  }
  return static_cast<LONG>(GetWindowLongPtrW(handle, index));
}

LONG SetWindowLongW(HWND handle, int index, LONG value) {
  if (index >= 0) {
    auto window = FindWindowOrFail(handle);
    // T is deduced from `value` as LONG, so just those bytes are replaced and the neighbouring
    // ones stay.
    return window ? win_stand_in::ExchangeExtra(*window, index, value) : 0;
  }
  // Styles are 32-bit values: keep their bits as they are rather than sign-extending.
  LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                      ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                      : value;
  return static_cast<LONG>(SetWindowLongPtrW(handle, index, wide));
}

// An entry under the same key is overwritten and its old data is not released; the caller keeps
// charge of what the handle refers to. Storing null makes an entry that GetPropW reports just like
// a missing one.
BOOL SetPropW(HWND handle, LPCWSTR name, HANDLE data) {
  auto window = FindWindowOrFail(handle);
  if (!window || name == nullptr) return FALSE;
  window->properties[win_stand_in::PropertyKey(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND handle, LPCWSTR name) {
  // Uses Find rather than FindWindowOrFail, so an unknown window gives null without touching the
  // last error.
  auto window = WindowTable::Get().Find(handle);
  if (!window || name == nullptr) return nullptr;
  auto it = window->properties.find(win_stand_in::PropertyKey(name));
  return it == window->properties.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND handle, LPCWSTR name) {
  auto window = WindowTable::Get().Find(handle);
  if (!window || name == nullptr) return nullptr;
  auto it = window->properties.find(win_stand_in::PropertyKey(name));
  if (it == window->properties.end()) return nullptr;
  // Saved first, because erasing the entry invalidates `it`. The data goes back to the caller, who
  // may then free it.
  HANDLE data = it->second;
  window->properties.erase(it);
  return data;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  if (!FindWindowOrFail(handle)) return FALSE;
  // The text is not stored here: the window's handling of WM_SETTEXT does that, and its answer is
  // the result. The check above supplies the last error for a bad handle.
  return static_cast<BOOL>(SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND handle, LPWSTR text, int max_count) {
  // Done before the handle is checked, so a caller that ignores the result finds an empty string
  // after a failure instead of stale buffer contents.
  if (text != nullptr && max_count > 0) text[0] = 0;
  if (!FindWindowOrFail(handle) || text == nullptr || max_count <= 0) return 0;
  return static_cast<int>(
      SendMessageW(handle, WM_GETTEXT, max_count, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle) {
  if (!FindWindowOrFail(handle)) return 0;
  return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

// For a top-level window this is the owner, so null can simply mean unowned. GetAncestor with
// GA_PARENT differs: it never answers with an owner.
HWND GetParent(HWND handle) {
  auto window = FindWindowOrFail(handle);
  if (!window) return nullptr;
  return window->IsChild() ? window->parent : window->owner;
}

HWND GetAncestor(HWND handle, UINT flags) {
  auto window = FindWindowOrFail(handle);
  if (!window) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return window->IsChild() ? window->parent : nullptr;
    case GA_ROOT:
      return win_stand_in::TopLevelOf(handle);
    case GA_ROOTOWNER: {
      HWND root = win_stand_in::TopLevelOf(handle);
      // Climbs from owner to owner, starting at the top-level window. For a button in dialog B
      // owned by A, `root` is B, then A, and stops there because A has no owner.
      while (auto top = WindowTable::Get().Find(root)) {
        if (top->owner == nullptr) break;
        root = top->owner;
      }
      return root;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND handle, UINT command) {
  auto window = FindWindowOrFail(handle);
  if (!window) return nullptr;
  if (command == GW_CHILD) {
    // Children are listed top of the z-order first, so the front one is the topmost child.
    auto children = WindowTable::Get().Children(handle);
    return children.empty() ? nullptr : children.front();
  }
  if (command == GW_OWNER) return window->owner;
  // A copy of the sibling list, so later z-order changes don't disturb the search. In {A, B, C}, B
  // has index 1: GW_HWNDNEXT gives C, the one below, and GW_HWNDPREV gives A. For C, 2 + 1 is not
  // below 3, so next is null.
  auto siblings = WindowTable::Get().Children(window->IsChild() ? window->parent : nullptr);
  size_t index = 0;
  while (index < siblings.size() && siblings[index] != handle) ++index;
  switch (command) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return index + 1 < siblings.size() ? siblings[index + 1] : nullptr;
    case GW_HWNDPREV:
      return index > 0 ? siblings[index - 1] : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// Starts at the parent of `handle`, so a window is not its own child, and stops at a top-level
// window, so owners don't count. A null or unknown `handle` gives FALSE; EnableWindow counts on
// that when nothing has the focus.
BOOL IsChild(HWND parent, HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  while (window && window->IsChild()) {
    if (window->parent == parent) return TRUE;
    window = WindowTable::Get().Find(window->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  auto window = FindWindowOrFail(handle);
  if (!window) return FALSE;
  BOOL was_disabled = (window->style & WS_DISABLED) != 0;
  // `!enable` reduces any nonzero argument to 0 before the comparison. Enabling an enabled window
  // with 5 compares 0 with 0 and returns without sending WM_ENABLE.
  if (was_disabled == !enable) return was_disabled;
  if (enable) {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
  } else {
    window->style |= WS_DISABLED;
    HWND focus = GetFocus();
    // A disabled window must not keep the keyboard, nor may a descendant of it. The style bit is
    // already set, so handlers that run during the focus change see the window as disabled.
    if (focus == handle || IsChild(handle, focus)) SetFocus(nullptr);
  }
  win_stand_in::SendTo(*window, WM_ENABLE, enable, 0);
  // The result tells the state before the call, nonzero for disabled, not whether the call
  // succeeded.
  return was_disabled;
}

// Looks at the window's own bit only: a child of a disabled parent still counts as enabled.
BOOL IsWindowEnabled(HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  return window && !(window->style & WS_DISABLED);
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  auto window = FindWindowOrFail(handle);
  if (!window || rect == nullptr) return FALSE;
  *rect = win_stand_in::WindowRectOnScreen(*window);
  return TRUE;
}

// The stored client rectangle lies in the parent's client coordinates; shifting it to the origin
// leaves the size. {14, 40, 214, 140} becomes {0, 0, 200, 100}.
BOOL GetClientRect(HWND handle, LPRECT rect) {
  auto window = FindWindowOrFail(handle);
  if (!window || rect == nullptr) return FALSE;
  *rect = {0, 0, window->client.right - window->client.left,
           window->client.bottom - window->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
  auto window = FindWindowOrFail(handle);
  if (!window || point == nullptr) return FALSE;
  // Offsets from all ancestors are included. With the client area at (100, 50) on screen, (10, 5)
  // becomes (110, 55); ScreenToClient subtracts the same corner.
  RECT client = win_stand_in::ClientRectOnScreen(*window);
  point->x += client.left;
  point->y += client.top;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  auto window = FindWindowOrFail(handle);
  if (!window || point == nullptr) return FALSE;
  RECT client = win_stand_in::ClientRectOnScreen(*window);
  point->x -= client.left;
  point->y -= client.top;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null window stands for the screen and keeps the origin (0, 0). Both origins are found before
  // any point changes, so a bad handle leaves the points alone.
  POINT from_origin = {0, 0}, to_origin = {0, 0};
  if (from != nullptr && !ClientToScreen(from, &from_origin)) return 0;
  if (to != nullptr && !ClientToScreen(to, &to_origin)) return 0;
  // From origin (100, 50) to origin (30, 20), the shift is (70, 30), and the point (1, 2) becomes
  // (71, 32).
  LONG dx = from_origin.x - to_origin.x, dy = from_origin.y - to_origin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Two windows with the same origin give a result of 0, as a failure does; the cleared last error
  // tells them apart.
  SetLastError(ERROR_SUCCESS);
  // The horizontal shift is in the low word and the vertical one in the high word: (70, 30) gives
  // 30 * 65536 + 70 = 1966150. Negative shifts keep their low 16 bits, to be read as signed.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
