// SkGraphics: process-wide settings of the graphics library.
#ifndef SKINSHOT_PLATFORM_SKIA_SKGRAPHICS_H_
#define SKINSHOT_PLATFORM_SKIA_SKGRAPHICS_H_

class SkGraphics {
 public:
  // Glyph caches are Cairo's here: the limit is remembered and otherwise has no effect. Returns
  // the previous limit.
  static int SetFontCacheCountLimit(int count);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKGRAPHICS_H_
