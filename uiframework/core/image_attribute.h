// ImageDrawSpec: the parsed form of an image attribute text (file='a.png' dest='0,0,16,16' ...).
#pragma once

#include <windows.h>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CPaintManagerUI;

struct ImageDrawSpec {
  // An image text is read to at most this many characters: a few pairs need a few hundred, and
  // a longer text would be copied and hashed whole for every spec made of it.
  static constexpr int kMaxTextLength = 65536;

  ImageDrawSpec();

  // How much of `text` is read: all of it, or its first kMaxTextLength characters.
  static int ReadLength(LPCTSTR text);

  void Clear();
  // Parses the image text, then the modifier text (a later pair overrides an earlier one), each
  // to its ReadLength. With a manager the rectangles are scaled by its DPI and the name switches
  // to the DPI-specific file.
  void ParseImageSpec(LPCTSTR image, LPCTSTR modify, CPaintManagerUI* manager);

  CUIString sDrawString;  // the image text as read
  CUIString sDrawModify;  // the modifier text as read
  CUIString sImageName;   // file, resource or SVG name to load
  CUIString sResType;
  RECT rcDest;
  RECT rcSource;
  RECT rcCorner;  // nine-grid corner widths
  DWORD dwMask;   // colour made transparent at load
  BYTE uFade;
  bool bHole;  // the nine-grid centre is not drawn
  bool bTiledX;
  bool bTiledY;
  bool bHSL;
  bool bUseSvg;
  bool bUseSvgSrcSize;
  bool bNoDpi;
  SIZE szImage;  // fixed draw size, never scaled
  RECT rcPadding;
  CUIString sAlign;

 private:
  // Applies the pairs of one text; stops at the first character that breaks the pair shape.
  void ParsePairs(LPCTSTR text, CPaintManagerUI* manager);
  void ApplyPair(const CUIString& key, const CUIString& value, CPaintManagerUI* manager);
};

}  // namespace uifw
