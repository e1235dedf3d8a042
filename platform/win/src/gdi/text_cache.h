// The calling thread's Pango contexts and the lines it measured lately, so that measuring a text
// and then drawing it shapes it once.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gdi/font.h"
#include "gdi/text_line.h"

namespace win_gdi {

class TextCache {
 public:
  // The calling thread's cache, emptied when fonts are added to the configuration.
  static TextCache& ForThread();

  // A context shared by every text of the font's language and direction on this thread.
  PangoContext* Context(const Font& font, bool right_to_left);
  // The text shaped in the font; a line measured before is reused.
  std::shared_ptr<const TextLine> Line(const Font& font, std::wstring_view text,
                                       bool right_to_left = false,
                                       size_t underlined = std::wstring_view::npos);

 private:
  struct Key {
    uint64_t font;
    bool right_to_left;
    size_t underlined;
    std::wstring_view text;  // the entry's own copy
    bool operator==(const Key& other) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::wstring text;
    Key key;
    std::shared_ptr<const TextLine> line;
  };

  void Clear();
  void Trim();

  unsigned generation_ = 0;
  std::map<std::pair<PangoLanguage*, bool>, GObjectPtr<PangoContext>> contexts_;
  std::list<Entry> recent_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  size_t characters_ = 0;
};

}  // namespace win_gdi
