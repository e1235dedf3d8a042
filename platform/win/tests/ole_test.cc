/*
 * Checks the COM, OLE drag-and-drop, storage-medium and handle-duplication calls against fixed
 * results. The tests share no state: each builds its own memory block, bitmap or drag source,
 * passes it to the call and inspects the result code and what was written back. The drag test
 * relies on a small stack-based source that returns a chosen answer and counts its questions.
 * Several out values start with a recognisable wrong value, so a call that forgets to write them
 * is noticed.
 */
#include <gtest/gtest.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

TEST(ComTest, InitialisationCountsAndClassesAreNotRegistered) {
  // A non-null start value shows that the failing call itself clears the out pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDropTargetHelper, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  // The first initialisation gives S_OK and a nested one S_FALSE, and both count. Asking for the
  // multithreaded model afterwards is refused and adds no count.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDropTargetHelper, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  // The class is not registered, yet the result is E_POINTER: the missing out pointer is reported
  // ahead of the failed class lookup.
  EXPECT_EQ(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
            E_POINTER);
  // Two calls balance the S_OK and the S_FALSE above; the refused CoInitializeEx needs none.
  OleUninitialize();
  CoUninitialize();
  EXPECT_TRUE(IsEqualGUID(IID_IDropTarget, IID_IDropTarget));
  EXPECT_FALSE(IsEqualIID(IID_IDropTarget, IID_IDropSource));
}

// A source that answers a fixed result and counts how it was asked.
class FixedSource : public IDropSource {
 public:
  explicit FixedSource(HRESULT answer) : answer_(answer) {}
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the counts are constant and Release never deletes it.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Expects no Escape and no keys or mouse buttons, the state of a drag that begins with nothing
  // held down. The fixed answer then steers the drag loop.
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    ++asked;
    EXPECT_FALSE(escape);
    EXPECT_EQ(keys, 0u);
    return answer_;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  int asked = 0;

 private:
  HRESULT answer_;
};

TEST(OleTest, DragsEndAtOnceWithoutADropTarget) {
  struct Case {
    HRESULT source_answer;
    HRESULT result;
  } cases[] = {
      {DRAGDROP_S_DROP, DRAGDROP_S_DROP},
      {DRAGDROP_S_CANCEL, DRAGDROP_S_CANCEL},
      {S_OK, DRAGDROP_S_CANCEL},
  };
  // S_OK would normally mean that the drag goes on. With no button held and no target, it must
  // still end after one question, and as a cancel.
  for (const Case& c : cases) {
    FixedSource source(c.source_answer);
    // Starts as a copy, so reading DROPEFFECT_NONE afterwards proves that the call wrote the
    // effect.
    DWORD effect = DROPEFFECT_COPY;
    // Any object pointer serves: the drag never reads the data.
    auto* data = reinterpret_cast<IDataObject*>(&source);
    EXPECT_EQ(DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), c.result);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(source.asked, 1);
  }
}

TEST(OleTest, ReleasesMediumsAndReadsDroppedFiles) {
  // The literal's own terminator follows the written one, which gives the double null that ends a
  // file list.
  const wchar_t kNames[] = L"a.png\0dir\\b.bmp\0";
  // GHND also zeroes the block, so the header fields not set below are zero.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof(kNames) + sizeof(wchar_t));
  ASSERT_NE(block, nullptr);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  // The offset of the list counts from the start of the header, so the names follow it directly.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, kNames, sizeof(kNames));
  GlobalUnlock(block);
  HDROP files = reinterpret_cast<HDROP>(block);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0), 2u);
  wchar_t name[MAX_PATH];
  EXPECT_EQ(DragQueryFileW(files, 1, name, MAX_PATH), 9u);
  EXPECT_STREQ(name, L"dir\\b.bmp");
  // A buffer of four characters takes three and the terminator, so the name is cut to "dir" and
  // the result is the count copied.
  EXPECT_EQ(DragQueryFileW(files, 1, name, 4), 3u);
  EXPECT_STREQ(name, L"dir");
  EXPECT_EQ(DragQueryFileW(files, 2, name, MAX_PATH), 0u);

  // A name that runs past the end of its block is not counted.
  drop->pFiles = static_cast<DWORD>(GlobalSize(block) - sizeof(wchar_t));
  const wchar_t unterminated = L'x';
  std::memcpy(static_cast<BYTE*>(block) + drop->pFiles, &unterminated, sizeof(unterminated));
  EXPECT_EQ(DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0), 0u);

  STGMEDIUM medium = {};
  medium.tymed = TYMED_HGLOBAL;
  // The medium takes over the block here. With no release object set, ReleaseStgMedium frees the
  // memory itself, so no GlobalFree follows.
  medium.hGlobal = block;
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  EXPECT_EQ(medium.hGlobal, nullptr);
  EXPECT_EQ(LoadImageW(nullptr, L"a.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace

TEST(OleTest, DuplicatedDataIsAnIndependentCopy) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  // Four bytes are the three letters and their terminator, which the string comparison below
  // needs.
  std::memcpy(GlobalLock(block), "abc", 4);
  GlobalUnlock(block);
  HGLOBAL copy = static_cast<HGLOBAL>(OleDuplicateData(block, CF_HDROP, 0));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, block);
  EXPECT_EQ(GlobalSize(copy), 4u);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "abc");
  GlobalUnlock(copy);
  // The copy is a block of its own, so both handles have to be freed.
  GlobalFree(copy);
  GlobalFree(block);

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 3;
  // A negative height makes the rows run from the top down, so the first bytes belong to the top
  // left pixel. BITMAP reports the height as positive 2.
  bmi.bmiHeader.biHeight = -2;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  static_cast<BYTE*>(bits)[2] = 255;  // red, in blue-green-red-alpha order
  HBITMAP bitmap_copy = static_cast<HBITMAP>(OleDuplicateData(bitmap, CF_BITMAP, 0));
  ASSERT_NE(bitmap_copy, nullptr);
  ASSERT_NE(bitmap_copy, bitmap);
  BITMAP info = {};
  ASSERT_NE(GetObjectW(bitmap_copy, sizeof(info), &info), 0);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  // Read the copy back through a DIB section.
  void* read_bits = nullptr;
  // The same header gives the same layout, so byte 2 is again the red of the top left pixel.
  HBITMAP reader = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &read_bits, nullptr, 0);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old_source = SelectObject(source, bitmap_copy);
  HGDIOBJ old_dc = SelectObject(dc, reader);
  BitBlt(dc, 0, 0, 3, 2, source, 0, 0, SRCCOPY);
  // Both bitmaps must leave their device contexts before they are deleted, as a selected bitmap
  // cannot be deleted.
  SelectObject(dc, old_dc);
  SelectObject(source, old_source);
  EXPECT_EQ(static_cast<const BYTE*>(read_bits)[2], 255);
  // The format decides how the handle is read: a bitmap handle named as an enhanced metafile
  // yields null.
  EXPECT_EQ(OleDuplicateData(bitmap, CF_ENHMETAFILE, 0), nullptr);
  DeleteDC(source);
  DeleteObject(reader);
  DeleteObject(bitmap_copy);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
