// CPaintManagerUI: window and shared fonts, the default font, DPI rebuilding and font files.
#include <algorithm>
#include <climits>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "fonts/font_memory.h"
#include "uiframework/control/rich_edit.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/resource_file.h"

namespace uifw {

namespace {

constexpr int kBoldWeight = 700;

// Both font tables are keyed by the id's decimal text, so id 12 is stored and looked up as "12".
// Adding, finding and probing ids must all build the key here.
CUIString FontKey(int id) {
  CUIString key;
  key.Format(L"%d", id);
  return key;
}

// The stock GUI font's record with the face (at most 31 characters), the catalog's character set
// and the height of `scaled_size` pixels.
LOGFONTW BaseLogFont(LPCTSTR face, int scaled_size) {
  // Starting from the stock record leaves usable values in the fields no caller sets. A null or
  // empty face keeps the stock face.
  LOGFONTW lf = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  if (face != nullptr && face[0] != L'\0') {
    // LF_FACESIZE is 32 including the terminator, so a 40-character face is cut to 31 and the zero
    // goes to index 31.
    size_t length = std::min<size_t>(wcslen(face), LF_FACESIZE - 1);
    std::copy(face, face + length, lf.lfFaceName);
    lf.lfFaceName[length] = L'\0';
  }
  lf.lfCharSet = static_cast<BYTE>(CResourceCatalog::GetInstance()->GetCharset());
  // A negative height asks GDI for character height without internal leading; a positive one would
  // mean cell height. A scaled size of 18 becomes -18.
  lf.lfHeight = -scaled_size;
  return lf;
}

}  // namespace

void CPaintManagerUI::InitSharedResources() {
  ResourceSet& shared = SharedResources();
  // The face name marks the shared default as set, so later calls return here and keep a default
  // chosen meanwhile.
  if (!shared.DefaultFontInfo.sFontName.IsEmpty()) return;
  shared.dwDefaultDisabledColor = 0xFFA7A6AA;
  shared.dwDefaultFontColor = 0xFF000000;
  shared.dwDefaultLinkFontColor = 0xFF0000FF;
  shared.dwDefaultLinkHoverFontColor = 0xFFD3215F;
  shared.dwDefaultSelectedBkColor = 0xFFBAE4FF;
  LOGFONTW lf = {};
  HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GetObjectW(stock, sizeof(lf), &lf);
  lf.lfCharSet = static_cast<BYTE>(CResourceCatalog::GetInstance()->GetCharset());
  // The entry gets a font of its own instead of the stock handle, because SetDefaultFont and
  // RebuildFont delete the handle they replace.
  HFONT font = CreateFontIndirectW(&lf);
  // The name is still empty on this path, so the next call tries again.
  if (font == nullptr) return;
  FontEntry& entry = shared.DefaultFontInfo;
  entry.hFont = font;
  entry.sFontName = lf.lfFaceName;
  entry.iSize = -lf.lfHeight;
  entry.bBold = lf.lfWeight >= kBoldWeight;
  entry.bUnderline = lf.lfUnderline == 1;
  entry.bItalic = lf.lfItalic == 1;
  entry.tm = {};
}

// The set is built on first use and is the same one for every window in the process. Replacing a
// shared font therefore affects them all.
ResourceSet& CPaintManagerUI::SharedResources() {
  static ResourceSet shared;
  return shared;
}

CUIStringPtrMap& CPaintManagerUI::FontTableFor(bool shared) {
  return shared || m_bForceUseSharedRes ? SharedResources().CustomFonts : m_ResInfo.CustomFonts;
}

// A tmHeight of zero means "not measured yet". Code that changes an entry's font must clear tm, or
// the old metrics would be kept. Without a font or a DC the entry stays unmeasured and a later
// call tries again.
void CPaintManagerUI::MeasureFont(FontEntry* entry) {
  if (entry == nullptr || entry->tm.tmHeight != 0 || entry->hFont == nullptr) return;
  // Without a window yet, a memory DC measures the same font.
  HDC dc = m_hDcPaint;
  HDC memory_dc = nullptr;
  if (dc == nullptr) dc = memory_dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  HGDIOBJ old = SelectObject(dc, entry->hFont);
  GetTextMetricsW(dc, &entry->tm);
  // The previous font goes back first, since a font must not be deleted while it is selected into
  // a DC.
  SelectObject(dc, old);
  if (memory_dc != nullptr) DeleteDC(memory_dc);
}

// Stores a font under an id, replacing any earlier one, and returns its handle or null. The size
// is scaled only for the GDI font; the entry keeps the unscaled size, which later rebuilds and
// lookups by name rely on.
HFONT CPaintManagerUI::AddFont(int id, LPCTSTR font_name, int size, bool bold, bool underline,
                               bool italic, bool shared) {
  LOGFONTW lf = BaseLogFont(font_name, GetDpiScaler()->Scale(size));
  if (bold) lf.lfWeight = kBoldWeight;
  if (underline) lf.lfUnderline = 1;
  if (italic) lf.lfItalic = 1;
  HFONT font = CreateFontIndirectW(&lf);
  // The table has not been touched yet, so a failure here leaves the id's earlier font in place.
  if (font == nullptr) return nullptr;

  auto entry = std::make_unique<FontEntry>();
  entry->hFont = font;
  // Taken from the record, not the argument, so a null face is stored as the stock face's real
  // name.
  entry->sFontName = lf.lfFaceName;
  entry->iSize = size;
  entry->bBold = bold;
  entry->bUnderline = underline;
  entry->bItalic = italic;
  if (m_hDcPaint != nullptr) MeasureFont(entry.get());

  CUIStringPtrMap& table = FontTableFor(shared);
  CUIString key = FontKey(id);
  // The entry and its GDI font are released separately, as the table holds bare pointers. Handles
  // and FontEntry pointers obtained earlier for this id are invalid from here on.
  if (auto* old = static_cast<FontEntry*>(table.Find(key.GetData()))) {
    DeleteObject(old->hFont);
    delete old;
    table.Remove(key.GetData());
  }
  // Until the insert succeeds the unique_ptr owns the entry, so a failure frees it on return and
  // only the font needs deleting by hand. Afterwards release() hands it to the table.
  if (!table.Insert(key.GetData(), entry.get())) {
    DeleteObject(font);
    return nullptr;
  }
  entry.release();
  return font;
}

// No null check is needed: GetFontInfo falls back to a default entry, which always exists. Its
// handle can still be null if GDI could not create the font.
HFONT CPaintManagerUI::GetFont(int id) { return GetFontInfo(id)->hFont; }

// Matches on the face and the unscaled size, so a font added with size 12 is found by 12 at any
// DPI. The window's table is searched before the shared one, and null means no match.
HFONT CPaintManagerUI::GetFont(LPCTSTR font_name, int size, bool bold, bool underline,
                               bool italic) {
  for (CUIStringPtrMap* table : {&m_ResInfo.CustomFonts, &SharedResources().CustomFonts}) {
    auto* entry = static_cast<FontEntry*>(table->FindIf([&](LPCTSTR, LPVOID data) {
      auto* candidate = static_cast<FontEntry*>(data);
      return candidate != nullptr && candidate->sFontName == font_name &&
             candidate->iSize == size && candidate->bBold == bold &&
             candidate->bUnderline == underline && candidate->bItalic == italic;
    }));
    if (entry != nullptr) return UsableFont(entry)->hFont;
  }
  return nullptr;
}

// A window font hides a shared font of the same id. Negative and unknown ids get the default
// entry.
FontEntry* CPaintManagerUI::GetFontInfo(int id) {
  FontEntry* entry = nullptr;
  if (id >= 0) {
    CUIString key = FontKey(id);
    entry = static_cast<FontEntry*>(m_ResInfo.CustomFonts.Find(key.GetData()));
    if (entry == nullptr) {
      entry = static_cast<FontEntry*>(SharedResources().CustomFonts.Find(key.GetData()));
    }
  }
  if (entry == nullptr) return GetDefaultFontInfo();
  return UsableFont(entry);
}

// ResetDpiAssets leaves table entries without a handle, and this is where they get one back.
// Rebuilding comes before measuring, because MeasureFont skips an entry that has no font.
FontEntry* CPaintManagerUI::UsableFont(FontEntry* entry) {
  if (entry->hFont == nullptr) RebuildFont(entry);
  MeasureFont(entry);
  return entry;
}

// A null handle must not match, or it would find the first entry still waiting to be rebuilt. A
// match already has a live font, so measuring is enough.
FontEntry* CPaintManagerUI::GetFontInfo(HFONT font) {
  for (CUIStringPtrMap* table : {&m_ResInfo.CustomFonts, &SharedResources().CustomFonts}) {
    auto* entry = static_cast<FontEntry*>(table->FindIf([font](LPCTSTR, LPVOID data) {
      return data != nullptr && font != nullptr && static_cast<FontEntry*>(data)->hFont == font;
    }));
    if (entry != nullptr) {
      MeasureFont(entry);
      return entry;
    }
  }
  return GetDefaultFontInfo();
}

// The window's own default wins once it has a face name. A missing handle is not rebuilt here,
// which is why ResetDpiAssets remakes the defaults at once.
FontEntry* CPaintManagerUI::GetDefaultFontInfo() {
  FontEntry* entry = m_ResInfo.DefaultFontInfo.sFontName.IsEmpty()
                         ? &SharedResources().DefaultFontInfo
                         : &m_ResInfo.DefaultFontInfo;
  MeasureFont(entry);
  return entry;
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR font_name, int size, bool bold, bool underline,
                                     bool italic, bool shared) {
  LOGFONTW lf = BaseLogFont(font_name, GetDpiScaler()->Scale(size));
  if (bold) lf.lfWeight += kBoldWeight;
  if (underline) lf.lfUnderline = 1;
  if (italic) lf.lfItalic = 1;
  HFONT font = CreateFontIndirectW(&lf);
  if (font == nullptr) return;
  // The entry is overwritten in place: pointers to it stay good, but the old handle does not.
  // Storing a face in the window's entry also makes it take precedence over the shared default.
  FontEntry& entry = shared ? SharedResources().DefaultFontInfo : m_ResInfo.DefaultFontInfo;
  if (entry.hFont != nullptr) DeleteObject(entry.hFont);
  entry.hFont = font;
  entry.sFontName = lf.lfFaceName;
  entry.iSize = size;
  entry.bBold = bold;
  entry.bUnderline = underline;
  entry.bItalic = italic;
  entry.tm = {};
  if (m_hDcPaint != nullptr) MeasureFont(&entry);
}

// Both tables are checked, since an id free in one may be taken in the other. With 5 and 6 in use,
// a search from 5 returns 7.
int CPaintManagerUI::GetUnusedFontId(int from) const {
  auto used = [this](int id) {
    CUIString key = FontKey(id);
    return m_ResInfo.CustomFonts.Find(key.GetData(), false) != nullptr ||
           SharedResources().CustomFonts.Find(key.GetData(), false) != nullptr;
  };
  int id = from;
  while (id < INT_MAX && used(id)) ++id;
  return id;
}

// Entries may have a null handle after a DPI reset, which DeleteObject merely rejects. RemoveAll
// must follow, or the table would keep pointers to freed entries.
void CPaintManagerUI::FreeFontTable(CUIStringPtrMap& table) {
  table.ForEach([](LPCTSTR, LPVOID data) {
    auto* entry = static_cast<FontEntry*>(data);
    if (entry == nullptr) return;
    DeleteObject(entry->hFont);
    delete entry;
  });
  table.RemoveAll();
}

void CPaintManagerUI::RemoveAllFonts(bool shared) {
  FreeFontTable(shared ? SharedResources().CustomFonts : m_ResInfo.CustomFonts);
}

// Scaling starts from the stored unscaled size, so DPI changes don't add up: size 12 becomes 18 at
// 150% and then 24 at 200%, not 36.
void CPaintManagerUI::RebuildFont(FontEntry* entry) {
  if (entry == nullptr) return;
  if (entry->hFont != nullptr) DeleteObject(entry->hFont);
  LOGFONTW lf = BaseLogFont(entry->sFontName.GetData(), GetDpiScaler()->Scale(entry->iSize));
  lf.lfQuality = CLEARTYPE_QUALITY;
  if (entry->bBold) lf.lfWeight += kBoldWeight;
  if (entry->bUnderline) lf.lfUnderline = 1;
  if (entry->bItalic) lf.lfItalic = 1;
  entry->hFont = CreateFontIndirectW(&lf);
  // Measured when next asked for: a window without text never looks its face up.
  entry->tm = {};
}

// Handles obtained before this call are dead afterwards, so callers must ask for their fonts
// again.
void CPaintManagerUI::ResetDpiAssets() {
  RemoveAllImageDrawSpecs();
  RemoveAllImages(false);
  ResourceSet& shared = SharedResources();
  for (CUIStringPtrMap* table : {&m_ResInfo.CustomFonts, &shared.CustomFonts}) {
    // Each font is made again at the new scale when it is next asked for, so that a window of
    // many fonts pays only for those it draws with.
    table->ForEach([](LPCTSTR, LPVOID data) {
      auto* entry = static_cast<FontEntry*>(data);
      if (entry == nullptr) return;
      if (entry->hFont != nullptr) DeleteObject(entry->hFont);
      entry->hFont = nullptr;
      entry->tm = {};
    });
  }
  // A default entry without a face stands for the shared default and holds no font.
  for (FontEntry* entry : {&m_ResInfo.DefaultFontInfo, &shared.DefaultFontInfo}) {
    if (!entry->sFontName.IsEmpty()) RebuildFont(entry);
  }
  // Rich edits take their rebuilt fonts again.
  if (m_pRoot == nullptr) return;
  CUIPtrArray* rich_edits = FindSubControlsByClass(m_pRoot, L"RichEditUI");
  for (int i = 0; i < rich_edits->GetSize(); ++i) {
    auto* rich_edit = static_cast<CRichEditUI*>(rich_edits->GetAt(i));
    rich_edit->SetFont(rich_edit->GetFont());
  }
}

// Loads a font file for this window within limits on files, faces and bytes. The cheap checks come
// first, so a file that is unidentified, already imported or over a count limit is never read.
void CPaintManagerUI::AddFontFile(LPCTSTR file) {
  const std::optional<ResourceFileId> identity = IdentifyResourceFile(file);
  if (!identity || m_fontImports.Has(*identity)) return;
  const std::string name = cr_base::WideToUTF8(file);
  if (m_fontImports.IsFull()) {
    LOG(WARNING) << "font file " << name << " is not imported: the window already imported "
                 << FontFileImports::kMaxFiles << " font files";
    return;
  }
  const int room = m_fontImports.FacesLeft();
  if (room <= 0) {
    if (m_fontImports.NoteFacesSpent()) {
      LOG(WARNING) << "font file " << name << " and those after it are not imported: the "
                   << "window's font files already bring " << FontFileImports::kMaxFaces
                   << " faces";
    }
    return;
  }
  std::vector<BYTE> bytes;
  // The remaining byte allowance caps the read itself. Other read errors are not logged; they end
  // at the empty check below.
  if (ReadResourceFile(file, m_fontImports.BytesLeft(), &bytes) == ResourceFileError::kTooLarge) {
    LOG(WARNING) << "font file " << name << " is not imported: the font files of the window would "
                 << "pass " << (FontFileImports::kMaxBytes >> 20) << " MiB";
    return;
  }
  if (bytes.empty()) return;
  // Faces past the bounds are cut from the collection before the font library enumerates it.
  const platform_fonts::LeadingFaces fit =
      platform_fonts::FitFontFaces(bytes.data(), bytes.size(), room);
  if (!fit.whole) {
    // A zero face count is tested first, so the cut is only tried when at least one face fits. The
    // cut works on the buffer in place.
    if (fit.file_faces == 0 || !platform_fonts::KeepLeadingFaces(bytes, fit.file_faces)) {
      LOG(WARNING) << "font file " << name << " is not imported: no first faces of it can be "
                   << "kept within the " << room << " faces it may bring";
      return;
    }
    LOG(WARNING) << "font file " << name << " brings only its first " << fit.file_faces
                 << " faces: a window's font files bring at most " << FontFileImports::kMaxFaces
                 << " faces, each file at most " << FontFileImports::kMaxFacesPerFile;
  }
  DWORD count = 0;
  HANDLE fonts =
      AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &count);
  m_aFonts.Add(fonts);
  // Recorded last, with the buffer's size after any cut and the face count GDI reported, so files
  // rejected above use up none of the allowance.
  m_fontImports.Add(*identity, bytes.size(), static_cast<int>(count));
}

}  // namespace uifw
