// The text of the text services: one string with paragraphs ended by '\r', and a selection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win_richedit {

class PlainText {
 public:
  // Replaces everything; "\r\n" and '\n' become '\r'. A single-line text keeps its first line.
  void SetText(std::wstring_view text, bool multi_line);
  const std::wstring& text() const { return text_; }
  // The text with each paragraph break written as "\r\n".
  std::wstring TextWithCrlf() const;
  size_t length() const { return text_.size(); }
  // The length with each break counted as two characters.
  size_t LengthWithCrlf() const;

  size_t selection_start() const { return start_; }
  size_t selection_end() const { return end_; }
  bool HasSelection() const { return start_ != end_; }
  // 0 and -1 select everything; a negative start leaves only the caret at the selection's end;
  // other positions are clamped to the text and put in order.
  void Select(long long start, long long end);

  // Puts `text` in place of the selection, cut so that the whole stays within `max_length`
  // characters; the caret follows the insertion. False when nothing changed.
  bool ReplaceSelection(std::wstring_view text, bool multi_line, size_t max_length);

 private:
  std::wstring text_;
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace win_richedit
