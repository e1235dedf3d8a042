// CDrawEngine::DrawHtmlText: layout and drawing of the framework's HTML-like text markup.
#include <algorithm>
#include <climits>
#include <vector>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/color_ref.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/utils/hex_digit.h"

namespace uifw {

namespace {

// Fonts that tags add get ids from here up, clear of the ids markup uses.
constexpr int kFirstTagFontId = 0x40000000;

// Excludes the terminator, so SkipBlanks stops at the end of the text. Tabs and newlines count as
// blanks.
bool IsBlank(TCHAR ch) { return ch > 0 && ch <= L' '; }
bool IsOpener(TCHAR ch) { return ch == L'<' || ch == L'{'; }
bool IsCloser(TCHAR ch) { return ch == L'>' || ch == L'}'; }
bool IsAsciiLetter(TCHAR ch) { return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z'); }

LPCTSTR SkipBlanks(LPCTSTR p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// A signed decimal number; `*end` is left where reading stopped.
int ReadDecimal(LPCTSTR p, LPCTSTR* end) {
  bool negative = *p == L'-';
  if (*p == L'-' || *p == L'+') ++p;
  // The cap applies at each digit, so a long digit string cannot overflow and the negated value
  // still fits an int. With no digits the result is 0, which serves the tags as their default.
  int64_t value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p)
    value = std::min<int64_t>(value * 10 + (*p - L'0'), INT_MAX);
  *end = p;
  return static_cast<int>(negative ? -value : value);
}

// A signed 32-bit hexadecimal number; values above the range saturate.
DWORD ReadHexColor(LPCTSTR p) {
  bool negative = *p == L'-';
  if (*p == L'-' || *p == L'+') ++p;
  int64_t value = 0;
  for (;; ++p) {
    const int digit = HexDigitValue(*p);
    if (digit < 0) break;
    // The cap is one above INT32_MAX so that a negative number can still reach INT32_MIN; the
    // clamp after the loop brings a positive one down to 0x7FFFFFFF. "FF0000" stays below the cap
    // and gives 0x00FF0000.
    value = std::min<int64_t>(value * 16 + digit, int64_t{0x80000000});
  }
  value = negative ? std::max<int64_t>(-value, INT32_MIN) : std::min<int64_t>(value, INT32_MAX);
  return static_cast<DWORD>(static_cast<int32_t>(value));
}

// The text up to the tag's closer.
CUIString ReadToCloser(LPCTSTR p) {
  LPCTSTR end = p;
  while (*end != L'\0' && !IsCloser(*end)) ++end;
  return CUIString(p, static_cast<int>(end - p));
}

// Lays text out line by line. A drawing call takes two passes over a line: the first only
// measures, to learn the line's height and its link rectangles, and the second goes back to the
// start of the line and draws. With DT_CALCRECT draw_ is false, a line gets the measuring pass
// alone and the size goes into rc_. Run picks a handler by the characters at p_; the handlers move
// p_ and the pen pt_ and may set line_end_, after which SaveOrRestoreLine and then LineEnd switch
// to the next pass or line.
class HtmlTextLayout {
 public:
  HtmlTextLayout(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                 RECT* links, CUIString* link_texts, int& link_count, int font, UINT style,
                 int line_spacing)
      : dc_(hDC),
        manager_(manager),
        rc_(rc),
        text_(text),
        color_(color),
        links_(links),
        link_texts_(link_texts),
        link_count_(link_count),
        link_capacity_(links != nullptr && link_texts != nullptr ? std::max(link_count, 0) : 0),
        style_(style),
        line_spacing_(line_spacing),
        draw_(!(style & DT_CALCRECT)),
        base_font_(manager->GetFontInfo(font)),
        font_id_(font) {}

  void Run();

 private:
  // What the drawing pass needs to begin a line exactly as the measuring pass did. The link state
  // is kept apart in line_in_link_ and line_link_index_, which LineEnd restores.
  struct LineStart {
    std::vector<FontEntry*> fonts;
    std::vector<DWORD> colors;
    std::vector<int> spacings;
    LPCTSTR text = nullptr;
    bool raw = false;
    bool selected = false;
  };

  FontEntry* CurrentFont() const { return fonts_.empty() ? base_font_ : fonts_.back(); }
  // The line spacing argument stands in for the base font's external leading in this call only.
  int Leading(const FontEntry* font) const {
    return font == base_font_ && line_spacing_ > 0 ? line_spacing_ : font->tm.tmExternalLeading;
  }
  int FontLineHeight(const FontEntry* font) const { return font->tm.tmHeight + Leading(font); }
  int TopSpacing() const { return spacings_.empty() ? 0 : spacings_.back(); }
  DWORD CurrentColor() const { return colors_.empty() ? color_ : colors_.back(); }
  bool Drawing() const { return draw_ && line_draw_; }
  int TextTop() const {
    const FontEntry* font = CurrentFont();
    return pt_.y + line_height_of_pass_ - font->tm.tmHeight - Leading(font);
  }

  void SelectFont(FontEntry* font);
  void PushFont(FontEntry* font);
  // Pushes the current font changed in one flag, unless it has that flag already.
  void PushVariant(bool bold, bool underline, bool italic);
  void PushFontByFace(const CUIString& face, int size, bool bold, bool underline, bool italic);
  void PopFont();
  void PushColor(DWORD color);
  void PopColor();
  void SetSelected(bool selected);

  void AlignByMeasuring();
  void FindHoverLink();
  void OpeningTag();
  void ClosingTag();
  // False when the image moves to the next line and its tag stays unread.
  bool InlineImage(LPCTSTR params);
  void Character(TCHAR ch, int consumed);
  void TextRun();
  // Returns false when the layout stops.
  bool LineEnd();
  void SaveOrRestoreLine();

  HDC dc_;
  CPaintManagerUI* manager_;
  RECT& rc_;
  LPCTSTR text_;
  DWORD color_;
  RECT* links_;
  CUIString* link_texts_;
  int& link_count_;
  // Taken from link_count before Run writes the number of links back through the same reference.
  // It is 0 when either array is null, so a bounds check against it covers the null case too.
  const int link_capacity_;
  const UINT style_;
  const int line_spacing_;
  const bool draw_;
  FontEntry* base_font_;
  int font_id_;

  LPCTSTR p_ = nullptr;
  POINT pt_ = {0, 0};
  int line_height_ = 0;
  // The height found by the measuring pass, held for the drawing pass, while line_height_ is built
  // up afresh in both.
  int line_height_of_pass_ = 0;
  int max_x_ = 0;
  // The lowest image bottom as a y coordinate, not a height; Run uses it so that a measured
  // rectangle takes in the whole image.
  int min_height_ = 0;
  POINT link_start_ = {0, 0};
  int link_index_ = 0;
  int line_link_index_ = 0;
  bool line_in_link_ = false;
  bool line_end_ = false;
  bool raw_ = false;
  bool in_link_ = false;
  bool selected_ = false;
  bool line_draw_ = false;  // false: the measuring pass of a line
  CUIString hover_link_;
  bool hovering_ = false;
  std::vector<FontEntry*> fonts_;
  std::vector<DWORD> colors_;
  std::vector<int> spacings_;
  LineStart line_start_;
  LPCTSTR last_final_line_end_ = nullptr;
};

void HtmlTextLayout::SelectFont(FontEntry* font) {
  SelectObject(dc_, font->hFont);
  // A smaller font does not lower the line, since taller text may already stand on it.
  line_height_ = std::max(line_height_, FontLineHeight(font) + TopSpacing());
}

void HtmlTextLayout::PushFont(FontEntry* font) {
  if (font == nullptr || font->hFont == nullptr) return;
  fonts_.push_back(font);
  SelectFont(font);
}

void HtmlTextLayout::PushVariant(bool bold, bool underline, bool italic) {
  const FontEntry* current = CurrentFont();
  if ((bold && current->bBold) || (underline && current->bUnderline) ||
      (italic && current->bItalic)) {
    return;
  }
  // Face, size and the other flags carry over, so a <b> inside an <i> gives bold italic.
  PushFontByFace(current->sFontName, current->iSize, current->bBold || bold,
                 current->bUnderline || underline, current->bItalic || italic);
}

void HtmlTextLayout::PushFontByFace(const CUIString& face, int size, bool bold, bool underline,
                                    bool italic) {
  // Looks for an existing font first, because the same tag is read in both passes of a line and
  // again at later draws; adding one each time would pile up fonts.
  HFONT font = manager_->GetFont(face.GetData(), size, bold, underline, italic);
  if (font == nullptr) {
    font = manager_->AddFont(manager_->GetUnusedFontId(kFirstTagFontId), face.GetData(), size, bold,
                             underline, italic);
  }
  if (font != nullptr) PushFont(manager_->GetFontInfo(font));
}

void HtmlTextLayout::PopFont() {
  if (fonts_.empty()) return;
  const FontEntry* was = CurrentFont();
  fonts_.pop_back();
  FontEntry* now = CurrentFont();
  // Leaving an italic font shifts the pen by half the C spacing of a blank, the room to the right
  // of its glyph. The widths are read before SelectFont, while the italic font is still in the DC.
  // If the call fails, abc stays zero and the pen does not move.
  if (was->tm.tmItalic && !now->tm.tmItalic) {
    ABC abc = {};
    GetCharABCWidthsW(dc_, L' ', L' ', &abc);
    pt_.x += abc.abcC / 2;
  }
  SelectFont(now);
}

void HtmlTextLayout::PushColor(DWORD color) {
  colors_.push_back(color);
  SetTextColor(dc_, ToColorRef(color));
}

void HtmlTextLayout::PopColor() {
  if (!colors_.empty()) colors_.pop_back();
  SetTextColor(dc_, ToColorRef(CurrentColor()));
}

void HtmlTextLayout::SetSelected(bool selected) {
  selected_ = selected;
  // The measuring pass records the state but leaves the DC alone, since it puts out no text.
  if (Drawing()) SetBkMode(dc_, selected_ ? OPAQUE : TRANSPARENT);
}

// Moves rc_, which is the caller's own rectangle, to fit the measured text. The nested call
// carries DT_CALCRECT, so its draw_ is false and it returns from this method at once instead of
// recursing. Sideways, only single-line text is placed here; TextRun shifts the runs of multi-line
// text.
void HtmlTextLayout::AlignByMeasuring() {
  if (!(style_ & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) || !draw_) return;
  RECT measured = {0, 0, 9999, 100};
  int no_links = 0;
  CDrawEngine::DrawHtmlText(dc_, manager_, measured, text_, color_, nullptr, nullptr, no_links,
                            font_id_, style_ | DT_CALCRECT, line_spacing_);
  int width = measured.right - measured.left;
  int height = measured.bottom - measured.top;
  if (style_ & DT_SINGLELINE) {
    if (style_ & DT_CENTER) {
      // With left 0, right 200 and a width of 50, the text gets 75 to 125. Text wider than the
      // rectangle starts left of it, and the clip set before the layout cuts what hangs over.
      rc_.left = rc_.left + (rc_.right - rc_.left) / 2 - width / 2;
      rc_.right = rc_.left + width;
    }
    if (style_ & DT_RIGHT) rc_.left = rc_.right - width;
  }
  if (style_ & DT_VCENTER) {
    rc_.top = rc_.top + (rc_.bottom - rc_.top) / 2 - height / 2;
    rc_.bottom = rc_.top + height;
  }
  if (style_ & DT_BOTTOM) rc_.top = rc_.bottom - height;
}

// Must run before the layout overwrites links_ and link_texts_: the mouse is tested against the
// rectangles the caller passed in. The text is remembered rather than the index, so that
// OpeningTag can match by text.
void HtmlTextLayout::FindHoverLink() {
  POINT mouse = manager_->GetMousePos();
  for (int i = 0; i < link_capacity_; ++i) {
    if (PtInRect(&links_[i], mouse)) {
      hover_link_ = link_texts_[i];
      hovering_ = true;
      return;
    }
  }
}

bool HtmlTextLayout::InlineImage(LPCTSTR params) {
  CUIString name;
  CUIString type;
  int frames = 1;
  int frame = 0;
  CUIString all = ReadToCloser(params);
  if (all.Find(L"file='") >= 0 || all.Find(L"res='") >= 0) {
    // key='value' pairs: file or res name the image, restype its resource type.
    LPCTSTR p = all.GetData();
    // A turn either stops at a malformed pair or moves past its equals sign and quote, so the loop
    // ends. When both file and res are given, the later one wins.
    while (*p != L'\0') {
      p = SkipBlanks(p);
      LPCTSTR key_start = p;
      while (*p != L'\0' && *p != L'=' && !IsBlank(*p)) ++p;
      CUIString key(key_start, static_cast<int>(p - key_start));
      if (*p != L'=' || p[1] != L'\'') break;
      p += 2;
      LPCTSTR value_start = p;
      while (*p != L'\0' && *p != L'\'') ++p;
      CUIString value(value_start, static_cast<int>(p - value_start));
      if (*p == L'\'') ++p;
      if (key == L"file" || key == L"res") {
        name = value;
      } else if (key == L"restype") {
        type = value;
      }
    }
  } else {
    LPCTSTR p = SkipBlanks(params);
    LPCTSTR name_start = p;
    while (*p != L'\0' && !IsCloser(*p) && *p != L' ') ++p;
    name.Assign(name_start, static_cast<int>(p - name_start));
    if (!name.IsEmpty()) {
      // For "<i list.png 4 2>" and an image 64 wide, frames is 4 and frame is 2: the width becomes
      // 16 and the part drawn runs from 32 to 48. Missing numbers read as 0, giving one frame and
      // the first part; a frame out of range also falls back to 0.
      frames = std::max(1, ReadDecimal(SkipBlanks(p), &p));
      frame = ReadDecimal(SkipBlanks(p), &p);
      if (frame < 0 || frame >= frames) frame = 0;
    }
  }
  // A tag with no image name is the plain italic tag.
  if (name.IsEmpty()) {
    PushVariant(false, false, true);
    return true;
  }
  const ImageEntry* image =
      manager_->GetOrAddImage(name.GetData(), type.IsEmpty() ? nullptr : type.GetData());
  if (image == nullptr) return true;
  int width = image->nX;
  int height = image->nY;
  if (frames > 1) width /= frames;
  // An image that does not fit moves down only if something precedes it on the line. At the left
  // edge it is placed even when too wide, or its tag would never be consumed.
  if (pt_.x + width > rc_.right && pt_.x > rc_.left && !(style_ & DT_SINGLELINE)) {
    line_end_ = true;
    return false;
  }
  if (Drawing()) {
    RECT target = {pt_.x, pt_.y + line_height_of_pass_ - height, pt_.x + width,
                   pt_.y + line_height_of_pass_};
    // Centres a low image in the line: 16 high in a line of 24, it first spans 8 to 24, then moves
    // up by 4 to span 4 to 20.
    if (height < line_height_of_pass_) {
      target.bottom -= (line_height_of_pass_ - height) / 2;
      target.top = target.bottom - height;
    }
    RECT part = {frame * width, 0, (frame + 1) * width, height};
    RECT corners = {0, 0, 0, 0};
    CDrawEngine::DrawImage(dc_, image->hBitmap, target, target, part, corners, image->bAlpha, 255);
  }
  line_height_ = std::max(line_height_, height);
  pt_.x += width;
  min_height_ = std::max(min_height_, pt_.y + height);
  max_x_ = std::max<int>(max_x_, pt_.x);
  return true;
}

void HtmlTextLayout::OpeningTag() {
  LPCTSTR tag_start = p_;
  TCHAR letter = p_[1];
  LPCTSTR params = SkipBlanks(p_ + 2);
  bool consumed = true;
  switch (letter) {
    case L'a': {
      // Written in the measuring pass only. The drawing pass meets the same index again, because
      // LineEnd sets link_index_ back between the two.
      if (!line_draw_ && link_index_ < link_capacity_) {
        link_texts_[link_index_] = ReadToCloser(params);
      }
      // A text colour other than 0 also colours the links; the default link colour applies only
      // when it is 0.
      DWORD color = color_ != 0 ? color_ : manager_->GetDefaultLinkFontColor();
      if (hovering_ && link_index_ < link_capacity_ && link_texts_[link_index_] == hover_link_) {
        color = manager_->GetDefaultLinkHoverFontColor();
      }
      PushColor(color);
      PushVariant(false, true, false);
      link_start_ = pt_;
      in_link_ = true;
      break;
    }
    case L'b':
      PushVariant(true, false, false);
      break;
    case L'c': {
      LPCTSTR p = params;
      if (*p == L'#') ++p;
      PushColor(ReadHexColor(p));
      break;
    }
    case L'f': {
      LPCTSTR p = params;
      // A leading digit means a font id, as in "<f 3>". Otherwise comes a face name up to the
      // first blank, a size and style words: "<f Arial 12 Bold>" gives Arial, 12, bold. Without a
      // size it is 10.
      if (*p >= L'0' && *p <= L'9') {
        PushFont(manager_->GetFontInfo(ReadDecimal(p, &p)));
        break;
      }
      LPCTSTR face_start = p;
      while (*p != L'\0' && !IsCloser(*p) && *p != L' ') ++p;
      CUIString face(face_start, static_cast<int>(p - face_start));
      p = SkipBlanks(p);
      int size = 10;
      if (*p >= L'0' && *p <= L'9') size = ReadDecimal(p, &p);
      CUIString words = ReadToCloser(p);
      words.MakeLower();
      PushFontByFace(face, size, words.Find(L"bold") >= 0, words.Find(L"underline") >= 0,
                     words.Find(L"italic") >= 0);
      break;
    }
    case L'i':
      consumed = InlineImage(params);
      break;
    case L'n':
      if (!(style_ & DT_SINGLELINE)) line_end_ = true;
      break;
    case L'p': {
      // Closes the line only if the pen has left its left edge, so a paragraph at the start of a
      // line adds no empty one.
      if (pt_.x > rc_.left) line_end_ = true;
      LPCTSTR end = params;
      int spacing = ReadDecimal(params, &end);
      spacings_.push_back(spacing);
      line_height_ = std::max(line_height_, FontLineHeight(CurrentFont()) + spacing);
      break;
    }
    case L'r':
      raw_ = true;
      break;
    case L's':
      SetSelected(!selected_);
      break;
    case L'u':
      PushVariant(false, true, false);
      break;
    case L'x': {
      LPCTSTR end = params;
      pt_.x += manager_->GetDpiScaler()->Scale(ReadDecimal(params, &end));
      break;
    }
    case L'y': {
      LPCTSTR end = params;
      // Sets the height outright, so it can also lower the line; a larger font or image later on
      // the line raises it again.
      line_height_ = manager_->GetDpiScaler()->Scale(ReadDecimal(params, &end));
      break;
    }
    default:
      break;
  }
  if (!consumed) {
    p_ = tag_start;
    return;
  }
  p_ = tag_start + 2;
  while (*p_ != L'\0' && !IsCloser(*p_)) ++p_;
  if (*p_ != L'\0') ++p_;
}

void HtmlTextLayout::ClosingTag() {
  switch (p_[2]) {
    case L'a':
      if (link_index_ < link_capacity_) {
        if (!line_draw_) {
          // Read before PopFont below, while the link's font is still current. The bottom stored
          // here is provisional: LineEnd replaces it with that of the whole line.
          const FontEntry* font = CurrentFont();
          links_[link_index_] = {link_start_.x, link_start_.y, pt_.x,
                                 pt_.y + font->tm.tmHeight + Leading(font)};
        }
        // Counted in both passes, so that they agree on the index of each link in the line.
        ++link_index_;
      }
      PopColor();
      in_link_ = false;
      PopFont();
      break;
    case L'b':
    case L'f':
    case L'i':
    case L'u':
      PopFont();
      break;
    case L'c':
      PopColor();
      break;
    case L'p':
      if (pt_.x > rc_.left) line_end_ = true;
      if (!spacings_.empty()) spacings_.pop_back();
      line_height_ = std::max(line_height_, FontLineHeight(CurrentFont()) + TopSpacing());
      break;
    case L'r':
      raw_ = false;
      break;
    case L's':
      SetSelected(!selected_);
      break;
    default:
      break;
  }
  while (*p_ != L'\0' && !IsCloser(*p_)) ++p_;
  if (*p_ != L'\0') ++p_;
}

void HtmlTextLayout::Character(TCHAR ch, int consumed) {
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc_, &ch, 1, &size);
  if (Drawing()) TextOutW(dc_, pt_.x, TextTop(), &ch, 1);
  pt_.x += size.cx;
  max_x_ = std::max<int>(max_x_, pt_.x);
  p_ += consumed;
}

void HtmlTextLayout::TextRun() {
  LPCTSTR start = p_;
  LPCTSTR p = p_;
  POINT origin = pt_;
  int count = 0;
  int last_good = 0;
  const FontEntry* font = CurrentFont();
  SIZE size = {0, 0};
  // A '<' or '{' that formed no tag starts the run as text.
  if (IsOpener(*p) && !raw_) {
    // Left to the loop, the opener would break it at a count of 0 and Run would come back to the
    // same character for ever.
    ++p;
    ++count;
  }
  while (*p != L'\0' && *p != L'\n') {
    if (!raw_ && IsOpener(*p)) break;
    // In raw text only the closing raw tag ends the run; other openers are drawn as they are.
    if (raw_ && IsOpener(*p) && p[1] == L'/' && p[2] == L'r' && IsCloser(p[3])) break;
    ++count;
    // An upper bound that spares a GDI call per character: with a widest character of 20 and 200
    // left on the line, nine characters pass unmeasured and exact measuring starts at the tenth.
    // The 64-bit product keeps a long run from overflowing.
    size.cx =
        static_cast<LONG>(std::min<int64_t>(int64_t{count} * font->tm.tmMaxCharWidth, INT_MAX));
    if (pt_.x + size.cx >= rc_.right) GetTextExtentPoint32W(dc_, start, count, &size);
    if (pt_.x + size.cx > rc_.right) {
      // The character that did not fit goes to the next line, unless the run began at the left
      // edge: there it stays, so that even a very narrow rectangle consumes some text.
      if (pt_.x != rc_.left) --count;
      // Falls back to the last break. If "hello world" overflows inside the second word, last_good
      // is 6, so "hello " stays and "world" starts the next line. A word with no break before it
      // is split where it overflowed.
      if ((style_ & DT_WORDBREAK) && last_good > 0) count = last_good;
      if ((style_ & DT_END_ELLIPSIS) && count > 0) {
        // Gives up two characters to make room for the dots, and moves the pen to the right edge,
        // which is the mark the drawing step below tests for.
        count -= count >= 2 ? 2 : 1;
        pt_.x = rc_.right;
      }
      line_end_ = true;
      max_x_ = std::max<int>(max_x_, pt_.x);
      break;
    }
    // A line may break after anything but an ASCII letter: blanks, digits, punctuation, and also
    // ideographs, which need no blank between words.
    if (!IsAsciiLetter(*p)) last_good = count;
    ++p;
  }
  GetTextExtentPoint32W(dc_, start, count, &size);
  if (Drawing()) {
    if (!(style_ & DT_SINGLELINE) && (style_ & DT_CENTER)) {
      origin.x += (rc_.right - rc_.left - size.cx) / 2;
    } else if (!(style_ & DT_SINGLELINE) && (style_ & DT_RIGHT)) {
      origin.x += rc_.right - rc_.left - size.cx;
    }
    TextOutW(dc_, origin.x, TextTop(), start, count);
    // The dots appear only where the line passes the bottom of the rectangle, so lines above it
    // that merely wrap get none.
    if (pt_.x >= rc_.right && (style_ & DT_END_ELLIPSIS) &&
        pt_.y + line_height_of_pass_ > rc_.bottom) {
      TextOutW(dc_, origin.x + size.cx, pt_.y, L"...", 3);
    }
  }
  pt_.x += size.cx;
  max_x_ = std::max<int>(max_x_, pt_.x);
  p_ = start + count;
}

bool HtmlTextLayout::LineEnd() {
  // The saved start of a line can sit on the newline that ended the line before. Both passes
  // therefore come through here and step over it.
  if (*p_ == L'\n') ++p_;
  line_end_ = false;
  bool final_pass = !draw_ || line_draw_;
  if (line_draw_) {
    // A link still open at the line end goes on under a new index, since one rectangle covers its
    // part of one line.
    if (in_link_ && link_index_ < link_capacity_) ++link_index_;
    line_in_link_ = in_link_;
    line_link_index_ = link_index_;
  } else {
    if (in_link_ && link_index_ < link_capacity_) {
      links_[link_index_] = {link_start_.x, link_start_.y, std::min<LONG>(pt_.x, rc_.right),
                             pt_.y + line_height_};
      ++link_index_;
      // The part on the next line gets the same text, so when the caller passes these arrays in
      // again, a mouse over either part finds the text that the opening tag is compared with.
      if (link_index_ < link_capacity_) link_texts_[link_index_] = link_texts_[link_index_ - 1];
    }
    // Only now is the full line height known, so the links of this line are stretched down to it.
    for (int i = line_link_index_; i < link_index_; ++i) links_[i].bottom = pt_.y + line_height_;
    // Winds the link state back to the start of the line, so that the drawing pass counts the same
    // links again.
    if (draw_) {
      in_link_ = line_in_link_;
      link_index_ = line_link_index_;
    } else {
      // Measuring has no drawing pass to start the next line, so the rectangles of this line
      // are finished here.
      line_link_index_ = link_index_;
    }
  }
  // The measuring pass of a drawing call must not stop here, or the single line would never be
  // drawn.
  if ((style_ & DT_SINGLELINE) && final_pass) return false;
  // A whole line that consumed no text would repeat for ever.
  if (final_pass) {
    if (p_ == last_final_line_end_) return false;
    last_final_line_end_ = p_;
  }
  if (draw_) line_draw_ = !line_draw_;
  pt_.x = rc_.left;
  // The pen stays at the same height from measuring to drawing. It moves down after the drawing
  // pass, or after each line when only measuring, and must do so before line_height_ is reset
  // below.
  if (!line_draw_) pt_.y += line_height_;
  if (draw_ && pt_.y > rc_.bottom) return false;
  link_start_ = pt_;
  line_height_ = FontLineHeight(CurrentFont()) + TopSpacing();
  return true;
}

void HtmlTextLayout::SaveOrRestoreLine() {
  if (!draw_ || !line_end_) return;
  if (!line_draw_) {
    // Runs before LineEnd switches the pass, so a false line_draw_ means that measuring has just
    // ended. Rewinding p_ here also keeps Run's loop alive for the drawing pass when measuring
    // reached the end of the text.
    fonts_ = line_start_.fonts;
    colors_ = line_start_.colors;
    spacings_ = line_start_.spacings;
    p_ = line_start_.text;
    raw_ = line_start_.raw;
    selected_ = line_start_.selected;
    line_height_of_pass_ = line_height_;
    // Tags change the colour and font of the DC while measuring too, so both must go back to those
    // of the line start before anything is drawn.
    SetTextColor(dc_, ToColorRef(CurrentColor()));
    SelectObject(dc_, CurrentFont()->hFont);
    if (selected_) SetBkMode(dc_, OPAQUE);
  } else {
    // The end of a drawn line is the start of the next one.
    line_start_ = {fonts_, colors_, spacings_, p_, raw_, selected_};
  }
}

void HtmlTextLayout::Run() {
  AlignByMeasuring();
  FindHoverLink();
  p_ = text_;
  pt_ = {rc_.left, rc_.top};
  link_start_ = pt_;
  line_height_ = FontLineHeight(base_font_);
  line_start_.text = text_;
  while (*p_ != L'\0') {
    if (pt_.x >= rc_.right || *p_ == L'\n' || line_end_) {
      if (!LineEnd()) break;
    } else if (!raw_ && IsOpener(*p_) && p_[1] >= L'a' && p_[1] <= L'z' &&
               (p_[2] == L' ' || IsCloser(p_[2]))) {
      OpeningTag();
    } else if (IsOpener(*p_) && p_[1] == L'/' && IsAsciiLetter(p_[2]) &&
               (!raw_ || (p_[2] == L'r' && IsCloser(p_[3])))) {
      ClosingTag();
    } else if (!raw_ && *p_ == L'<' && (p_[1] == L'{' || p_[1] == L'}') && p_[2] == L'>') {
      // An opener or closer wrapped in the other kind of bracket stands for itself: "<{>" prints
      // one brace and consumes three characters.
      Character(p_[1], 3);
    } else if (!raw_ && *p_ == L'{' && (p_[1] == L'<' || p_[1] == L'>') && p_[2] == L'}') {
      Character(p_[1], 3);
    } else if (!raw_ && *p_ == L' ') {
      Character(L' ', 1);
    } else {
      TextRun();
    }
    // The end of the text counts as a line end, so that the last line also gets its drawing pass.
    if (pt_.x >= rc_.right || *p_ == L'\n' || *p_ == L'\0') line_end_ = true;
    SaveOrRestoreLine();
  }
  link_count_ = link_index_;
  if (!draw_) {
    // pt_.y is still the top of the last line here, so that line's height is added. The sum is
    // 64-bit because a <y> tag can make the height very large.
    rc_.bottom = static_cast<LONG>(std::max<int64_t>(min_height_, int64_t{pt_.y} + line_height_));
    rc_.right = std::min<LONG>(rc_.right, max_x_);
  }
}

// Narrows the clip to the text rectangle for one call and puts everything back afterwards.
class ScopedTextState {
 public:
  ScopedTextState(HDC hDC, const RECT& rc, bool clip, HFONT font) : dc_(hDC) {
    // The clip box comes in logical coordinates while clip regions use device ones, so both
    // rectangles are moved by the viewport origin: a left of 10 with an origin of 100 becomes 110.
    RECT box = {0, 0, 0, 0};
    GetClipBox(hDC, &box);
    POINT origin = {0, 0};
    GetViewportOrgEx(hDC, &origin);
    OffsetRect(&box, origin.x, origin.y);
    old_region_ = CreateRectRgnIndirect(&box);
    RECT item = rc;
    OffsetRect(&item, origin.x, origin.y);
    region_ = CreateRectRgnIndirect(&item);
    clipped_ = clip;
    if (clipped_) ExtSelectClipRgn(hDC, region_, RGN_AND);
    old_font_ = SelectObject(hDC, font);
  }
  ScopedTextState(const ScopedTextState&) = delete;
  ScopedTextState& operator=(const ScopedTextState&) = delete;
  ~ScopedTextState() {
    // Selecting a clip region copies it, so the handles can be deleted right after.
    if (clipped_) SelectClipRgn(dc_, old_region_);
    if (old_region_ != nullptr) DeleteObject(old_region_);
    if (region_ != nullptr) DeleteObject(region_);
    SelectObject(dc_, old_font_);
  }

 private:
  HDC dc_;
  HRGN old_region_ = nullptr;
  HRGN region_ = nullptr;
  bool clipped_ = false;
  HGDIOBJ old_font_ = nullptr;
};

}  // namespace

void CDrawEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text,
                               DWORD color, RECT* links, CUIString* link_texts, int& link_count,
                               int font, UINT style, int line_spacing) {
  if (text == nullptr || manager == nullptr || hDC == nullptr || IsRectEmpty(&rc)) return;
  // Built before the layout, so the clip keeps the caller's rectangle even when alignment moves
  // rc, and destroyed after it, so the DC gets its first font back whichever font the tags left
  // selected. Measuring needs no clip.
  ScopedTextState state(hDC, rc, !(style & DT_CALCRECT), manager->GetFontInfo(font)->hFont);
  HtmlTextLayout layout(hDC, manager, rc, text, color, links, link_texts, link_count, font, style,
                        line_spacing);
  SetBkMode(hDC, TRANSPARENT);
  SetTextColor(hDC, ToColorRef(color));
  // Shows only behind text in an <s> tag, where SetSelected makes the background opaque.
  SetBkColor(hDC, ToColorRef(manager->GetDefaultSelectedBkColor()));
  layout.Run();
}

}  // namespace uifw
