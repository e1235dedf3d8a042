// The process's own font configuration and the lookup of Windows face names in it.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>
#include <string_view>

namespace platform_fonts {

// The process's fontconfig configuration: the system's fonts plus our map of Windows face names
// (embedded in the library, so output never depends on the user's configuration). Built once;
// thread-safe.
FcConfig* FontConfig();

// Where a family (UTF-8) comes in every fallback list: 0 for a family sorted as fontconfig sorts
// it; 1, 2, ... for the last-resort families, which end every list in that order, after every
// other font: the faces of characters no other face holds.
int LastResortRank(std::string_view family_utf8);

struct FaceMatch {
  std::string file;
  int index;
  std::string family;
  // The configuration draws the face's outlines bolder than the file has them: a regular face
  // asked for bold, or a bold file whose outlines are regular weight.
  bool embolden = false;
};

// Resolves a face name (UTF-8, e.g. "微软雅黑", "Tahoma") with a GDI weight (100..1000; >= 700
// bold) and italic flag to an installed font file. Never fails: falls back to a default face.
FaceMatch MatchFace(std::string_view family_utf8, int weight, bool italic);

}  // namespace platform_fonts
