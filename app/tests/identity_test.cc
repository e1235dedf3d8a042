// The renderer's identity: its window name and the event it keeps open.
#include "app/identity.h"

#include <gtest/gtest.h>

#include "app/run_renderer.h"

namespace app {
namespace {

TEST(IdentityTest, WindowNameIsTheBuildNameWithClass) {
  EXPECT_EQ(GetAppIdentity().window_name, L"skinshot_class");
}

TEST(IdentityTest, RendererWindowCarriesTheWindowName) {
  RegisterControlClasses();
  uifw::CControlUI* root = nullptr;
  std::unique_ptr<MainWindow> window = CreateWindowForMarkup(
      ParseMarkup(L"<Window size=\"10,10\"><VerticalLayout/></Window>"), false, &root);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(window->GetWindowClassName(), L"MainWindow");
  wchar_t text[64] = {};
  GetWindowTextW(window->GetHWND(), text, 64);
  EXPECT_STREQ(text, L"skinshot_class");
}

TEST(IdentityTest, ScanningEventIsOpenAndShared) {
  ASSERT_NE(GetScanningEvent(), nullptr);
  // A second creation of the name opens the same object.
  HANDLE again = CreateEventW(nullptr, TRUE, FALSE, L"scanning_event");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(again);
}

}  // namespace
}  // namespace app
