// Logical fonts: face lookup through the process's font configuration, metrics from the face's
// tables.
#include "gdi/font.h"

#include <algorithm>
#include <cmath>

#include "fonts/font_config.h"
#include "fonts/font_file_metrics.h"

namespace win_gdi {
namespace {

// The em height when the LOGFONT asks for the default size (height 0).
constexpr double kDefaultEmPixels = 12;

const char* LanguageOfCharset(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET:
      return "en";
    case SHIFTJIS_CHARSET:
      return "ja";
    case HANGUL_CHARSET:
      return "ko";
    case CHINESEBIG5_CHARSET:
      return "zh-tw";
    case GREEK_CHARSET:
      return "el";
    case TURKISH_CHARSET:
      return "tr";
    case VIETNAMESE_CHARSET:
      return "vi";
    case HEBREW_CHARSET:
      return "he";
    case ARABIC_CHARSET:
      return "ar";
    case BALTIC_CHARSET:
      return "lt";
    case RUSSIAN_CHARSET:
      return "ru";
    case THAI_CHARSET:
      return "th";
    case EASTEUROPE_CHARSET:
      return "pl";
    default:
      // GB2312, and the default character set of a Simplified Chinese system.
      return "zh-cn";
  }
}

LONG Scale(double units, double scale) { return static_cast<LONG>(std::lround(units * scale)); }

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wide : text) {
    uint32_t c = static_cast<uint32_t>(wide);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

Font::Font(const LOGFONTW& logfont) : logfont_(logfont) {
  logfont_.lfFaceName[LF_FACESIZE - 1] = 0;
  const std::wstring_view face(logfont_.lfFaceName);
  face_utf8_ = face.empty() ? "sans-serif" : WideToUtf8(face);
  // Weights above 1000 occur in markup and mean bold.
  const int weight = logfont_.lfWeight;
  const platform_fonts::FaceMatch match =
      platform_fonts::MatchFace(face_utf8_, weight, logfont_.lfItalic != 0);
  file_ = match.file;
  ComputeMetrics(match.index);

  description_.reset(pango_font_description_new());
  pango_font_description_set_family(description_.get(), face_utf8_.c_str());
  pango_font_description_set_weight(description_.get(),
                                    weight >= FW_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description_.get(),
                                   italic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description_.get(), em_pixels_ * PANGO_SCALE);
  language_ = pango_language_from_string(LanguageOfCharset(logfont_.lfCharSet));
}

void Font::ComputeMetrics(int face_index) {
  TEXTMETRICW& tm = metrics_;
  double win_ascent = 0.8, win_descent = 0.2, line_gap = 0, average_width = 0.5, max_width = 1;
  double hhea_ascent = 0.8, hhea_descent = 0.2;
  double units_per_em = 1;
  bool fixed_pitch = false;
  WCHAR first_char = 0x20, last_char = 0xFFFF, default_char = 0x20, break_char = 0x20;
  if (const std::optional<platform_fonts::FontFileMetrics> face =
          file_.empty() ? std::nullopt : platform_fonts::ReadFontFileMetrics(file_, face_index)) {
    units_per_em = std::max<uint16_t>(1, face->units_per_em);
    fixed_pitch = face->fixed_pitch;
    hhea_ascent = face->ascender;
    hhea_descent = -face->descender;
    line_gap = face->line_gap;
    max_width = face->max_advance;
    win_ascent = hhea_ascent;
    win_descent = hhea_descent;
    average_width = max_width / 2;
    if (const auto& os2 = face->os2) {
      if (os2->win_ascent + os2->win_descent > 0) {
        win_ascent = os2->win_ascent;
        win_descent = os2->win_descent;
      }
      if (os2->average_width > 0) average_width = os2->average_width;
      first_char = os2->first_char;
      last_char = os2->last_char;
      if (os2->version >= 2) {
        default_char = os2->default_char;
        break_char = os2->break_char;
      }
    }
  }

  // A negative height is the em height; a positive one the cell (ascent plus descent).
  if (logfont_.lfHeight < 0) {
    em_pixels_ = -static_cast<double>(logfont_.lfHeight);
  } else if (logfont_.lfHeight > 0) {
    em_pixels_ = logfont_.lfHeight * units_per_em / std::max(1.0, win_ascent + win_descent);
  } else {
    em_pixels_ = kDefaultEmPixels;
  }
  const double scale = em_pixels_ / units_per_em;
  tm.tmAscent = Scale(win_ascent, scale);
  tm.tmDescent = Scale(win_descent, scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading =
      std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em_pixels_)));
  // The gap the hhea table asks for beyond what the Windows ascent and descent already hold.
  const double extra = line_gap - ((win_ascent + win_descent) - (hhea_ascent + hhea_descent));
  tm.tmExternalLeading = std::max<LONG>(0, Scale(extra, scale));
  tm.tmAveCharWidth = Scale(average_width, scale);
  tm.tmMaxCharWidth = Scale(max_width, scale);
  tm.tmWeight =
      logfont_.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logfont_.lfWeight, 1, 1000);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = first_char;
  tm.tmLastChar = last_char;
  tm.tmDefaultChar = default_char;
  tm.tmBreakChar = break_char;
  tm.tmItalic = logfont_.lfItalic ? 1 : 0;
  tm.tmUnderlined = logfont_.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logfont_.lfStrikeOut ? 1 : 0;
  // The low bit set means a variable pitch, as the real system has it.
  tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (fixed_pitch ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = logfont_.lfCharSet;
}

}  // namespace win_gdi
