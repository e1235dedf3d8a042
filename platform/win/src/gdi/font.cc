// Logical fonts: face lookup through the process's font configuration, metrics from the face's
// tables read once per face, or from the Windows face a substitute stands in for.
#include "gdi/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "fonts/font_config.h"
#include "fonts/font_file_metrics.h"
#include "fonts/windows_face_metrics.h"
#include "gdi/text_line.h"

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

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

}  // namespace

void AppendUtf8(wchar_t wide, std::string* out) {
  uint32_t c = static_cast<uint32_t>(wide);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wide : text) AppendUtf8(wide, &out);
  return out;
}

// Design-unit measures of a face. The vertical ones may come from the Windows face, in that
// face's units.
struct Font::FaceMetrics {
  double units_per_em = 1;
  double average_width = 0.5;
  double max_width = 1;
  bool fixed_pitch = false;
  double vertical_units_per_em = 1;
  double win_ascent = 0.8;
  double win_descent = 0.2;
  double hhea_ascent = 0.8;
  double hhea_descent = 0.2;
  double line_gap = 0;
  double typo_ascender = 0;
  // The substitute's typographic ascender, in its own units, where the vertical measures come
  // from the Windows face; 0 otherwise.
  double substitute_top = 0;
  WCHAR first_char = 0x20, last_char = 0xFFFF, default_char = 0x20, break_char = 0x20;
};

namespace {

// What the face file's own tables say; the defaults when the file cannot be read.
void ReadFaceFile(const platform_fonts::FaceMatch& match, Font::FaceMetrics* out) {
  if (match.file.empty()) return;
  const std::optional<platform_fonts::FontFileMetrics> face =
      platform_fonts::ReadFontFileMetrics(match.file, match.index);
  if (!face) return;
  Font::FaceMetrics& m = *out;
  m.units_per_em = m.vertical_units_per_em = std::max<uint16_t>(1, face->units_per_em);
  m.fixed_pitch = face->fixed_pitch;
  m.hhea_ascent = face->ascender;
  m.hhea_descent = -face->descender;
  m.line_gap = face->line_gap;
  m.max_width = face->max_advance;
  m.win_ascent = m.hhea_ascent;
  m.win_descent = m.hhea_descent;
  m.average_width = m.max_width / 2;
  if (const auto& os2 = face->os2) {
    if (os2->win_ascent + os2->win_descent > 0) {
      m.win_ascent = os2->win_ascent;
      m.win_descent = os2->win_descent;
    }
    if (os2->average_width > 0) m.average_width = os2->average_width;
    m.typo_ascender = os2->typo_ascender;
    m.first_char = os2->first_char;
    m.last_char = os2->last_char;
    if (os2->version >= 2) {
      m.default_char = os2->default_char;
      m.break_char = os2->break_char;
    }
  }
}

}  // namespace

const Font::FaceMetrics& Font::MetricsOfFace(const std::string& face_utf8, bool bold, bool italic) {
  // Each name is looked up once, keyed by the font configuration's generation, since added fonts
  // may change the answer; the face file's tables are read once for the process below.
  static std::mutex mutex;
  static std::map<std::tuple<unsigned, std::string, bool, bool>, FaceMetrics> faces;
  std::lock_guard<std::mutex> lock(mutex);
  const unsigned generation = FontGeneration().load();
  const auto key = std::make_tuple(generation, face_utf8, bold, italic);
  if (auto found = faces.find(key); found != faces.end()) return found->second;
  const platform_fonts::FaceMatch match =
      platform_fonts::MatchFace(face_utf8, bold ? FW_BOLD : FW_NORMAL, italic);
  FaceMetrics& face = faces.emplace(key, FaceMetrics{}).first->second;
  ReadFaceFile(match, &face);
  const platform_fonts::WindowsFaceMetrics* windows =
      platform_fonts::FindWindowsFaceMetrics(face_utf8);
  // Where the Windows face itself is installed, its own tables already hold these values.
  if (windows && platform_fonts::FindWindowsFaceMetrics(match.family) != windows) {
    face.substitute_top = face.typo_ascender;
    face.vertical_units_per_em = windows->units_per_em;
    face.win_ascent = face.hhea_ascent = windows->win_ascent;
    face.win_descent = face.hhea_descent = windows->win_descent;
    face.line_gap = 0;
  }
  return face;
}

Font::Font(const LOGFONTW& logfont) : logfont_(logfont), serial_(NextSerial()) {
  logfont_.lfFaceName[LF_FACESIZE - 1] = 0;
  const std::wstring_view face(logfont_.lfFaceName);
  face_utf8_ = face.empty() ? "sans-serif" : WideToUtf8(face);
  language_ = pango_language_from_string(LanguageOfCharset(logfont_.lfCharSet));
}

void Font::Resolve() const {
  std::call_once(resolved_, [this] {
    // Weights above 1000 occur in markup and mean bold.
    const bool bold = logfont_.lfWeight >= FW_BOLD;
    ComputeMetrics(MetricsOfFace(face_utf8_, bold, italic()));
    description_.reset(pango_font_description_new());
    pango_font_description_set_family(description_.get(), face_utf8_.c_str());
    pango_font_description_set_weight(description_.get(),
                                      bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description_.get(),
                                     italic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description_.get(), em_pixels_ * PANGO_SCALE);
  });
}

void Font::ComputeMetrics(const FaceMetrics& face) const {
  TEXTMETRICW& tm = metrics_;
  const double cell = std::max(1.0, face.win_ascent + face.win_descent);
  // A negative height is the em height; a positive one the cell (ascent plus descent).
  if (logfont_.lfHeight < 0) {
    em_pixels_ = -static_cast<double>(logfont_.lfHeight);
  } else if (logfont_.lfHeight > 0) {
    em_pixels_ = logfont_.lfHeight * face.vertical_units_per_em / cell;
  } else {
    em_pixels_ = kDefaultEmPixels;
  }
  em_pixels_ = std::min(em_pixels_, kMaxEmPixels);
  const double scale = em_pixels_ / face.vertical_units_per_em;
  tm.tmAscent = Scale(face.win_ascent, scale);
  tm.tmDescent = Scale(face.win_descent, scale);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  const double substitute_top = std::ceil(em_pixels_ * face.substitute_top / face.units_per_em);
  extra_ascent_ = static_cast<int>(std::clamp<double>(substitute_top - tm.tmAscent, 0, em_pixels_));
  tm.tmInternalLeading =
      std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em_pixels_)));
  // The gap the hhea table asks for beyond what the Windows ascent and descent already hold.
  const double extra = face.line_gap - (cell - (face.hhea_ascent + face.hhea_descent));
  tm.tmExternalLeading = std::max<LONG>(0, Scale(extra, scale));
  const double horizontal_scale = em_pixels_ / face.units_per_em;
  tm.tmAveCharWidth = Scale(face.average_width, horizontal_scale);
  tm.tmMaxCharWidth = Scale(face.max_width, horizontal_scale);
  tm.tmWeight =
      logfont_.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logfont_.lfWeight, 1, 1000);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = face.first_char;
  tm.tmLastChar = face.last_char;
  tm.tmDefaultChar = face.default_char;
  tm.tmBreakChar = face.break_char;
  tm.tmItalic = logfont_.lfItalic ? 1 : 0;
  tm.tmUnderlined = logfont_.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logfont_.lfStrikeOut ? 1 : 0;
  // The low bit set means a variable pitch, as the real system has it.
  tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (face.fixed_pitch ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = logfont_.lfCharSet;
}

}  // namespace win_gdi
