// ImageDrawSpec: the parsed form of an image attribute text (file='a.png' dest='0,0,16,16' ...).
#include "uiframework/core/image_attribute.h"

#include <cwchar>

#include "uiframework/core/dpi_scaler.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/int_list.h"

namespace uifw {

namespace {

// Turns texts of key='value' pairs into the fields of a draw spec. ParseImageSpec runs ParsePairs
// over the image text and then over the modifier, and each pair with a value goes to ApplyPair,
// which sets one field. Rectangles are scaled as they are read, so the name and the source
// rectangle are settled only after both texts, when the nodpi and SVG flags are known. Parsing
// resets just the texts and the name; a spec used again keeps its other fields unless Clear is
// called first.
bool IsBlank(TCHAR ch) { return ch > L'\0' && ch <= L' '; }

LPCTSTR SkipBlanks(LPCTSTR p) {
  while (IsBlank(*p)) ++p;
  return p;
}

bool IsTrue(const CUIString& value) { return value.CompareNoCase(L"true") == 0; }

RECT ReadScaledRect(const CUIString& value, CPaintManagerUI* manager) {
  RECT rc = ReadRect(value.GetData());
  if (manager != nullptr) manager->GetDpiScaler()->ScaleRect(&rc);
  return rc;
}

}  // namespace

ImageDrawSpec::ImageDrawSpec() { Clear(); }

int ImageDrawSpec::ReadLength(LPCTSTR text) {
  // The bounded count never looks past the limit, so a huge text costs no more than one of 65536
  // characters.
  return text == nullptr ? 0 : static_cast<int>(::wcsnlen(text, kMaxTextLength));
}

void ImageDrawSpec::Clear() {
  sDrawString.Empty();
  sDrawModify.Empty();
  sImageName.Empty();
  sResType.Empty();
  rcDest = rcSource = rcCorner = rcPadding = RECT{0, 0, 0, 0};
  dwMask = 0;
  uFade = 255;
  bHole = bTiledX = bTiledY = bHSL = bUseSvg = bUseSvgSrcSize = bNoDpi = false;
  szImage = SIZE{0, 0};
  sAlign.Empty();
}

void ImageDrawSpec::ParseImageSpec(LPCTSTR image, LPCTSTR modify, CPaintManagerUI* manager) {
  sDrawString.Assign(image, ReadLength(image));
  sDrawModify.Assign(modify, ReadLength(modify));
  // An empty name after parsing is the sign that neither text named a file or resource.
  sImageName.Empty();
  ParsePairs(sDrawString.GetData(), manager);
  ParsePairs(sDrawModify.GetData(), manager);
  // Without a file pair the whole text is the name; a long text of pairs is not copied for it.
  if (sImageName.IsEmpty()) sImageName = sDrawString;

  int length = sImageName.GetLength();
  // This only switches SVG on, after the pairs: a name ending in .svg counts as SVG even with
  // usesvg='false'.
  if (length >= 4 && sImageName.Right(4) == L".svg") bUseSvg = true;

  if (bNoDpi && !IsRectEmpty(&rcSource)) {
    // The bitmap of an image that is not DPI-specific is used at its own pixel size.
    if (manager == nullptr) return;
    // Undoes the scaling done while reading, since nodpi may follow source in the text. At 150
    // percent a source edge of 16 was read as 24 and returns to 16.
    manager->GetDpiScaler()->ScaleBackRect(&rcSource);
  }
  if (manager == nullptr || bNoDpi || bUseSvg) return;
  int scale = manager->GetDpiScaler()->GetScale();
  // At 100 percent the plain file name is used, without a suffix.
  if (scale == 100) return;
  CUIString dpi_dot;
  dpi_dot.FormatShort(L"@%d.", scale);
  sImageName.Replace(L".", dpi_dot.GetData());
}

// Blanks may surround the equals sign, but the value must stand in single quotes. There are no
// escapes, so a value cannot contain that quote. When the shape breaks, the pairs already applied
// stay in force.
void ImageDrawSpec::ParsePairs(LPCTSTR text, CPaintManagerUI* manager) {
  LPCTSTR p = text;
  while (*p != L'\0') {
    p = SkipBlanks(p);
    LPCTSTR key_start = p;
    while (*p != L'\0' && *p != L'=' && !IsBlank(*p)) ++p;
    CUIString key(key_start, static_cast<int>(p - key_start));
    p = SkipBlanks(p);
    // A bare name such as "a.png" ends here: it is read as a key with no equals sign, nothing is
    // applied, and the caller takes the whole text as the name.
    if (*p != L'=') return;
    p = SkipBlanks(p + 1);
    if (*p != L'\'') return;
    LPCTSTR value_start = ++p;
    while (*p != L'\0' && *p != L'\'') ++p;
    if (*p != L'\'') return;
    CUIString value(value_start, static_cast<int>(p - value_start));
    ++p;
    // An empty value counts as not given, so fade='' keeps the earlier fade.
    if (!value.IsEmpty()) ApplyPair(key, value, manager);
    // A space must follow the closing quote directly; further blanks are skipped at the top of the
    // loop. In "file='a.png'dest='0,0,16,16'" only the file is applied.
    if (*p != L' ') return;
    ++p;
  }
}

// Unknown keys are ignored without ending the parse, so the pairs after them still count.
void ImageDrawSpec::ApplyPair(const CUIString& key, const CUIString& value,
                              CPaintManagerUI* manager) {
  if (key == L"file" || key == L"res") {
    sImageName = value;
  } else if (key == L"restype") {
    sResType = value;
  } else if (key == L"dest") {
    rcDest = ReadScaledRect(value, manager);
  } else if (key == L"source") {
    rcSource = ReadScaledRect(value, manager);
  } else if (key == L"corner") {
    rcCorner = ReadScaledRect(value, manager);
  } else if (key == L"padding") {
    rcPadding = ReadScaledRect(value, manager);
  } else if (key == L"mask") {
    LPCTSTR digits = value.GetData();
    // The leading # is optional, and the digits are hexadecimal: "#FF00FF" and "FF00FF" give the
    // same mask.
    if (*digits == L'#') ++digits;
    dwMask = static_cast<DWORD>(std::wcstoul(digits, nullptr, 16));
  } else if (key == L"fade") {
    uFade = static_cast<BYTE>(std::wcstol(value.GetData(), nullptr, 10));
  } else if (key == L"hole") {
    // Any value but "true" stores false, so a modifier can switch off a flag that the image text
    // set.
    bHole = IsTrue(value);
  } else if (key == L"xtiled") {
    bTiledX = IsTrue(value);
  } else if (key == L"ytiled") {
    bTiledY = IsTrue(value);
  } else if (key == L"hsl") {
    bHSL = IsTrue(value);
  } else if (key == L"usesvg") {
    bUseSvg = IsTrue(value);
  } else if (key.CompareNoCase(L"usesvgsrcsize") == 0) {
    bUseSvgSrcSize = IsTrue(value);
  } else if (key == L"nodpi") {
    bNoDpi = IsTrue(value);
  } else if (key == L"size") {
    szImage = ReadSize(value.GetData());
  } else if (key == L"align") {
    sAlign = value;
  }
}

}  // namespace uifw
