// A test's own resource folder.
#include "uiframework/tests/resource_folder_test_util.h"

#include "uiframework/core/paint_manager.h"

namespace uifw {

// Points the process-wide resource settings at the test's own folder and clears them afterwards,
// so no folder or zip carries over.
void ResourceFolderTest::SetUp() {
  CPaintManagerUI::SetResourceZip(L"", false);
  CPaintManagerUI::SetResourcePath(dir_.path().wstring().c_str());
}

void ResourceFolderTest::TearDown() {
  CPaintManagerUI::SetResourceZip(L"", false);
  CPaintManagerUI::SetResourcePath(L"");
}

}  // namespace uifw
