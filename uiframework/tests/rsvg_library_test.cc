// The SVG library is loaded with the first SVG image, not with the program.
#include "uiframework/render/rsvg_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace uifw {
namespace {

bool SvgLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("librsvg") != std::string::npos;
}

TEST(RsvgLibraryTest, LoadsOnFirstUseWithEveryEntryPoint) {
  EXPECT_FALSE(SvgLibraryMapped());
  const RsvgLibrary* library = RsvgLibrary::Get();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(SvgLibraryMapped());
  EXPECT_NE(library->new_from_data, nullptr);
  EXPECT_NE(library->get_intrinsic_size_in_pixels, nullptr);
  EXPECT_NE(library->get_intrinsic_dimensions, nullptr);
  EXPECT_NE(library->render_document, nullptr);
  EXPECT_EQ(RsvgLibrary::Get(), library);
}

}  // namespace
}  // namespace uifw
