// What starting the renderer loads: the libraries every rendering needs, and none that only some
// documents need (they are loaded on first use, or built in).
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

TEST(StartUpTest, APlainRenderingLoadsNoLibraryThatOnlySomeDocumentsNeed) {
  RunOptions options;
  // The dynamic loader names on standard error each library it starts.
  options.env = {"LD_DEBUG=libs"};
  const RunResult run =
      RunSkinshot("<Window size=\"40,20\"><Label text=\"Ab\"/></Window>", options);
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_NE(run.err.find("calling init: "), std::string::npos);
  EXPECT_NE(run.err.find("libcairo"), std::string::npos);
  for (const char* library : {"libminizip", "libstb", "librsvg", "libcurl", "libssl"}) {
    EXPECT_EQ(run.err.find(library), std::string::npos) << library;
  }
}

}  // namespace
}  // namespace app
