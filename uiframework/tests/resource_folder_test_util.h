// ResourceFolderTest: a fixture whose resource folder is a fresh folder of its own.
#pragma once

#include <gtest/gtest.h>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace uifw {

// Resources are read from `dir_` (no zip) during the test and from nowhere afterwards.
class ResourceFolderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScopedTempFolder dir_;
};

}  // namespace uifw
