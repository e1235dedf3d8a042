// The text of the text services.
#include "richedit/plain_text.h"

#include <algorithm>

namespace win_richedit {
namespace {

// `text` with its breaks as '\r'; a single-line text ends at its first break.
std::wstring NormalisedBreaks(std::wstring_view text, bool multi_line) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c != L'\r' && c != L'\n') {
      out.push_back(c);
      continue;
    }
    if (!multi_line) break;
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    out.push_back(L'\r');
  }
  return out;
}

}  // namespace

void PlainText::SetText(std::wstring_view text, bool multi_line) {
  text_ = NormalisedBreaks(text, multi_line);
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
  if (end < 0) end = size;
  start = std::min(start, size);
  end = std::min(end, size);
  start_ = static_cast<size_t>(std::min(start, end));
  end_ = static_cast<size_t>(std::max(start, end));
}

bool PlainText::ReplaceSelection(std::wstring_view text, bool multi_line, size_t max_length) {
  std::wstring insert = NormalisedBreaks(text, multi_line);
  const size_t kept = text_.size() - (end_ - start_);
  const size_t room = kept < max_length ? max_length - kept : 0;
  if (insert.size() > room) insert.resize(room);
  if (insert.empty() && start_ == end_) return false;
  text_.replace(start_, end_ - start_, insert);
  start_ = end_ = start_ + insert.size();
  return true;
}

}  // namespace win_richedit
