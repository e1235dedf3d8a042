// The text of the text services.
#include "richedit/plain_text.h"

#include <algorithm>

namespace win_richedit {
namespace {

// `text` with its breaks as '\r'; a single-line text ends at its first break.
std::wstring NormalisedBreaks(std::wstring_view text, bool multi_line) {
  // "a\r\nb\nc" becomes "a\rb\rc" in a multi-line text and just "a" in a single-line one.
  std::wstring out;
  out.reserve(text.size());
  size_t start = 0;
  while (true) {
    // Runs between breaks are copied whole: texts may be megabytes long.
    size_t end = start;
    while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
    out.append(text.substr(start, end - start));
    if (end == text.size() || !multi_line) return out;
    // Skips the first half of a "\r\n" pair so that it counts as one break; "\n\r" gives two.
    if (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
    out.push_back(L'\r');
    start = end + 1;
  }
}

}  // namespace

void PlainText::SetText(std::wstring_view text, bool multi_line) {
  text_ = NormalisedBreaks(text, multi_line);
  // The old selection may lie beyond the new text, so it returns to the start.
  start_ = end_ = 0;
}

std::wstring PlainText::TextWithCrlf() const {
  std::wstring out;
  out.reserve(LengthWithCrlf());
  for (wchar_t c : text_) {
    out.push_back(c);
    if (c == L'\r') out.push_back(L'\n');
  }
  return out;
}

size_t PlainText::LengthWithCrlf() const {
  return text_.size() + static_cast<size_t>(std::count(text_.begin(), text_.end(), L'\r'));
}

void PlainText::Select(long long start, long long end) {
  const auto size = static_cast<long long>(text_.size());
  if (start == 0 && end == -1) {
    start_ = 0;
    end_ = text_.size();
    return;
  }
  if (start < 0) {
    start_ = end_;
    return;
  }
  // With 5 characters, (2, -1) selects 2 to 5, (4, 2) selects 2 to 4, and (9, 12) puts the caret
  // at 5.
  if (end < 0) end = size;
  start = std::min(start, size);
  end = std::min(end, size);
  start_ = static_cast<size_t>(std::min(start, end));
  end_ = static_cast<size_t>(std::max(start, end));
}

bool PlainText::ReplaceSelection(std::wstring_view text, bool multi_line, size_t max_length) {
  std::wstring insert = NormalisedBreaks(text, multi_line);
  // The selected text makes room for the new: with 10 characters, 3 selected and a limit of 8, 7
  // are kept and 1 may be inserted.
  const size_t kept = text_.size() - (end_ - start_);
  const size_t room = kept < max_length ? max_length - kept : 0;
  if (insert.size() > room) insert.resize(room);
  // An empty insert still deletes a selection; false means that nothing changed.
  if (insert.empty() && start_ == end_) return false;
  text_.replace(start_, end_ - start_, insert);
  start_ = end_ = start_ + insert.size();
  return true;
}

}  // namespace win_richedit
