// Tests of the OLE data object, its format enumerator and the drop source.
#include "uiframework/core/drag_drop.h"

#include <gtest/gtest.h>

namespace uifw {
namespace {

// The target device stays null and the index -1, the value that names the whole content, so the
// formats built here differ just in clipboard format, storage and aspect.
FORMATETC Format(CLIPFORMAT format, DWORD tymed, DWORD aspect = DVASPECT_CONTENT) {
  return {format, nullptr, aspect, -1, tymed};
}

// Counts the releases of a medium's release object.
class CountingUnknown : public IUnknown {
 public:
  // Clears the out pointer before refusing, as COM asks of a failed QueryInterface.
  STDMETHOD(QueryInterface)(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  // Counts without deleting, because the tests keep this object on the stack and read both
  // counters after the last reference has gone.
  STDMETHOD_(ULONG, Release)() override {
    ++releases;
    return --references;
  }
  // Starts at one for the reference that travels with the medium when SetData takes it over.
  ULONG references = 1;
  int releases = 0;
};

// A data object held through one reference, as DoDragDrop's callers hold it.
class DataObjectTest : public ::testing::Test {
 protected:
  // Both objects begin with a count of zero, so the AddRef after new makes the one reference that
  // the fixture holds and TearDown gives back.
  void SetUp() override {
    source_ = new CIDropSource;
    source_->AddRef();
    data_ = new CIDataObject(source_);
    data_->AddRef();
  }
  void TearDown() override {
    // A test that releases the data object itself sets the pointer to null, which keeps this from
    // being a second release. The data goes before the source it was built with.
    if (data_ != nullptr) data_->Release();
    source_->Release();
  }

  HBITMAP AddBitmap() {
    HDC screen = GetDC(nullptr);
    // The screen DC gives a colour bitmap; a fresh memory DC would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    EXPECT_NE(bitmap, nullptr);
    FORMATETC format = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = bitmap;
    // TRUE passes ownership to the data object, so the returned handle is for comparison and
    // callers must not delete it.
    EXPECT_EQ(data_->SetData(&format, &medium, TRUE), S_OK);
    return bitmap;
  }

  CIDropSource* source_ = nullptr;
  CIDataObject* data_ = nullptr;
};

TEST_F(DataObjectTest, GetDataHandsOutACopyForAMatchingFormat) {
  HBITMAP bitmap = AddBitmap();
  FORMATETC asked = Format(CF_BITMAP, TYMED_GDI);
  STGMEDIUM medium = {};
  ASSERT_EQ(data_->GetData(&asked, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_GDI));
  EXPECT_NE(medium.hBitmap, nullptr);
  // A handle different from the stored one shows a duplicate, which the receiver can free while
  // the data object keeps its own.
  EXPECT_NE(medium.hBitmap, bitmap);
  BITMAP info = {};
  // GetObjectW answers the number of bytes written, so a full BITMAP size proves that the handle
  // is a live bitmap.
  EXPECT_EQ(GetObjectW(medium.hBitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 4);
  ReleaseStgMedium(&medium);

  FORMATETC wrong_storage = Format(CF_BITMAP, TYMED_HGLOBAL);
  EXPECT_EQ(data_->GetData(&wrong_storage, &medium), DV_E_FORMATETC);
  // The refused call leaves a null handle, so there is nothing for the caller to free.
  EXPECT_EQ(medium.hGlobal, nullptr);
  EXPECT_EQ(data_->GetData(nullptr, &medium), E_INVALIDARG);
}

TEST_F(DataObjectTest, QueryGetDataNamesWhatDoesNotMatch) {
  struct Case {
    FORMATETC asked;
    HRESULT expected;
  };
  FORMATETC empty_query = Format(CF_BITMAP, TYMED_GDI);
  EXPECT_EQ(data_->QueryGetData(&empty_query), DV_E_TYMED);  // nothing stored
  AddBitmap();
  // Each failing row differs from the stored format in one field, which ties the error code to
  // that field. Storage is a bit mask: GDI or HGLOBAL matches through the one shared bit.
  const Case cases[] = {
      {Format(CF_BITMAP, TYMED_GDI), S_OK},
      {Format(CF_BITMAP, TYMED_GDI | TYMED_HGLOBAL), S_OK},
      {Format(CF_BITMAP, TYMED_GDI, DVASPECT_THUMBNAIL), DV_E_DVASPECT},
      {Format(CF_BITMAP, TYMED_HGLOBAL), DV_E_TYMED},
      {Format(CF_DIB, TYMED_GDI), DV_E_CLIPFORMAT},
  };
  for (const Case& c : cases) {
    FORMATETC asked = c.asked;
    EXPECT_EQ(data_->QueryGetData(&asked), c.expected) << asked.cfFormat << " " << asked.tymed;
  }
  EXPECT_EQ(data_->QueryGetData(nullptr), E_INVALIDARG);
}

TEST_F(DataObjectTest, EnumeratorWalksItsOwnCopyOfTheFormats) {
  AddBitmap();
  // Added after the bitmap, and the enumerator is expected to give the formats back in this order.
  FORMATETC text = Format(CF_UNICODETEXT, TYMED_HGLOBAL);
  STGMEDIUM medium = {};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = GlobalAlloc(GMEM_FIXED, 8);
  ASSERT_EQ(data_->SetData(&text, &medium, TRUE), S_OK);

  IEnumFORMATETC* formats = nullptr;
  // 2 is DATADIR_SET; just the get direction can be enumerated.
  EXPECT_EQ(data_->EnumFormatEtc(2, &formats), E_NOTIMPL);
  EXPECT_EQ(formats, nullptr);
  EXPECT_EQ(data_->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
  ASSERT_EQ(data_->EnumFormatEtc(DATADIR_GET, &formats), S_OK);

  FORMATETC got = {};
  // A start value of 9 shows that Next really writes the count.
  ULONG fetched = 9;
  EXPECT_EQ(formats->Next(1, &got, &fetched), S_OK);
  EXPECT_EQ(got.cfFormat, CF_BITMAP);
  EXPECT_EQ(fetched, 1u);
  // Cloned after one of the two formats was read, so the clone stands at index 1 while the
  // original moves on to the end.
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  EXPECT_EQ(formats->Next(1, &got, nullptr), S_OK);
  EXPECT_EQ(got.cfFormat, CF_UNICODETEXT);
  EXPECT_EQ(formats->Next(1, &got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);

  // The clone kept the index it was made at.
  FORMATETC pair[2] = {};
  // Two are asked for and one is left: the call fills that one, counts it and answers S_FALSE.
  EXPECT_EQ(clone->Next(2, pair, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(pair[0].cfFormat, CF_UNICODETEXT);
  EXPECT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(clone->Next(2, pair, nullptr), S_FALSE);  // more than one needs a count out
  // A refused skip must leave the index where it was, since the skip of one right after it still
  // succeeds.
  EXPECT_EQ(clone->Skip(2), S_FALSE);
  EXPECT_EQ(clone->Skip(1), S_OK);
  clone->Release();
  formats->Release();
}

TEST_F(DataObjectTest, LastReleaseReleasesEachMediumOnce) {
  CountingUnknown owner;
  FORMATETC format = Format(CF_UNICODETEXT, TYMED_HGLOBAL);
  STGMEDIUM medium = {};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = GlobalAlloc(GMEM_FIXED, 8);
  medium.pUnkForRelease = &owner;
  ASSERT_EQ(data_->SetData(&format, &medium, TRUE), S_OK);

  STGMEDIUM copy = {};
  ASSERT_EQ(data_->GetData(&format, &copy), S_OK);
  ASSERT_NE(copy.pUnkForRelease, nullptr);
  // One reference came in with the stored medium and GetData added the second.
  EXPECT_EQ(owner.references, 2u);  // the copy holds the owner until it is released
  ReleaseStgMedium(&copy);
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(owner.references, 1u);
  // With a release object set, ReleaseStgMedium calls its Release and leaves the memory alone, so
  // the test frees the block itself.
  GlobalFree(medium.hGlobal);

  data_->Release();
  data_ = nullptr;
  // One release came from the receiver's copy and one from the data object, taking the count from
  // 2 through 1 to 0.
  EXPECT_EQ(owner.releases, 2);
  EXPECT_EQ(owner.references, 0u);
}

TEST_F(DataObjectTest, DuplicatesOfAMediumWithAReleaseObjectAreFreedByTheirHolders) {
  HDC screen = GetDC(nullptr);
  // 3 by 2 differs from the 4 by 4 of AddBitmap, so the width read back identifies this bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bitmap, nullptr);
  CountingUnknown owner;
  FORMATETC format = Format(CF_BITMAP, TYMED_GDI);
  STGMEDIUM medium = {};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  medium.pUnkForRelease = &owner;
  // Kept as a duplicate: the data object frees its duplicate when it goes.
  ASSERT_EQ(data_->SetData(&format, &medium, FALSE), S_OK);
  STGMEDIUM received = {};
  ASSERT_EQ(data_->GetData(&format, &received), S_OK);
  BITMAP info = {};
  ASSERT_EQ(GetObjectW(received.hBitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 3);
  // Held once, by the release object of the kept duplicate, which the receiver's copy holds.
  EXPECT_EQ(owner.references, 2u);

  // Saved first, because the medium's contents are not to be relied on after its release.
  const HBITMAP received_bitmap = received.hBitmap;
  ReleaseStgMedium(&received);
  EXPECT_EQ(GetObjectW(received_bitmap, sizeof(info), &info), 0) << "the receiver's copy is freed";
  // The owner is still held by the kept duplicate, so freeing the receiver's bitmap does not reach
  // it.
  EXPECT_EQ(owner.releases, 0);
  data_->Release();
  data_ = nullptr;
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(owner.references, 1u);
  // The caller's own medium is untouched by all of it.
  EXPECT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
  DeleteObject(bitmap);
}

TEST_F(DataObjectTest, SetDataWithoutReleaseKeepsItsOwnCopy) {
  FORMATETC format = Format(CF_UNICODETEXT, TYMED_HGLOBAL);
  STGMEDIUM medium = {};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = GlobalAlloc(GMEM_FIXED, 4);
  static_cast<BYTE*>(GlobalLock(medium.hGlobal))[0] = 42;
  ASSERT_EQ(data_->SetData(&format, &medium, FALSE), S_OK);
  // The original block is gone before GetData runs, so the 42 read below can come just from the
  // data object's copy.
  ReleaseStgMedium(&medium);  // the caller still owned it
  STGMEDIUM copy = {};
  ASSERT_EQ(data_->GetData(&format, &copy), S_OK);
  EXPECT_EQ(static_cast<BYTE*>(GlobalLock(copy.hGlobal))[0], 42);
  ReleaseStgMedium(&copy);
  EXPECT_EQ(data_->SetData(nullptr, &copy, FALSE), E_INVALIDARG);
}

TEST_F(DataObjectTest, UnsupportedCallsAnswerTheirFixedResults) {
  FORMATETC format = Format(CF_BITMAP, TYMED_GDI);
  FORMATETC out = {};
  STGMEDIUM medium = {};
  DWORD connection = 0;
  IEnumSTATDATA* advises = nullptr;
  EXPECT_EQ(data_->GetCanonicalFormatEtc(&format, &out), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(data_->GetCanonicalFormatEtc(&format, nullptr), E_INVALIDARG);
  EXPECT_EQ(data_->GetDataHere(&format, &medium), E_NOTIMPL);
  EXPECT_EQ(data_->DAdvise(&format, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data_->DUnadvise(0), E_NOTIMPL);
  EXPECT_EQ(data_->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
}

TEST_F(DataObjectTest, QueryInterfaceAnswersOnlyItsOwnInterfaces) {
  // A start value that is not null shows that the failed query clears the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(data_->QueryInterface(IID_IDropTarget, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(data_->QueryInterface(IID_IDataObject, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDataObject*>(data_));
  EXPECT_EQ(data_->Release(), 1u);  // the reference QueryInterface added
  ASSERT_EQ(source_->QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(source_->Release(), 1u);
}

TEST(DropSourceTest, DragEndsOnEscapeOrWhenTheButtonsAreUp) {
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT expected;
  };
  // Escape wins over a held button, either mouse button keeps the drag going, and Shift alone does
  // not count as a button.
  const Case cases[] = {
      {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {FALSE, MK_LBUTTON, S_OK},
      {FALSE, MK_RBUTTON | MK_SHIFT, S_OK},
      {FALSE, MK_SHIFT, DRAGDROP_S_DROP},
  };
  for (const Case& c : cases) {
    // A new source for each row, since IsDropped reports state left by an earlier
    // QueryContinueDrag.
    auto* source = new CIDropSource;
    source->AddRef();
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.expected);
    EXPECT_EQ(source->IsDropped(), c.expected == DRAGDROP_S_DROP);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    source->Release();
  }
}

TEST(DropSourceTest, DragOnThisPlatformEndsWithoutADrop) {
  auto* source = new CIDropSource;
  source->AddRef();
  auto* data = new CIDataObject(source);
  data->AddRef();
  // Starts as a copy, so the expected NONE has to be written by DoDragDrop.
  DWORD effect = DROPEFFECT_COPY;
  DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  data->Release();
  source->Release();
}

}  // namespace
}  // namespace uifw
