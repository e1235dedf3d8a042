// CPaintManagerUI: images, SVG rasters, default attributes, styles, image attributes, colours.
#include <algorithm>

#include "base/logging.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/resource_file.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// A resource id written in decimal, as markup names numbered resources.
bool ParseResourceId(LPCTSTR name, UINT* id) {
  // Markup such as "12" gives 12; a name that does not begin with a digit is no number at all.
  if (name[0] < L'0' || name[0] > L'9') return false;
  uint64_t value = 0;
  // Stops at the first character that is not a digit, so "12ab" also gives 12. The limit is tested
  // after every digit, as resource ids have 16 bits: "65536" fails at its fifth digit, and a long
  // row of digits cannot overflow the sum.
  for (LPCTSTR p = name; *p >= L'0' && *p <= L'9'; ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - L'0');
    if (value > 0xFFFF) return false;
  }
  *id = static_cast<UINT>(value);
  return true;
}

// The entry of a file read one way: over the bitmap made of it before while one is alive, else
// newly loaded. Null when the file is missing or gave no image, now or before.
template <typename Load>
std::unique_ptr<ImageEntry> LoadOnce(ImageFileMemory& files, ImageFileUse use,
                                     const std::optional<ResourceFileId>& file, Load load) {
  if (!file) return nullptr;
  use.file = *file;
  // A file that failed once under this use is not read again, which spares a disk or zip access
  // each time a missing or broken image is asked for.
  if (files.IsUnusable(use)) return nullptr;
  if (std::shared_ptr<DecodedBitmap> bitmap = files.FindBitmap(use)) {
    return MakeImageEntry(std::move(bitmap));
  }
  std::unique_ptr<ImageEntry> entry = load();
  if (entry) {
    files.AddBitmap(use, entry->pDecoded);
  } else {
    // Only a failed load is noted. A file that could not be identified returned earlier and is
    // tried afresh next time.
    files.NoteUnusable(use);
  }
  return entry;
}

}  // namespace

ResourceSet& CPaintManagerUI::ResourcesFor(bool shared) {
  // m_bForceUseSharedRes overrides the caller, so an image meant for this manager alone then goes
  // into the shared set as well.
  return shared || m_bForceUseSharedRes ? SharedResources() : m_ResInfo;
}

// Carries out the loads that AddImageOnFirstUse recorded for a name. AddImage and GetImage call it
// before they touch the image table, so neither sees a state in which a recorded load is still
// missing.
void CPaintManagerUI::LoadPendingImage(ResourceSet& set, LPCTSTR name) {
  std::unique_ptr<PendingImages> pending(static_cast<PendingImages*>(set.PendingImages.Find(name)));
  if (!pending) return;
  // Must happen before AddImage, which calls this method again for the same name and would
  // otherwise find the same records. It also means the records are tried once, whether or not one
  // succeeds.
  set.PendingImages.Remove(name);
  const bool shared = &set == &SharedResources();
  // The newest record is tried first, and older ones serve only if it gives no image. With a file
  // recorded first and a module resource second, the file is read only when the resource fails.
  for (auto record = pending->rbegin(); record != pending->rend(); ++record) {
    LPCTSTR type = record->sResType.IsEmpty() ? nullptr : record->sResType.GetData();
    if (AddImage(name, type, record->dwMask, record->bUseHSL, shared, record->hInstance)) return;
  }
}

// Takes over the entry and replaces what the key held before. The old entry is freed, so pointers
// handed out earlier for this key are no longer valid. If the insert fails the new entry is freed
// too, and the key is left without an image.
const ImageEntry* CPaintManagerUI::StoreImage(CUIStringPtrMap& table, LPCTSTR key,
                                              std::unique_ptr<ImageEntry> entry) {
  if (auto* old = static_cast<ImageEntry*>(table.Find(key))) {
    CDrawEngine::FreeImage(old);
    table.Remove(key);
  }
  if (!table.Insert(key, entry.get())) {
    CDrawEngine::FreeImage(entry.release());
    return nullptr;
  }
  return entry.release();
}

const ImageEntry* CPaintManagerUI::AddImage(LPCTSTR name, LPCTSTR type, DWORD mask, bool use_hsl,
                                            bool shared, HINSTANCE instance) {
  if (name == nullptr || name[0] == L'\0') return nullptr;
  ResourceSet& set = ResourcesFor(shared);
  // A load recorded earlier happens first, so that the later one wins as it would have.
  LoadPendingImage(set, name);
  std::unique_ptr<ImageEntry> entry;
  if (type != nullptr && type[0] != L'\0') {
    UINT id = 0;
    // With a resource type given, the name must be a number; other names are refused here.
    if (!ParseResourceId(name, &id)) return nullptr;
    entry = CDrawEngine::LoadImage(id, type, mask, instance);
  } else {
    // The catalog may map a name to another path. The file is read from that path, but the image
    // is stored under the name the caller used, so lookups need not know of the mapping.
    LPCTSTR path = CResourceCatalog::GetInstance()->GetImagePath(name);
    LPCTSTR file = path != nullptr ? path : name;
    entry = LoadOnce(
        m_imageFiles, {{}, ImageFileUse::Kind::kRaster, mask}, IdentifyResourceFile(file),
        [&] { return DecodeImageEntry(name, m_resourceReads.ReadImage(file).span(), mask); });
  }
  if (!entry) return nullptr;
  entry->bUseHSL = use_hsl;
  if (type != nullptr) entry->sResType = type;
  entry->dwMask = mask;
  if (use_hsl && entry->pBits) {
    // Four bytes a pixel: an image of 100 by 50 takes 20000 bytes. The factors are widened to
    // size_t first, so a large image does not overflow an int.
    size_t size = size_t{4} * static_cast<size_t>(entry->nX) * static_cast<size_t>(entry->nY);
    entry->pSrcBits = std::make_unique<BYTE[]>(size);
    // Keeps the pixels as they were loaded, so this copy must be made before AdjustImage below.
    std::copy(entry->pBits.get(), entry->pBits.get() + size, entry->pSrcBits.get());
  }
  if (m_bUseHSL) CDrawEngine::AdjustImage(true, entry.get(), m_H, m_S, m_L);
  return StoreImage(set.ImageHash, name, std::move(entry));
}

void CPaintManagerUI::AddImageOnFirstUse(LPCTSTR name, LPCTSTR type, DWORD mask, bool use_hsl,
                                         bool shared, HINSTANCE instance) {
  if (name == nullptr || name[0] == L'\0') return;
  ResourceSet& set = ResourcesFor(shared);
  // Nothing is read here: the records wait together for the name's first lookup.
  auto* pending = static_cast<PendingImages*>(set.PendingImages.Find(name));
  if (pending == nullptr) {
    auto created = std::make_unique<PendingImages>();
    if (!set.PendingImages.Insert(name, created.get())) return;
    pending = created.release();
  }
  PendingImage record;
  if (type != nullptr) record.sResType = type;
  record.dwMask = mask;
  record.bUseHSL = use_hsl;
  record.hInstance = instance;
  // A later record of the same type and module replaces the earlier one. Records that differ in
  // either stay as fallbacks for LoadPendingImage.
  std::erase_if(*pending, [&record](const PendingImage& earlier) {
    return earlier.sResType == record.sResType && earlier.hInstance == record.hInstance;
  });
  pending->push_back(std::move(record));
}

// Looks in this manager's set first and then in the shared one, loading what is pending in each
// just before the lookup. Shared records stay unread as long as the manager's own image is found.
const ImageEntry* CPaintManagerUI::GetImage(LPCTSTR name) {
  if (name == nullptr) return nullptr;
  LoadPendingImage(m_ResInfo, name);
  auto* entry = static_cast<ImageEntry*>(m_ResInfo.ImageHash.Find(name));
  if (entry != nullptr) return entry;
  LoadPendingImage(SharedResources(), name);
  return static_cast<ImageEntry*>(SharedResources().ImageHash.Find(name));
}

const ImageEntry* CPaintManagerUI::GetOrAddImage(LPCTSTR name, LPCTSTR type, DWORD mask,
                                                 bool use_hsl, HINSTANCE instance) {
  if (const ImageEntry* entry = GetImage(name)) return entry;
  return AddImage(name, type, mask, use_hsl, false, instance);
}

CUIString CPaintManagerUI::SvgImageKey(LPCTSTR name, int width, int height, int scale) {
  CUIString key;
  // A name icon.svg at 16 by 16 and scale 150 becomes icon.svg|16|16|150, so each size is an image
  // of its own in the table. Windows file names cannot contain the bar, so the key does not meet
  // that of a plain image file.
  key.Format(L"%ls|%d|%d|%d", name != nullptr ? name : L"", width, height, scale);
  return key;
}

const ImageEntry* CPaintManagerUI::CacheSvgImage(LPCTSTR name, int width, int height, int scale,
                                                 DWORD mask, bool shared, HINSTANCE) {
  CUIString key = SvgImageKey(name, width, height, scale);
  std::unique_ptr<ImageEntry> entry =
      LoadOnce(m_imageFiles, {{}, ImageFileUse::Kind::kSvg, mask, width, height, scale},
               IdentifyResourceFile(name), [&] {
                 return RenderSvgBitmap(name, m_resourceReads.ReadDocument(name).span(), width,
                                        height, scale, mask);
               });
  if (!entry) return nullptr;
  entry->bUseHSL = false;
  entry->dwMask = mask;
  return StoreImage(ResourcesFor(shared).ImageHash, key.GetData(), std::move(entry));
}

const ImageEntry* CPaintManagerUI::FindOrCacheSvgImage(LPCTSTR name, int width, int height,
                                                       int scale, DWORD mask, HINSTANCE instance) {
  CUIString key = SvgImageKey(name, width, height, scale);
  if (const ImageEntry* entry = GetImage(key.GetData())) return entry;
  CacheSvgImage(name, width, height, scale, mask, false, instance);
  // Read from the set CacheSvgImage has just written to; ResourcesFor(false) follows
  // m_bForceUseSharedRes in both places. Null if the rendering failed.
  return static_cast<ImageEntry*>(ResourcesFor(false).ImageHash.Find(key.GetData()));
}

std::shared_ptr<Gdiplus::Image> CPaintManagerUI::GetSharedGdiplusImage(LPCTSTR image) {
  ImageDrawSpec spec;
  // The text may carry drawing attributes besides the file name, so it is parsed and only the name
  // is used to find the file.
  spec.ParseImageSpec(image, nullptr, nullptr);
  const std::optional<ResourceFileId> file = IdentifyResourceFile(spec.sImageName.GetData());
  if (!file) return nullptr;
  // Frames have their own kind, so a failure to read a file as a still bitmap does not mark it
  // unusable here, nor the other way round.
  const ImageFileUse use{*file, ImageFileUse::Kind::kFrames};
  if (std::shared_ptr<Gdiplus::Image> shared = m_imageFiles.FindFrames(use)) return shared;
  if (m_imageFiles.IsUnusable(use)) return nullptr;
  std::shared_ptr<Gdiplus::Image> loaded = DecodeGdiplusImageFile(
      spec.sImageName.GetData(), m_resourceReads.ReadImage(spec.sImageName.GetData()).span());
  if (loaded) {
    m_imageFiles.AddFrames(use, loaded);
  } else {
    m_imageFiles.NoteUnusable(use);
  }
  return loaded;
}

void CPaintManagerUI::FreeImageTable(CUIStringPtrMap& table) {
  table.ForEach(
      [](LPCTSTR, LPVOID data) { CDrawEngine::FreeImage(static_cast<ImageEntry*>(data)); });
  table.RemoveAll();
}

void CPaintManagerUI::FreePendingImages(CUIStringPtrMap& table) {
  table.ForEach([](LPCTSTR, LPVOID data) { delete static_cast<PendingImages*>(data); });
  table.RemoveAll();
}

void CPaintManagerUI::RemoveAllImages(bool shared) {
  ResourceSet& set = shared ? SharedResources() : m_ResInfo;
  FreeImageTable(set.ImageHash);
  // The pending records go as well; otherwise the next lookup of such a name would bring back an
  // image that was just removed.
  FreePendingImages(set.PendingImages);
}

void CPaintManagerUI::FreeTextTable(CUIStringPtrMap& table) {
  table.ForEach([](LPCTSTR, LPVOID data) { delete static_cast<CUIString*>(data); });
  table.RemoveAll();
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR control_name, LPCTSTR attr_list,
                                              bool shared) {
  CUIStringPtrMap& table =
      shared || m_bForceUseSharedRes ? SharedResources().AttrHash : m_ResInfo.AttrHash;
  auto text = std::make_unique<CUIString>(attr_list);
  // Set hands back the replaced text, or the new one itself when the table has no buckets.
  LPVOID previous = table.Set(control_name, text.get());
  if (previous == text.get()) return;
  text.release();
  // The old text is freed, so a pointer that GetDefaultAttributeList returned for this control
  // name ends here. Deleting null, when there was no old text, does nothing.
  delete static_cast<CUIString*>(previous);
}

// This manager's text hides the shared one completely; the two are not merged. The pointer refers
// to the stored text and lasts until that text is replaced or removed.
LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR control_name) const {
  auto* text = static_cast<CUIString*>(m_ResInfo.AttrHash.Find(control_name));
  if (text == nullptr)
    text = static_cast<CUIString*>(SharedResources().AttrHash.Find(control_name));
  return text != nullptr ? text->GetData() : nullptr;
}

void CPaintManagerUI::RemoveAllDefaultAttributeList(bool shared) {
  FreeTextTable(shared ? SharedResources().AttrHash : m_ResInfo.AttrHash);
}

void CPaintManagerUI::AddStyle(LPCTSTR name, LPCTSTR style, bool shared) {
  CUIStringPtrMap& table =
      shared || m_bForceUseSharedRes ? SharedResources().StyleHash : m_ResInfo.StyleHash;
  // The first style of a name stays and later ones are ignored, unlike default attributes, where
  // the latest replaces the earlier.
  if (table.Find(name) != nullptr) return;
  auto text = std::make_unique<CUIString>(style);
  if (table.Insert(name, text.get())) text.release();
}

LPCTSTR CPaintManagerUI::GetStyle(LPCTSTR name) const {
  auto* text = static_cast<CUIString*>(m_ResInfo.StyleHash.Find(name));
  if (text == nullptr) text = static_cast<CUIString*>(SharedResources().StyleHash.Find(name));
  return text != nullptr ? text->GetData() : nullptr;
}

void CPaintManagerUI::RemoveAllStyle(bool shared) {
  FreeTextTable(shared ? SharedResources().StyleHash : m_ResInfo.StyleHash);
}

// Parses a pair of texts once and returns the stored result on later calls. The table owns the
// spec, which lives until RemoveAllImageDrawSpecs. Empty texts, or a failed insert, give no new
// spec.
const ImageDrawSpec* CPaintManagerUI::GetImageDrawSpec(LPCTSTR image, LPCTSTR modify) {
  // A spec depends on the parts of the texts that are read. Most texts come whole and without a
  // modifier: they are their own key, not a copy of it.
  const int image_length = ImageDrawSpec::ReadLength(image);
  const int modify_length = ImageDrawSpec::ReadLength(modify);
  const bool cut = (image_length > 0 && image[image_length] != L'\0') ||
                   (modify_length > 0 && modify[modify_length] != L'\0');
  CUIString joined;
  if (cut || modify_length > 0) {
    // Built from the parts that are read, so two long texts that differ only beyond the limit
    // share one spec. The key must be joined when there is a modifier, as the same image text with
    // another modifier parses differently.
    joined.Assign(image, image_length);
    joined += CUIString(modify, modify_length);
  }
  LPCTSTR key = !joined.IsEmpty() ? joined.GetData() : image_length > 0 ? image : L"";
  auto* spec = static_cast<ImageDrawSpec*>(m_ResInfo.DrawSpecHash.Find(key));
  if (spec == nullptr && *key != L'\0') {
    if (cut) {
      // Comes only when a spec is first made, so an overlong text drawn on every repaint does not
      // fill the log.
      LOG(WARNING) << "an image text of more than " << ImageDrawSpec::kMaxTextLength
                   << " characters is read to that length; the rest is skipped";
    }
    auto parsed = std::make_unique<ImageDrawSpec>();
    parsed->ParseImageSpec(image, modify, this);
    if (m_ResInfo.DrawSpecHash.Insert(key, parsed.get())) spec = parsed.release();
  }
  return spec;
}

void CPaintManagerUI::RemoveAllImageDrawSpecs() {
  CUIStringPtrMap& table = m_ResInfo.DrawSpecHash;
  table.ForEach([](LPCTSTR, LPVOID data) { delete static_cast<ImageDrawSpec*>(data); });
  table.RemoveAll();
}

void CPaintManagerUI::SetSharedColor(DWORD ResourceSet::*field, DWORD color, ResourceSet& own,
                                     bool shared) {
  if (shared) {
    ResourceSet& set = SharedResources();
    // Must be compared before the shared value changes. A manager whose colour equals the shared
    // one follows it: own A and shared A both become B. With own C and shared A, only the shared
    // one becomes B, so a colour chosen for this manager is kept. Other managers' own colours are
    // not touched here.
    if (own.*field == set.*field) own.*field = color;
    set.*field = color;
  } else {
    own.*field = color;
  }
}

// Reads this manager's own value alone, which is why SetSharedColor has to carry a shared change
// over into it.
DWORD CPaintManagerUI::GetDefaultDisabledColor() const { return m_ResInfo.dwDefaultDisabledColor; }

void CPaintManagerUI::SetDefaultDisabledColor(DWORD color, bool shared) {
  SetSharedColor(&ResourceSet::dwDefaultDisabledColor, color, m_ResInfo, shared);
}

DWORD CPaintManagerUI::GetDefaultFontColor() const { return m_ResInfo.dwDefaultFontColor; }

void CPaintManagerUI::SetDefaultFontColor(DWORD color, bool shared) {
  SetSharedColor(&ResourceSet::dwDefaultFontColor, color, m_ResInfo, shared);
}

DWORD CPaintManagerUI::GetDefaultLinkFontColor() const { return m_ResInfo.dwDefaultLinkFontColor; }

void CPaintManagerUI::SetDefaultLinkFontColor(DWORD color, bool shared) {
  SetSharedColor(&ResourceSet::dwDefaultLinkFontColor, color, m_ResInfo, shared);
}

DWORD CPaintManagerUI::GetDefaultLinkHoverFontColor() const {
  return m_ResInfo.dwDefaultLinkHoverFontColor;
}

void CPaintManagerUI::SetDefaultLinkHoverFontColor(DWORD color, bool shared) {
  SetSharedColor(&ResourceSet::dwDefaultLinkHoverFontColor, color, m_ResInfo, shared);
}

DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const {
  return m_ResInfo.dwDefaultSelectedBkColor;
}

void CPaintManagerUI::SetDefaultSelectedBkColor(DWORD color, bool shared) {
  SetSharedColor(&ResourceSet::dwDefaultSelectedBkColor, color, m_ResInfo, shared);
}

}  // namespace uifw
