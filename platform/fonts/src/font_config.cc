// The process's fontconfig configuration, built from an embedded file, and face-name lookup in it.
#include "fonts/font_config.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "fonts/fontconfig_handles.h"

namespace platform_fonts {
namespace {

// Windows face names and the installed families that stand in for them, closest first. Every list
// ends in a Noto CJK face so that Chinese text never shows boxes.
struct FaceGroup {
  std::vector<std::string_view> windows_names;
  std::vector<std::string_view> families;
};

const std::vector<FaceGroup>& FaceGroups() {
  static const std::vector<FaceGroup> groups = {
      {{"微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI", "黑体", "SimHei", "等线", "DengXian",
        "幼圆", "YouYuan", "华文细黑", "STXihei", "华文黑体", "STHeiti", "苹方", "PingFang SC"},
       {"Noto Sans CJK SC"}},
      // Half-width ASCII and full-width ideographs, as SimSun and NSimSun have them.
      {{"宋体", "SimSun", "新宋体", "NSimSun"}, {"Noto Sans Mono CJK SC"}},
      {{"仿宋", "FangSong", "仿宋_GB2312", "楷体", "KaiTi", "楷体_GB2312", "华文宋体", "STSong",
        "华文楷体", "STKaiti"},
       {"Noto Serif CJK SC"}},
      {{"微軟正黑體", "微软正黑体", "Microsoft JhengHei"}, {"Noto Sans CJK TC"}},
      {{"新細明體", "PMingLiU", "細明體", "MingLiU"}, {"Noto Serif CJK TC"}},
      // A Tahoma with the Windows face's advance widths; its Thai letters are looped, as the
      // Windows face's are.
      {{"Tahoma"},
       {"Tahoma", "Liberation Sans", "DejaVu Sans", "Noto Sans CJK SC", "Noto Looped Thai UI"}},
      // Broad letters, close to Verdana's proportions.
      {{"Verdana"}, {"DejaVu Sans", "Liberation Sans", "Noto Sans CJK SC"}},
      {{"Arial", "Segoe UI", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif",
        "Microsoft Sans Serif", "Calibri", "Helvetica", "Trebuchet MS", "Lucida Sans Unicode",
        "System", "sans-serif"},
       {"Liberation Sans", "DejaVu Sans", "Noto Sans CJK SC"}},
      {{"Times New Roman", "Times", "Georgia", "Cambria", "serif"},
       {"Liberation Serif", "DejaVu Serif", "Noto Serif CJK SC"}},
      {{"Courier New", "Courier", "Consolas", "Lucida Console", "monospace"},
       {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono CJK SC"}},
  };
  return groups;
}

// The folders where the packages of the mapped families put them (fonts-liberation2,
// fonts-dejavu-core, fonts-noto-cjk, fonts-wine, fonts-symbola, fonts-noto-ui-core,
// fonts-noto-color-emoji, fonts-sil-abyssinica).
constexpr std::string_view kFontFolders[] = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/opentype/noto",
    "/usr/share/wine/fonts",
    "/usr/share/fonts/truetype/ancient-scripts",
    "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/truetype/abyssinica",
};

// fonts-wine's Tahoma Bold has bold advances but regular-weight outlines (its bold strokes exist
// only as embedded bitmaps, which are turned off below): its outlines are emboldened.
constexpr std::string_view kEmboldenedFiles[] = {"/usr/share/wine/fonts/tahomabd.ttf"};

// Families no face group names that characters fall back to: math alphanumerics are found only
// in the first (where fonts-dejavu-extra is installed); the others hold the scripts that Windows
// links its faces to faces of their own for (DejaVu Sans holds Lao, Georgian and Armenian).
constexpr std::string_view kFallbackOnlyFamilies[] = {
    "DejaVu Math TeX Gyre", "Noto Sans Thai UI",      "Noto Sans Devanagari UI",
    "Noto Sans Bengali UI", "Noto Sans Gurmukhi UI",  "Noto Sans Gujarati UI",
    "Noto Sans Oriya UI",   "Noto Sans Tamil UI",     "Noto Sans Telugu UI",
    "Noto Sans Kannada UI", "Noto Sans Malayalam UI", "Noto Sans Sinhala UI",
    "Noto Sans Khmer UI",   "Noto Sans Myanmar UI",   "Abyssinica SIL",
};

// Where every other face lacks a character, GDI finds a symbol face and draws the glyph in the
// text colour; a monochrome face of symbols and emoji stands for it. Emoji newer than that face
// come last, from a face that has them only as colour bitmaps.
constexpr std::string_view kLastResortFamilies[] = {"Symbola", "Noto Color Emoji"};

// The colour emoji exist only as embedded bitmaps, which every other face draws without.
constexpr std::string_view kBitmapFamilies[] = {"Noto Color Emoji"};

// Every setting here is ours: the user's fontconfig files are never read, so the same markup
// renders the same everywhere. Only the families that the face groups name are taken, so that
// every match and fallback sort weighs those alone (of the Windows-compatible faces, that is the
// outline Tahoma; of the CJK collections, the Chinese faces). Face names bind strongly, ahead of
// the language hint; a name nobody knows ends in the sans-serif list.
constexpr std::string_view kConfigHead = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
)";

constexpr std::string_view kConfigTail = R"(
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
  <match target="font">
    <test name="slant" compare="eq"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.2</double>
        <double>0</double><double>1</double></matrix></times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>
)";

// A bitmap face is drawn from its bitmaps, scaled from their size to the em asked for (the
// font's pixel size is its bitmaps' after matching).
constexpr std::string_view kBitmapFaceEdits =
    R"(    <edit name="embeddedbitmap" mode="assign"><bool>true</bool></edit>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix>
        <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
        <double>0</double><double>0</double>
        <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
      </matrix></times>
    </edit>
)";

std::string ConfigXml() {
  std::string xml(kConfigHead);
  for (std::string_view folder : kFontFolders)
    xml.append("  <dir>").append(folder).append("</dir>\n");
  std::set<std::string_view> families(std::begin(kFallbackOnlyFamilies),
                                      std::end(kFallbackOnlyFamilies));
  families.insert(std::begin(kLastResortFamilies), std::end(kLastResortFamilies));
  for (const FaceGroup& group : FaceGroups())
    families.insert(group.families.begin(), group.families.end());
  xml.append("  <selectfont>\n    <rejectfont><pattern/></rejectfont>\n    <acceptfont>\n");
  for (std::string_view family : families) {
    xml.append("      <pattern><patelt name=\"family\"><string>")
        .append(family)
        .append("</string></patelt></pattern>\n");
  }
  xml.append("    </acceptfont>\n  </selectfont>\n");
  for (const FaceGroup& group : FaceGroups()) {
    for (std::string_view name : group.windows_names) {
      xml.append("  <alias binding=\"strong\"><family>").append(name).append("</family><prefer>");
      for (std::string_view family : group.families) {
        xml.append("<family>").append(family).append("</family>");
      }
      xml.append("</prefer></alias>\n");
    }
  }
  for (std::string_view file : kEmboldenedFiles) {
    xml.append("  <match target=\"font\">\n    <test name=\"file\"><string>")
        .append(file)
        .append(
            "</string></test>\n    <edit name=\"embolden\" mode=\"assign\"><bool>true</bool>"
            "</edit>\n  </match>\n");
  }
  xml.append(kConfigTail);
  for (std::string_view family : kBitmapFamilies) {
    xml.append("  <match target=\"font\">\n    <test name=\"family\"><string>")
        .append(family)
        .append("</string></test>\n")
        .append(kBitmapFaceEdits)
        .append("  </match>\n");
  }
  xml.append("</fontconfig>\n");
  return xml;
}

// The configuration is also made the current one, so that libraries that ask for the default
// (Pango loads it on a thread of its own) get this one instead of reading every file under
// /etc/fonts for a configuration nobody uses.
FcConfig* BuildConfig() {
  FcConfig* config = FcConfigCreate();
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(ConfigXml().c_str()),
                                      FcTrue) ||
      !FcConfigBuildFonts(config)) {
    // An empty configuration still answers every query (with no fonts), so callers never crash.
    FcConfigDestroy(config);
    config = FcConfigCreate();
  }
  FcConfigSetCurrent(config);
  return config;
}

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

std::optional<FaceMatch> Match(std::string_view family_utf8, int weight, bool italic) {
  PatternPtr pattern(FcPatternCreate());
  if (!family_utf8.empty()) {
    const std::string family(family_utf8);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfig* config = FontConfig();
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr font(FcFontMatch(config, pattern.get(), &result));
  if (!font) return std::nullopt;
  FaceMatch match{StringOf(font.get(), FC_FILE), 0, StringOf(font.get(), FC_FAMILY)};
  if (match.file.empty()) return std::nullopt;
  FcPatternGetInteger(font.get(), FC_INDEX, 0, &match.index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
    match.embolden = embolden != FcFalse;
  }
  return match;
}

}  // namespace

FcConfig* FontConfig() {
  static FcConfig* const config = BuildConfig();
  return config;
}

int LastResortRank(std::string_view family_utf8) {
  const auto found =
      std::find(std::begin(kLastResortFamilies), std::end(kLastResortFamilies), family_utf8);
  return found == std::end(kLastResortFamilies)
             ? 0
             : static_cast<int>(found - std::begin(kLastResortFamilies)) + 1;
}

FaceMatch MatchFace(std::string_view family_utf8, int weight, bool italic) {
  if (auto match = Match(family_utf8, weight, italic)) return *match;
  if (auto match = Match("sans-serif", weight, italic)) return *match;
  return FaceMatch{{}, 0, {}};
}

}  // namespace platform_fonts
