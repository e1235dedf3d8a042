// The SVG library is loaded with the first SVG image, not with the program.
#include "uiframework/render/rsvg_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/memory/tests/fresh_process_test_util.h"

namespace uifw {
namespace {

bool SvgLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("librsvg") != std::string::npos;
}

// What the first use of the library shows, as one line.
std::string FirstUse() {
  std::string seen = SvgLibraryMapped() ? "mapped before" : "not mapped before";
  const RsvgLibrary* library = RsvgLibrary::Get();
  if (library == nullptr) return seen + ", no library";
  seen += SvgLibraryMapped() ? ", mapped after" : ", not mapped after";
  if (library->new_from_data == nullptr) seen += ", without new_from_data";
  if (library->get_intrinsic_size_in_pixels == nullptr) seen += ", without size in pixels";
  if (library->get_intrinsic_dimensions == nullptr) seen += ", without dimensions";
  if (library->render_document == nullptr) seen += ", without render_document";
  if (RsvgLibrary::Get() != library) seen += ", another library the second time";
  return seen;
}

// The library stays loaded for the rest of the process, so its first use is seen in a fresh
// process.
TEST(RsvgLibraryTest, LoadsOnFirstUseWithEveryEntryPoint) {
  ExpectInAFreshProcess(&FirstUse, "not mapped before, mapped after");
}

}  // namespace
}  // namespace uifw
