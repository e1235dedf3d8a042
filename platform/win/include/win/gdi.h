// GDI: device contexts, DIB sections, regions, pens, brushes, fonts and text.
#pragma once

#include "win/types.h"

// ---- Records ----

typedef USHORT COLOR16;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// A positive biHeight stores the bottom row first and a negative one the top row first.
// Uncompressed rows are padded to four bytes: five pixels at 24 bits are 120 bits, and (120 + 31)
// / 32 * 4 gives a stride of 16 bytes, not 15.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

// Blue comes first in memory, the reverse of a COLORREF, whose low byte is red. Pure red is
// 0x00FF0000 when these bytes are read as a little-endian DWORD but 0x000000FF as a COLORREF, so
// converting means swapping the two channels.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The array stands for a variable-length tail: a colour table, or three DWORD channel masks with
  // BI_BITFIELDS. A caller that needs more than one entry must allocate beyond sizeof(BITMAPINFO).
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

// The record begins with a plain BITMAP, so a reader that needs only the dimensions can ask
// GetObjectW for the shorter record.
typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

#define LF_FACESIZE 32

typedef struct tagLOGFONTW {
  // The sign selects the measure: negative asks for a character height, positive for a cell height
  // that includes internal leading, and 0 for a default. A 9-point font at 96 DPI is -(9 * 96 /
  // 72) = -12.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminator counts, so a face name has at most 31 units.
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;
typedef LPLOGFONTW LPLOGFONT;

// tmHeight is tmAscent plus tmDescent. Internal leading is already inside that height, while
// external leading is extra space to add between lines: height 16 with external leading 1 gives a
// line step of 17.
typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;
typedef LPTEXTMETRICW LPTEXTMETRIC;

// The advance of a character is A + B + C, where A and C may be negative when the glyph overhangs
// its cell: -1 + 8 - 1 = 6. abcB is unsigned, so cast it to int before comparing or dividing a sum
// that could be negative.
typedef struct _ABC {
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *PABC, *LPABC;

// With AC_SRC_ALPHA the source colours must already be multiplied by their alpha.
// SourceConstantAlpha then scales the whole source, so 255 leaves the pixel alpha alone in charge
// and 0 makes the source invisible.
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  // Channels are 16 bits wide with the usual 8-bit value in the high byte, so 0x80 is passed as
  // 0x8000. An unshifted 0x80 would be almost black.
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;

// Both members are indexes into the vertex array passed to GradientFill, not coordinates.
typedef struct _GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT, *LPGRADIENT_RECT;

typedef RECT RECTL, *PRECTL, *LPRECTL;
typedef SIZE SIZEL, *PSIZEL, *LPSIZEL;

DECLARE_HANDLE(HENHMETAFILE);

typedef struct tagENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECTL rclBounds;
  // The frame is in hundredths of a millimetre, unlike rclBounds, which is in device units: a
  // width of 2540 is one inch.
  RECTL rclFrame;
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZEL szlDevice;
  SIZEL szlMillimeters;
  DWORD cbPixelFormat;
  DWORD offPixelFormat;
  DWORD bOpenGL;
  SIZEL szlMicrometers;
} ENHMETAHEADER, *PENHMETAHEADER, *LPENHMETAHEADER;

// ---- Constants ----

#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)
#define GDI_ERROR 0xFFFFFFFFL
// A COLORREF keeps its top byte zero for plain RGB values, so this value cannot be confused with
// white, 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFF

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Bitmaps.
#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define CBM_INIT 0x04L

// Raster operations.
#define SRCCOPY 0x00CC0020
#define PATCOPY 0x00F00021

// Blending.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

// Stretching.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Regions and clipping.
#define ERROR 0
// Region calls answer these codes, and only 0 is a failure. NULLREGION is a success with an empty
// result, so a test for nonzero does not show that there is anything to paint.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The one combination here in which the order of two sources matters: it keeps the part of the
// first that is outside the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Layout.
#define LAYOUT_RTL 0x00000001

// Pens.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// Font weights, character sets, precision, quality and pitch.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
// The default is 1, not 0: a zero-filled LOGFONTW asks for ANSI_CHARSET.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_NATURAL_QUALITY 6
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family occupies the high four bits and the pitch the low two, so they combine with OR:
// FF_SWISS | VARIABLE_PITCH is 0x22.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
// The sense is the reverse of the name: in tmPitchAndFamily a set bit means variable pitch, and a
// clear bit means fixed pitch.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// DrawText formats.
#define DT_TOP 0x00000000
// DT_LEFT and DT_TOP are zero, so they cannot be tested with a mask. They hold when the centre and
// the right or bottom bits are clear.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Vertical centring and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the rectangle is updated to fit the text, so a caller that still
// needs the original bounds must keep a copy.
#define DT_CALCRECT 0x00000400
// Without this flag an ampersand marks the next character for underlining and is not drawn itself,
// so text from users or files usually needs it.
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000

// GetDeviceCaps indexes.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
// Pixels per logical inch, where 96 is a scale of 100 percent: 144 / 96 gives 1.5.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// ---- Objects ----

HGDIOBJ WINAPI GetStockObject(int index);
int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer);
// An object must not be deleted while it is selected into a device context, so select the earlier
// object back first.
BOOL WINAPI DeleteObject(HGDIOBJ object);
// Returns the object that was replaced, which the caller keeps in order to restore it. For a
// region the result is a complexity code instead of a handle.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);

// ---- Device contexts ----

HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
// A positive value names a level returned by SaveDC, and a negative one counts back from the
// present, so -1 undoes the latest save. States saved after the restored one are discarded.
BOOL WINAPI RestoreDC(HDC dc, int saved);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI SetStretchBltMode(HDC dc, int mode);
// With plain pixel mapping, device = logical - window origin + viewport origin. Logical x 10 with
// window origin 4 and viewport origin 100 lands on device x 106, so the two origins move drawing
// in opposite directions.
BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin);
// The device point where the brush pattern's top-left pixel repeats.
BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
DWORD WINAPI GetLayout(HDC dc);
int WINAPI GetDeviceCaps(HDC dc, int index);
BOOL WINAPI GdiFlush();

// ---- Bitmaps ----

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// `bits` receives the address of the pixels. When `section` is null, that memory belongs to the
// bitmap and goes away with DeleteObject. Call GdiFlush before touching the pixels directly, so
// that pending drawing has reached them.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits,
                                HANDLE section, DWORD offset);
// A device bitmap from a 24- or 32-bit uncompressed DIB (the pixels given when CBM_INIT is set).
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const VOID* bits,
                              const BITMAPINFO* info, UINT usage);
// The pixels as stored, 32-bit rows from the top (bytes blue, green, red, alpha, premultiplied),
// at most `size` bytes; both answer the number of bytes copied, 0 for a bad handle.
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const VOID* bits);

// ---- Enhanced metafiles ----
// Nothing here makes a metafile, so no handle is ever valid: both calls fail as for a bad handle.
BOOL WINAPI PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header);

// ---- Regions and clipping ----

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width,
                               int ellipse_height);
// The destination must already be a valid region, whose old contents are replaced, and it may be
// one of the sources. RGN_COPY reads only the first source.
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
// The bounding rectangle; the region's complexity, ERROR for no region.
int WINAPI GetRgnBox(HRGN region, LPRECT rect);
// The context takes a copy, so the caller still owns the region and must delete it. A null region
// is meaningful only with RGN_COPY, where it removes the clip.
int WINAPI ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int WINAPI SelectClipRgn(HDC dc, HRGN region);
int WINAPI GetClipBox(HDC dc, LPRECT rect);
// The clip, within the meta region, becomes the meta region and the clip is removed: clips
// selected afterwards, and GetClipBox, apply only inside it. SaveDC and RestoreDC keep it.
int WINAPI SetMetaRgn(HDC dc);

// ---- Copies and blending ----

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                   int source_y, DWORD rop);
BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source,
                       int source_x, int source_y, int source_width, int source_height, DWORD rop);
BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source,
                       int source_x, int source_y, int source_width, int source_height,
                       BLENDFUNCTION blend);
// For the two rectangle modes the mesh is an array of GRADIENT_RECT, and mesh_count counts its
// records, not the vertices they refer to.
BOOL WINAPI GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertex_count, PVOID mesh,
                         ULONG mesh_count, ULONG mode);

// ---- Pens, brushes and shapes ----

HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
// A brush repeating a copy of the bitmap's pixels.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws up to but not including the end point, then makes that point the current position, so
// chained calls join without drawing a corner twice.
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
// Uses the brush passed in, not the selected one, and leaves out the right and bottom edges: a
// rectangle from 0 to 10 fills columns 0 through 9.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Paints the selected brush over the rectangle; PATCOPY only.
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- Fonts and text ----

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logfont);
BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// The range includes both ends, so `widths` needs last - first + 1 records: 26 for 'A' through
// 'Z'.
BOOL WINAPI GetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths);
BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// The returned handle is what RemoveFontMemResourceEx takes to unload the fonts, so it must be
// kept. The number of fonts installed goes to `font_count`.
HANDLE WINAPI AddFontMemResourceEx(PVOID font, DWORD size, PVOID reserved, DWORD* font_count);
BOOL WINAPI RemoveFontMemResourceEx(HANDLE fonts);

// These macros rename every later use of the word, methods included: a class method called
// GetObject or DrawText is compiled as GetObjectW or DrawTextW, so its declaration and its callers
// must all see this header or none of them.
#define GetObject GetObjectW
#define CreateFontIndirect CreateFontIndirectW
#define GetTextMetrics GetTextMetricsW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetCharABCWidths GetCharABCWidthsW
#define TextOut TextOutW
#define DrawText DrawTextW
