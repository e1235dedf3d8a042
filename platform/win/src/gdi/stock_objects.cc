// The stock objects, created once per process.
#include "gdi/stock_objects.h"

#include <array>
#include <cwchar>

#include "win/gdi.h"

namespace win_gdi {
namespace {

// The stock bitmap is only a handle; a DC holding it has no surface.
class DefaultBitmap : public GdiObject {
 public:
  // Reports a bitmap without deriving from Bitmap, so a dynamic cast to Bitmap yields null; code
  // that switches on the kind must allow for that.
  ObjectKind kind() const override { return ObjectKind::kBitmap; }
};

LOGFONTW StockLogFont(const wchar_t* face, LONG height, BYTE charset) {
  LOGFONTW logfont = {};
  logfont.lfHeight = height;
  logfont.lfWeight = FW_NORMAL;
  logfont.lfCharSet = charset;
  // Copies at most LF_FACESIZE - 1 characters into a zeroed record, so the name stays terminated.
  std::wcsncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  return logfont;
}

// Slots are indexed by the stock constants; indexes with no object here stay null. The default
// bitmap sits outside the array, so StockObject can't return it.
struct Stock {
  std::array<std::shared_ptr<GdiObject>, DEFAULT_GUI_FONT + 1> objects;
  std::shared_ptr<GdiObject> default_bitmap = std::make_shared<DefaultBitmap>();

  Stock() {
    objects[WHITE_BRUSH] = std::make_shared<Brush>(RGB(255, 255, 255), false);
    objects[LTGRAY_BRUSH] = std::make_shared<Brush>(RGB(192, 192, 192), false);
    objects[GRAY_BRUSH] = std::make_shared<Brush>(RGB(128, 128, 128), false);
    objects[DKGRAY_BRUSH] = std::make_shared<Brush>(RGB(64, 64, 64), false);
    objects[BLACK_BRUSH] = std::make_shared<Brush>(RGB(0, 0, 0), false);
    objects[NULL_BRUSH] = std::make_shared<Brush>(0, true);
    objects[WHITE_PEN] = std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    objects[BLACK_PEN] = std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    objects[NULL_PEN] = std::make_shared<Pen>(PS_NULL, 1, 0);
    // A positive height is the cell height, a negative one the character height, so 16 and -12 are
    // measured differently.
    objects[SYSTEM_FONT] = std::make_shared<Font>(StockLogFont(L"宋体", 16, GB2312_CHARSET));
    // What a Simplified Chinese system reports, the home of the markup this program renders.
    objects[DEFAULT_GUI_FONT] = std::make_shared<Font>(StockLogFont(L"宋体", -12, GB2312_CHARSET));
    for (auto& object : objects) {
      // The stock flag keeps the entry when DeleteObject is called on it, so these handles remain
      // valid for every later caller.
      if (object) ObjectTable::Get().Add(object, /*stock=*/true);
    }
    ObjectTable::Get().Add(default_bitmap, /*stock=*/true);
  }
};

Stock& GetStock() {
  // Built on first use, which also registers the handles. It is never freed, so the objects last
  // as long as the process.
  static Stock* const stock = new Stock;
  return *stock;
}

}  // namespace

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= static_cast<int>(GetStock().objects.size())) return nullptr;
  const auto& object = GetStock().objects[index];
  // An index within range can still name an empty slot, which gives null.
  return object ? object->handle() : nullptr;
}

std::shared_ptr<Font> DefaultFont() {
  // The unchecked cast relies on the constructor putting a Font in this slot; the pen and brush
  // getters below depend on their slots likewise.
  return std::static_pointer_cast<Font>(GetStock().objects[SYSTEM_FONT]);
}

std::shared_ptr<Pen> DefaultPen() {
  return std::static_pointer_cast<Pen>(GetStock().objects[BLACK_PEN]);
}

std::shared_ptr<Brush> DefaultBrush() {
  return std::static_pointer_cast<Brush>(GetStock().objects[WHITE_BRUSH]);
}

HGDIOBJ DefaultBitmapHandle() { return GetStock().default_bitmap->handle(); }

}  // namespace win_gdi
