// A logical font: the LOGFONTW as given, the installed face it resolves to, its Pango description
// and its metrics the way the real system reports them. A Windows face drawn with a substitute
// keeps the Windows face's vertical metrics.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "gdi/cairo_handles.h"
#include "gdi/gdi_object.h"
#include "win/gdi.h"

namespace win_gdi {

class Font : public GdiObject {
 public:
  // Larger ems would show no more than part of one glyph in the largest bitmap.
  static constexpr double kMaxEmPixels = 16384;

  explicit Font(const LOGFONTW& logfont);
  ObjectKind kind() const override { return ObjectKind::kFont; }

  const LOGFONTW& logfont() const { return logfont_; }
  // Metrics from the face's OS/2 and hhea tables scaled to the pixel size.
  const TEXTMETRICW& metrics() const {
    Resolve();
    return metrics_;
  }
  // The em height in pixels, at most kMaxEmPixels.
  double em_pixels() const {
    Resolve();
    return em_pixels_;
  }
  // Whole pixels by which a substitute's glyphs rise above the Windows face's ascent, whose own
  // glyphs stay within it (SimSun's ideographs; 0 for most faces).
  int extra_ascent() const {
    Resolve();
    return extra_ascent_;
  }
  bool bold() const { return logfont_.lfWeight >= FW_BOLD; }
  bool italic() const { return logfont_.lfItalic != 0; }
  const PangoFontDescription* description() const {
    Resolve();
    return description_.get();
  }
  // The language the character set hints at (for example "zh-cn" for GB2312).
  PangoLanguage* language() const { return language_; }
  // Unique to this font for the life of the process.
  uint64_t serial() const { return serial_; }

  // Design-unit measures of a face (defined with the font).
  struct FaceMetrics;

 private:
  static const FaceMetrics& MetricsOfFace(const std::string& face_utf8, bool bold, bool italic);
  // The face is looked up on first use, so a font that is made but never measured or drawn (the
  // stock fonts of a window without text) reads no font configuration and no face file.
  void Resolve() const;
  void ComputeMetrics(const FaceMetrics& face) const;

  LOGFONTW logfont_;
  uint64_t serial_;
  std::string face_utf8_;  // "sans-serif" when the LOGFONT has no face name
  PangoLanguage* language_ = nullptr;
  mutable std::once_flag resolved_;
  mutable double em_pixels_ = 12;
  mutable TEXTMETRICW metrics_ = {};
  mutable int extra_ascent_ = 0;
  mutable PangoFontDescriptionPtr description_;
};

// UTF-32 wide text to UTF-8; characters that are not Unicode scalar values become U+FFFD.
std::string WideToUtf8(std::wstring_view text);
void AppendUtf8(wchar_t wide, std::string* out);

}  // namespace win_gdi
