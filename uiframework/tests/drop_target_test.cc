// Tests of CIDropTarget's effect choice and drop path, and of the paint manager's drop hook.
#include "uiframework/core/drop_target.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "uiframework/core/drag_drop.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Exercises drag and drop at two levels. First a CIDropTarget is driven by hand through DragEnter,
// DragOver, DragLeave and Drop, with a data object that holds one text block and a subclass that
// records what reaches OnDrop. Then the paint manager's own OnDrop gets bitmap media on a real
// window that answers STM_SETIMAGE. DragEnter has to come first, because DragOver and Drop depend
// on the format it matched. The result of OnDrop settles who owns the medium: true leaves it to
// the caller to release, false means that the receiver keeps it.
constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Records its drops and answers whether the medium may be released.
class RecordingTarget : public CIDropTarget {
 public:
  bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override {
    drops.push_back(format->cfFormat);
    // The value is copied during the call because Drop resets the caller's effect afterwards.
    dropped_effect = *effect;
    // This copies the structure, not the memory behind it, so the handle may be used later only if
    // release was false.
    dropped_medium = medium;
    return release;
  }

  std::vector<CLIPFORMAT> drops;
  DWORD dropped_effect = 0;
  STGMEDIUM dropped_medium = {};
  bool release = true;
};

// An index of -1 asks for the whole data. The fixture and the targets use the same description, so
// that the offered and the accepted format match.
FORMATETC TextFormat() { return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// A data object offering one text block.
class DropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = new CIDataObject(nullptr);
    // The object is reference counted: this reference belongs to the fixture and TearDown gives it
    // back with Release instead of delete.
    data_->AddRef();
    FORMATETC format = TextFormat();
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_FIXED, 16);
    // TRUE hands the memory block over to the data object, so the fixture does not free it.
    ASSERT_EQ(data_->SetData(&format, &medium, TRUE), S_OK);
  }
  void TearDown() override { data_->Release(); }

  CIDataObject* data_ = nullptr;
  RecordingTarget target_;
};

TEST_F(DropTargetTest, TargetWithoutAcceptedFormatsRefusesEveryDrop) {
  DWORD effect = kAll;
  // A refusal is not an error: the call returns S_OK and replaces the allowed effects with
  // DROPEFFECT_NONE.
  EXPECT_EQ(target_.DragEnter(data_, 0, {0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  // The effect is both input and output, so it must be set again before each call.
  effect = kAll;
  EXPECT_EQ(target_.Drop(data_, 0, {0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_TRUE(target_.drops.empty());
}

TEST_F(DropTargetTest, KeysAndAllowedEffectsChooseTheEffect) {
  target_.AddAcceptedFormat(TextFormat());
  struct Case {
    DWORD keys;
    DWORD allowed;
    DWORD expected;
  };
  // Without keys copy is preferred, and move or link is taken when it is the only effect allowed.
  // Keys are a firm request: Ctrl for copy, Shift for move, both for link. If the source does not
  // allow the requested effect, the result is none instead of another effect.
  const Case cases[] = {
      {0, kAll, DROPEFFECT_COPY},
      {0, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {MK_CONTROL, kAll, DROPEFFECT_COPY},
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {MK_SHIFT, kAll, DROPEFFECT_MOVE},
      {MK_CONTROL | MK_SHIFT, kAll, DROPEFFECT_LINK},
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    DWORD effect = c.allowed;
    target_.DragEnter(data_, c.keys, {0, 0}, &effect);
    EXPECT_EQ(effect, c.expected) << c.keys << " " << c.allowed;
    effect = c.allowed;
    // DragOver receives no data object, so it has to use the match remembered from DragEnter and
    // choose the effect again from the current keys.
    target_.DragOver(c.keys, {0, 0}, &effect);
    EXPECT_EQ(effect, c.expected);
  }
}

TEST_F(DropTargetTest, DropHandsTheMediumToTheHookAndReleasesItWhenAsked) {
  // The data object does not offer a bitmap, so the target must go on from its first accepted
  // format to the second.
  target_.AddAcceptedFormat({CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI});
  target_.AddAcceptedFormat(TextFormat());
  DWORD effect = DROPEFFECT_COPY;
  target_.DragEnter(data_, 0, {0, 0}, &effect);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target_.Drop(data_, 0, {0, 0}, &effect), S_OK);
  ASSERT_EQ(target_.drops.size(), 1u);
  EXPECT_EQ(target_.drops[0], CF_UNICODETEXT);
  EXPECT_EQ(target_.dropped_effect, static_cast<DWORD>(DROPEFFECT_COPY));
  // The hook saw copy, but the source is told none.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));

  // Kept by the hook: the medium is the hook's to free.
  target_.release = false;
  effect = DROPEFFECT_COPY;
  target_.DragEnter(data_, 0, {0, 0}, &effect);
  target_.Drop(data_, 0, {0, 0}, &effect);
  ASSERT_EQ(target_.drops.size(), 2u);
  // A size other than 0 shows that the block outlived Drop. The test took it over by refusing the
  // release, so it frees it here.
  EXPECT_NE(GlobalSize(target_.dropped_medium.hGlobal), 0u);
  ReleaseStgMedium(&target_.dropped_medium);
}

TEST_F(DropTargetTest, LeavingForgetsTheAcceptedFormat) {
  target_.AddAcceptedFormat(TextFormat());
  DWORD effect = kAll;
  target_.DragEnter(data_, 0, {0, 0}, &effect);
  // The target still lists the text format, but the match made by DragEnter is gone, so neither
  // DragOver nor Drop may succeed without a new DragEnter.
  EXPECT_EQ(target_.DragLeave(), S_OK);
  effect = kAll;
  target_.DragOver(0, {0, 0}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  target_.Drop(data_, 0, {0, 0}, &effect);
  EXPECT_TRUE(target_.drops.empty());
}

TEST_F(DropTargetTest, MissingDataIsAnInvalidArgument) {
  DWORD effect = kAll;
  // Null data is reported through the return value, unlike an unwanted format, which only changes
  // the effect.
  EXPECT_EQ(target_.DragEnter(nullptr, 0, {0, 0}, &effect), E_INVALIDARG);
  EXPECT_EQ(target_.Drop(nullptr, 0, {0, 0}, &effect), E_INVALIDARG);
}

TEST(DropTargetComTest, WorksWithoutTheShellsDragImageServiceAndNeverDeletesItself) {
  CoInitialize(nullptr);
  RecordingTarget target;
  void* object = nullptr;
  ASSERT_EQ(target.QueryInterface(IID_IDropTarget, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDropTarget*>(&target));
  // The count starts at 0 and QueryInterface raised it to 1. The target lives on the stack, so
  // reaching 0 must not delete it; it is used again right after.
  EXPECT_EQ(target.Release(), 0u);
  EXPECT_EQ(target.AddRef(), 1u);
  EXPECT_EQ(target.Release(), 0u);
  EXPECT_EQ(target.QueryInterface(IID_IDataObject, &object), E_NOINTERFACE);
  // A failed query has to clear the pointer, which still held the address from the first one.
  EXPECT_EQ(object, nullptr);
}

// Answers STM_SETIMAGE with a bitmap of its own, recording what it was given.
class ImageWindow : public TestWindow {
 public:
  ImageWindow() {
    // Returning true marks a message as handled. Button releases are only counted and go on to the
    // normal handling, while STM_SETIMAGE is answered with 0, meaning that there was no previous
    // image.
    custom_handler = [this](UINT uMsg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (uMsg == WM_LBUTTONUP) ++button_ups;
      if (uMsg != STM_SETIMAGE) return false;
      images.push_back(reinterpret_cast<HBITMAP>(lParam));
      *result = 0;
      return true;
    };
  }
  std::vector<HBITMAP> images;
  int button_ups = 0;
};

// A packed 2x2 32-bit DIB in global memory, cut short when asked.
HGLOBAL PackedDib(bool truncated) {
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // Two rows of two 4-byte pixels need 16 bytes. The truncated block has only 4 while its header
  // still promises 2x2, so a reader has to compare the header with the size of the block.
  SIZE_T size = sizeof(header) + (truncated ? 4 : 16);
  HGLOBAL global = GlobalAlloc(GMEM_FIXED, size);
  auto* bytes = static_cast<BYTE*>(GlobalLock(global));
  std::memset(bytes, 0x7F, size);
  // The fill covers the whole block, so the header has to be copied after it.
  std::memcpy(bytes, &header, sizeof(header));
  GlobalUnlock(global);
  return global;
}

TEST(PaintManagerDropTest, DroppedBitmapsReachTheWindowAsItsImage) {
  ImageWindow window;
  ASSERT_NE(window.CreateAt(0, 0, 50, 50), nullptr);
  struct Case {
    CLIPFORMAT format;
    bool truncated;
    bool handed_over;
  };
  for (const Case& c : {Case{CF_DIB, false, true}, Case{CF_DIB, true, false}}) {
    window.images.clear();
    FORMATETC format = {c.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = PackedDib(c.truncated);
    DWORD effect = DROPEFFECT_COPY;
    // True in both cases: the window gets a new bitmap made from the DIB, or none if the data is
    // too short, and the global memory stays with the caller, who releases it below.
    EXPECT_TRUE(window.pm().OnDrop(&format, medium, &effect));
    EXPECT_EQ(window.images.size(), c.handed_over ? 1u : 0u);
    if (c.handed_over) {
      BITMAP info = {};
      ASSERT_EQ(GetObjectW(window.images[0], sizeof(info), &info), static_cast<int>(sizeof(info)));
      EXPECT_EQ(info.bmWidth, 2);
      // The window's handler took the bitmap over without freeing it, so the test has to.
      DeleteObject(window.images[0]);
    }
    ReleaseStgMedium(&medium);
  }

  // A bitmap is kept by the window: the medium must not be released.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 3);
  ReleaseDC(nullptr, screen);
  FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium = {};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  DWORD effect = DROPEFFECT_COPY;
  window.images.clear();
  EXPECT_FALSE(window.pm().OnDrop(&format, medium, &effect));
  ASSERT_EQ(window.images.size(), 1u);
  // The window receives the very handle from the medium, not a copy, so releasing the medium would
  // destroy the window's image.
  EXPECT_EQ(window.images[0], bitmap);
  EXPECT_EQ(window.button_ups, 3);  // every drop first ends the press that started it
  DeleteObject(bitmap);
  DestroyWindow(window.GetHWND());
}

}  // namespace
}  // namespace uifw
