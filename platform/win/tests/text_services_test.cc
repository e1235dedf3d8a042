// Text services: creation through the rich-edit module, the text and selection messages, and
// drawing the host's format (font, colour, alignment, wrap, password) into a bitmap.
#include <gtest/gtest.h>
#include <textserv.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr DWORD kAllBits = 0xFFFFFFFF;

// A host with one format and settable property bits; it counts what the services ask of it.
class FakeHost : public ITextHost {
 public:
  FakeHost() {
    // cbSize tells a reader that the longer CHARFORMAT2W is meant, and dwMask which fields hold
    // values. A field set without its mask bit would count as not given.
    chars_.cbSize = sizeof(CHARFORMAT2W);
    chars_.dwMask = CFM_SIZE | CFM_FACE | CFM_COLOR | CFM_BOLD | CFM_CHARSET;
    // Heights are in twips, 1440 to the inch, so this gives 300, which is 15 points.
    chars_.yHeight = 20 * 1440 / 96;  // 20 pixels at 96 DPI
    chars_.crTextColor = kBlue;
    chars_.bCharSet = DEFAULT_CHARSET;
    std::wcscpy(chars_.szFaceName, L"Arial");
    para_.cbSize = sizeof(PARAFORMAT2);
    para_.dwMask = PFM_ALIGNMENT;
    para_.wAlignment = PFA_LEFT;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The count is fixed because the test owns the host, on its stack or in its fixture. Release
  // frees nothing, so the host must outlive the services that use it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HDC TxGetDC() override { return nullptr; }
  INT TxReleaseDC(HDC) override { return 1; }
  BOOL TxShowScrollBar(INT, BOOL) override { return TRUE; }
  BOOL TxEnableScrollBar(INT, INT) override { return TRUE; }
  BOOL TxSetScrollRange(INT, LONG, INT, BOOL) override { return TRUE; }
  BOOL TxSetScrollPos(INT, INT, BOOL) override { return TRUE; }
  void TxInvalidateRect(LPCRECT, BOOL) override { ++invalidations; }
  void TxViewChange(BOOL) override {}
  BOOL TxCreateCaret(HBITMAP, INT, INT) override { return TRUE; }
  BOOL TxShowCaret(BOOL) override { return TRUE; }
  BOOL TxSetCaretPos(INT, INT) override { return TRUE; }
  BOOL TxSetTimer(UINT, UINT) override { return TRUE; }
  void TxKillTimer(UINT) override {}
  void TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
  void TxSetCapture(BOOL) override {}
  void TxSetFocus() override {}
  void TxSetCursor(HCURSOR, BOOL) override {}
  BOOL TxScreenToClient(LPPOINT) override { return TRUE; }
  BOOL TxClientToScreen(LPPOINT) override { return TRUE; }
  HRESULT TxActivate(LONG*) override { return S_OK; }
  HRESULT TxDeactivate(LONG) override { return S_OK; }
  HRESULT TxGetClientRect(LPRECT prc) override {
    *prc = client;
    return S_OK;
  }
  HRESULT TxGetViewInset(LPRECT prc) override {
    *prc = RECT{0, 0, 0, 0};
    return S_OK;
  }
  // Hands out the address of the host's own record, not a copy. A test can therefore edit chars_
  // between draws, and the record must stay alive as long as the services may read it.
  HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override {
    *ppCF = &chars_;
    return S_OK;
  }
  HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override {
    *ppPF = &para_;
    return S_OK;
  }
  COLORREF TxGetSysColor(int index) override { return GetSysColor(index); }
  HRESULT TxGetBackStyle(TXTBACKSTYLE* style) override {
    *style = back;
    return S_OK;
  }
  HRESULT TxGetMaxLength(DWORD* length) override {
    *length = max_length;
    return S_OK;
  }
  HRESULT TxGetScrollBars(DWORD* bars) override {
    *bars = 0;
    return S_OK;
  }
  // Gives the character whether or not passwords are on. The TXTBIT_USEPASSWORD property bit
  // decides if it is used, as the last test shows.
  HRESULT TxGetPasswordChar(WCHAR* pch) override {
    *pch = L'*';
    return S_OK;
  }
  HRESULT TxGetAcceleratorPos(LONG* pcp) override {
    *pcp = -1;
    return S_OK;
  }
  HRESULT TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
  HRESULT OnTxCharFormatChange(const CHARFORMATW*) override { return S_OK; }
  HRESULT OnTxParaFormatChange(const PARAFORMAT*) override { return S_OK; }
  // Answers for the bits in the mask and no others. With the default bits, a mask of
  // TXTBIT_WORDWRAP | TXTBIT_READONLY gives TXTBIT_WORDWRAP.
  HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override {
    *bits = property_bits & mask;
    return S_OK;
  }
  HRESULT TxNotify(DWORD code, void*) override {
    notifications.push_back(code);
    return S_OK;
  }
  HIMC TxImmGetContext() override { return nullptr; }
  void TxImmReleaseContext(HIMC) override {}
  HRESULT TxGetSelectionBarWidth(LONG* width) override {
    *width = 0;
    return S_OK;
  }

  CHARFORMAT2W chars_ = {};
  PARAFORMAT2 para_ = {};
  RECT client = {0, 0, 0, 0};
  DWORD property_bits = TXTBIT_MULTILINE | TXTBIT_WORDWRAP;
  DWORD max_length = 0x7FFF;
  TXTBACKSTYLE back = TXTBACK_TRANSPARENT;
  int invalidations = 0;
  std::vector<DWORD> notifications;
};

// The services are reference counted, so the smart pointer gives back its reference with Release
// instead of deleting the object.
struct ServicesRelease {
  void operator()(ITextServices* services) const { services->Release(); }
};
using ServicesPtr = std::unique_ptr<ITextServices, ServicesRelease>;

// The services as a host gets them: from the rich-edit module by name.
ServicesPtr CreateServices(ITextHost* host) {
  HMODULE module = LoadLibraryW(L"Msftedit.dll");
  if (module == nullptr) return nullptr;
  auto create = reinterpret_cast<PCreateTextServices>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateTextServices")));
  if (create == nullptr) return nullptr;
  IUnknown* unknown = nullptr;
  if (create(nullptr, host, &unknown) != S_OK) return nullptr;
  void* services = nullptr;
  // On success two references exist: the one from create and the one for ITextServices. The first
  // is dropped before hr is looked at, so a failed query leaves nothing behind, and the second
  // passes to the smart pointer.
  const HRESULT hr = unknown->QueryInterface(IID_ITextServices, &services);
  unknown->Release();
  if (hr != S_OK) return nullptr;
  return ServicesPtr(static_cast<ITextServices*>(services));
}

LRESULT Send(ITextServices* services, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
  // A marker that shows up in a failed comparison if the services leave the result alone. The
  // HRESULT is dropped, so tests that need it call TxSendMessage themselves.
  LRESULT result = -12345;
  services->TxSendMessage(msg, wparam, lparam, &result);
  return result;
}

std::wstring TextOf(ITextServices* services, DWORD flags = GT_DEFAULT) {
  // The length must be measured the way the text will be copied. For "one\rtwo\rthree" that is 13
  // characters, or 15 with GTL_USECRLF, as each of the two breaks then takes two places. The
  // comparison is for equality, so GT_USECRLF joined with another flag would get the shorter
  // measure.
  GETTEXTLENGTHEX length_request = {flags == GT_USECRLF ? DWORD{GTL_USECRLF} : GTL_DEFAULT, 1200};
  const auto length = Send(services, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length_request));
  std::wstring text(static_cast<size_t>(length) + 1, L'#');
  // The buffer size is in bytes and includes room for the terminator. The reply counts characters
  // without it, so the resize below cuts the terminator off.
  GETTEXTEX request = {static_cast<DWORD>(text.size() * sizeof(WCHAR)), flags, 1200, nullptr,
                       nullptr};
  const auto copied = Send(services, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                           reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

void ReplaceSelection(ITextServices* services, const wchar_t* text) {
  Send(services, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

TEST(TextServicesTest, CreationRefusesAggregationAndAnswersItsInterfaces) {
  FakeHost host;
  // Starts as a non-null junk value so that the check below proves the failing call cleared it.
  IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(CreateTextServices(&host, &host, &unknown), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(CreateTextServices(nullptr, &host, nullptr), E_INVALIDARG);
  // The older module name gives the same services.
  EXPECT_NE(GetProcAddress(LoadLibraryW(L"riched20"), "CreateTextServices"), nullptr);

  ServicesPtr services = CreateServices(&host);
  ASSERT_NE(services, nullptr);
  void* other = nullptr;
  EXPECT_EQ(services->QueryInterface(IID_ITextHost, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST(TextServicesTest, TextRoundTripsWithItsParagraphBreaks) {
  FakeHost host;
  ServicesPtr services = CreateServices(&host);
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(TextOf(services.get()), L"");

  ASSERT_EQ(services->TxSetText(L"one\r\ntwo\nthree"), S_OK);
  // Breaks are kept as a single '\r' and given back as "\r\n" when asked.
  EXPECT_EQ(TextOf(services.get()), L"one\rtwo\rthree");
  EXPECT_EQ(TextOf(services.get(), GT_USECRLF), L"one\r\ntwo\r\nthree");
  EXPECT_EQ(Send(services.get(), WM_GETTEXTLENGTH), 15);
  BSTR text = nullptr;
  ASSERT_EQ(services->TxGetText(&text), S_OK);
  // A BSTR carries its length, which is used here instead of a search for the terminator. The
  // caller owns the string and has to free it.
  EXPECT_EQ(std::wstring(text, SysStringLen(text)), L"one\rtwo\rthree");
  SysFreeString(text);

  // A buffer too small takes what fits and a terminator.
  wchar_t small[5] = {};
  EXPECT_EQ(Send(services.get(), WM_GETTEXT, 5, reinterpret_cast<LPARAM>(small)), 4);
  EXPECT_STREQ(small, L"one\r");

  EXPECT_EQ(Send(services.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new")), TRUE);
  EXPECT_EQ(TextOf(services.get()), L"new");
  EXPECT_GT(host.invalidations, 0);

  // A single-line text keeps its first line.
  services->OnTxPropertyBitsChange(TXTBIT_MULTILINE, 0);
  // The first argument of the call above names the bits that change and the second their new
  // values, so multi-line is now off. The host's property_bits still say multi-line, so the test
  // relies on the services going by the notice.
  services->TxSetText(L"first\r\nsecond");
  EXPECT_EQ(TextOf(services.get()), L"first");
}

TEST(TextServicesTest, SelectionAndReplacement) {
  FakeHost host;
  host.max_length = 11;
  ServicesPtr services = CreateServices(&host);
  ASSERT_NE(services, nullptr);
  services->TxSetText(L"hello world");
  EXPECT_EQ(Send(services.get(), EM_SELECTIONTYPE), SEL_EMPTY);

  struct Case {
    LONG start, end;
    const wchar_t* insert;
    const wchar_t* expected;
    DWORD caret;
  };
  // Each case edits the text that the one before it left, so their order matters. The third turns
  // 9, 7 into 7 to 9 and cuts "he" out of "HELLO there". The fifth finds 10 of the 11 places
  // taken, so just the "1" of "123" fits.
  const Case cases[] = {
      {0, 5, L"HELLO", L"HELLO world", 5}, {6, -1, L"there", L"HELLO there", 11},
      {9, 7, L"", L"HELLO tre", 7},       // positions put in order
      {50, 60, L"!", L"HELLO tre!", 10},  // clamped to the end
      {0, 0, L"123", L"1HELLO tre!", 1},  // cut at the host's maximum length
      {0, -1, L"a\r\nb", L"a\rb", 3},     // everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CHARRANGE range = {c.start, c.end};
    Send(services.get(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    ReplaceSelection(services.get(), c.insert);
    EXPECT_EQ(TextOf(services.get()), c.expected);
    DWORD start = 0, end = 0;
    Send(services.get(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
         reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.caret);
    EXPECT_EQ(end, c.caret);
  }

  // A negative start drops the selection and keeps the caret at its end.
  Send(services.get(), EM_SETSEL, 0, 1);
  EXPECT_EQ(Send(services.get(), EM_SELECTIONTYPE), SEL_TEXT);
  Send(services.get(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
  CHARRANGE range = {};
  Send(services.get(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 1);
  EXPECT_EQ(range.cpMax, 1);
}

TEST(TextServicesTest, EditingCommandsNotifyAndRespectReadOnly) {
  FakeHost host;
  ServicesPtr services = CreateServices(&host);
  ASSERT_NE(services, nullptr);
  services->TxSetText(L"abcdef");
  // Goes in at the start and gives "xabcdef", which is why clearing 0 to 2 further down leaves
  // "bcdef".
  ReplaceSelection(services.get(), L"x");
  EXPECT_TRUE(host.notifications.empty());  // no event asked for

  EXPECT_EQ(Send(services.get(), EM_SETEVENTMASK, 0, ENM_CHANGE), 0);
  EXPECT_EQ(Send(services.get(), EM_GETEVENTMASK), ENM_CHANGE);
  Send(services.get(), EM_SETSEL, 0, 2);
  Send(services.get(), WM_CLEAR);
  EXPECT_EQ(TextOf(services.get()), L"bcdef");
  EXPECT_EQ(host.notifications, std::vector<DWORD>{EN_CHANGE});

  // Without a clipboard cut, copy and paste refuse and leave the text alone.
  Send(services.get(), EM_SETSEL, 0, 2);
  for (UINT msg : {WM_CUT, WM_COPY, WM_PASTE}) {
    // Starts at 1 to show that a refused command still sets the result to 0.
    LRESULT result = 1;
    EXPECT_EQ(services->TxSendMessage(msg, 0, 0, &result), S_FALSE);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(TextOf(services.get()), L"bcdef");
  EXPECT_EQ(Send(services.get(), EM_CANUNDO), 0);

  services->OnTxPropertyBitsChange(TXTBIT_READONLY, TXTBIT_READONLY);
  // 0 to 2 is still selected from above, so it is the read-only state, not an empty selection,
  // that keeps the text.
  Send(services.get(), WM_CLEAR);
  EXPECT_EQ(TextOf(services.get()), L"bcdef");
  // Programs still replace text in a read-only box.
  ReplaceSelection(services.get(), L"");
  EXPECT_EQ(TextOf(services.get()), L"def");
  // One comes from the first clear and one from this replacement. The refused commands in between
  // added none.
  EXPECT_EQ(host.notifications.size(), 2u);

  // Keys and other input are not handled here.
  LRESULT result = 0;
  EXPECT_EQ(services->TxSendMessage(WM_CHAR, L'z', 0, &result), S_FALSE);
}

// Draws the services' text into a white 200x120 bitmap.
class TextServicesDrawTest : public ::testing::Test {
 protected:
  // The bounds leave a margin of 10 pixels on each side of the bitmap, so that ink outside them
  // can be seen.
  TextServicesDrawTest() : dib_(200, 120) { host_.client = RECT{10, 10, 190, 110}; }

  void Draw(const wchar_t* text) {
    // Created at the first draw, not in the constructor, so a test can set up host_ before the
    // services exist. An assertion that fails here ends just Draw, and the test itself goes on.
    if (services_ == nullptr) services_ = CreateServices(&host_);
    ASSERT_NE(services_, nullptr);
    services_->TxSetText(text);
    dib_.Fill(0xFFFFFFFF);
    const RECTL bounds = host_.client;
    ASSERT_EQ(services_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dib_.dc(), nullptr, &bounds,
                                nullptr, nullptr, nullptr, 0, TXTVIEW_ACTIVE),
              S_OK);
  }
  // The box of the pixels that are not white.
  RECT InkBox() const {
    // Starts inside out so that the first inked pixel replaces all four sides. Right and bottom
    // are one past the last pixel, so a lone pixel at 5, 7 gives 5, 7, 6, 8. With no ink the box
    // stays 200, 120, 0, 0.
    RECT box = {dib_.width(), dib_.height(), 0, 0};
    for (int y = 0; y < dib_.height(); ++y) {
      for (int x = 0; x < dib_.width(); ++x) {
        if (dib_.Pixel(x, y) == 0xFFFFFFFF) continue;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  int InkCount() const {
    int count = 0;
    for (int y = 0; y < dib_.height(); ++y) {
      for (int x = 0; x < dib_.width(); ++x) count += dib_.Pixel(x, y) != 0xFFFFFFFF;
    }
    return count;
  }

  FakeHost host_;
  TestDib dib_;
  // Declared last and so destroyed first, while the host it refers to is still alive.
  ServicesPtr services_;
};

TEST_F(TextServicesDrawTest, DrawsInTheHostsColourFromTheTopLeftOfTheBounds) {
  Draw(L"Hello");
  const RECT ink = InkBox();
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.left, 14);
  EXPECT_GE(ink.top, 10);
  EXPECT_LT(ink.bottom, 35);
  EXPECT_LE(ink.right, 190);
  // Fully covered pixels are the host's colour.
  bool found_blue = false;
  for (int y = ink.top; y < ink.bottom; ++y) {
    // Edge pixels may be blended with white, so a single pure one is enough.
    for (int x = ink.left; x < ink.right; ++x) found_blue |= dib_.Pixel(x, y) == 0xFF0000FF;
  }
  EXPECT_TRUE(found_blue);

  const int normal_ink = InkCount();
  host_.chars_.dwEffects = CFE_BOLD;
  services_->OnTxPropertyBitsChange(TXTBIT_CHARFORMATCHANGE, TXTBIT_CHARFORMATCHANGE);
  Draw(L"Hello");
  EXPECT_GT(InkCount(), normal_ink);

  // A larger size draws taller letters.
  host_.chars_.dwEffects = 0;
  host_.chars_.yHeight *= 2;
  Draw(L"Hello");
  EXPECT_GT(InkBox().bottom - InkBox().top, ink.bottom - ink.top + 8);

  // An opaque back style paints the window colour over the bounds.
  host_.back = TXTBACK_OPAQUE;
  Draw(L"");
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // A COLORREF keeps red in its low byte, while the bitmap keeps it above green and blue, so the
  // channels are reordered before comparing. The mask drops the alpha byte.
  EXPECT_EQ(dib_.Pixel(11, 11) & 0xFFFFFF,
            (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window));
  EXPECT_EQ(dib_.Pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(TextServicesDrawTest, EmptyOrHugeBoundsAreSafe) {
  Draw(L"Hello");
  // In turn: no width, right before left, the full range of int, and a reversed pair at its
  // limits. In wrapping 32-bit arithmetic INT_MAX - INT_MIN gives -1 and INT_MIN - (INT_MAX - 5)
  // gives 6, so a width worked out that way would make the huge box look reversed and the reversed
  // one look 6 wide.
  for (const RECTL bounds :
       {RECTL{50, 50, 50, 90}, RECTL{60, 50, 10, 90}, RECTL{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        RECTL{INT_MAX - 5, 0, INT_MIN, 100}}) {
    dib_.Fill(0xFFFFFFFF);
    EXPECT_EQ(services_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dib_.dc(), nullptr, &bounds,
                                nullptr, nullptr, nullptr, 0, TXTVIEW_ACTIVE),
              S_OK);
    EXPECT_EQ(InkCount(), 0);
  }
  // Nothing is drawn outside the update rectangle's reach.
  const RECTL bounds = host_.client;
  RECT update = {0, 0, 5, 5};
  dib_.Fill(0xFFFFFFFF);
  services_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dib_.dc(), nullptr, &bounds, nullptr,
                    &update, nullptr, 0, TXTVIEW_ACTIVE);
  EXPECT_EQ(InkCount(), 0);
  EXPECT_EQ(services_->TxDraw(DVASPECT_ICON, 0, nullptr, nullptr, dib_.dc(), nullptr, &bounds,
                              nullptr, nullptr, nullptr, 0, TXTVIEW_ACTIVE),
            DV_E_DVASPECT);
}

TEST_F(TextServicesDrawTest, ParagraphAlignmentPlacesTheLine) {
  struct Case {
    WORD alignment;
    int low, high;  // where the ink's centre may lie
  };
  // The bounds run from 10 to 190, so their middle is 100. The ranges do not overlap, so no
  // alignment can pass for another.
  const Case cases[] = {{PFA_LEFT, 10, 60}, {PFA_CENTER, 90, 110}, {PFA_RIGHT, 140, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    // No notice is sent for this change. The test expects the next Draw to use the new alignment
    // all the same.
    host_.para_.wAlignment = c.alignment;
    Draw(L"Mid");
    const RECT ink = InkBox();
    const int centre = (ink.left + ink.right) / 2;
    EXPECT_GE(centre, c.low);
    EXPECT_LE(centre, c.high);
  }
}

TEST_F(TextServicesDrawTest, MultiLineWrapsOnlyWithWordWrap) {
  const wchar_t* text = L"many words that cannot fit on one line of this box";
  Draw(text);
  const RECT wrapped = InkBox();
  EXPECT_GT(wrapped.bottom - wrapped.top, 50);
  EXPECT_LE(wrapped.right, 190);

  // The natural height for the width follows the wrapping.
  LONG width = 180, height = 0;
  // The width goes in as the room there is, 190 - 10 = 180, and comes back as the width needed.
  // The height may exceed that of the ink, which leaves out the space above and below the letters.
  ASSERT_EQ(services_->TxGetNaturalSize(DVASPECT_CONTENT, dib_.dc(), nullptr, nullptr,
                                        TXTNS_FITTOCONTENT, nullptr, &width, &height),
            S_OK);
  EXPECT_GE(height, wrapped.bottom - wrapped.top);
  EXPECT_LE(width, 180);

  services_->OnTxPropertyBitsChange(TXTBIT_WORDWRAP, 0);
  Draw(text);
  const RECT one_line = InkBox();
  EXPECT_LT(one_line.bottom - one_line.top, 30);
  EXPECT_GE(one_line.right, 180);  // cut at the bounds
  EXPECT_LE(one_line.right, 190);

  // Without wrapping, breaks still start lines in a multi-line box, not in a single-line one.
  Draw(L"a\r\nb");
  EXPECT_GT(InkBox().bottom - InkBox().top, 30);
  services_->OnTxPropertyBitsChange(TXTBIT_MULTILINE, 0);
  Draw(L"a\r\nb");
  EXPECT_LT(InkBox().bottom - InkBox().top, 30);
}

TEST_F(TextServicesDrawTest, PasswordCharacterHidesTheText) {
  // Set before the first Draw creates the services, so no notice is needed.
  host_.property_bits |= TXTBIT_USEPASSWORD;
  Draw(L"iiii");
  const RECT narrow = InkBox();
  Draw(L"WWWW");
  const RECT wide = InkBox();
  // Both show four '*', so the same ink.
  EXPECT_EQ(narrow.left, wide.left);
  EXPECT_EQ(narrow.right, wide.right);
  EXPECT_EQ(narrow.top, wide.top);
  // The stored text is still the real one.
  EXPECT_EQ(TextOf(services_.get()), L"WWWW");

  services_->OnTxPropertyBitsChange(TXTBIT_USEPASSWORD, 0);
  Draw(L"iiii");
  const RECT plain_narrow = InkBox();
  Draw(L"WWWW");
  // Shows that the two texts do differ in width when drawn plainly, without which the equal boxes
  // above would prove nothing.
  EXPECT_GT(InkBox().right - InkBox().left, plain_narrow.right - plain_narrow.left + 10);
}

}  // namespace
