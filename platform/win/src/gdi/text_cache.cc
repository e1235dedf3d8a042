// Per-thread contexts and a small least-recently-used store of shaped lines.
#include "gdi/text_cache.h"

#include <functional>

namespace win_gdi {
namespace {

// Enough for every text of a window's paint; one huge text may stay on its own.
constexpr size_t kMaxLines = 512;
constexpr size_t kMaxCharacters = size_t{1} << 21;

}  // namespace

size_t TextCache::KeyHash::operator()(const Key& key) const {
  // Equal keys must hash alike, so the text is hashed by content, whichever buffer it views.
  // Doubling npos wraps, which is harmless for an unsigned value.
  size_t hash = std::hash<std::wstring_view>()(key.text);
  hash ^= std::hash<uint64_t>()(key.font) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  hash ^= std::hash<size_t>()(key.underlined * 2 + (key.right_to_left ? 1 : 0)) +
          0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

// Each thread has its own instance, so no lock is needed. A changed font generation drops contexts
// and lines together.
TextCache& TextCache::ForThread() {
  thread_local TextCache cache;
  const unsigned generation = FontGeneration().load();
  if (cache.generation_ != generation) {
    cache.Clear();
    cache.generation_ = generation;
  }
  return cache;
}

void TextCache::Clear() {
  index_.clear();
  recent_.clear();
  contexts_.clear();
  characters_ = 0;
}

PangoContext* TextCache::Context(const Font& font, bool right_to_left) {
  // A missing entry starts as null and is filled below. The map keeps ownership of the returned
  // pointer, which lasts until Clear.
  GObjectPtr<PangoContext>& context = contexts_[{font.language(), right_to_left}];
  if (!context) context = CreateTextContext(font, right_to_left);
  return context.get();
}

std::shared_ptr<const TextLine> TextCache::Line(const Font& font, std::wstring_view text,
                                                bool right_to_left, size_t underlined) {
  // An index outside the text underlines nothing, so all such calls share one key.
  if (underlined >= text.size()) underlined = std::wstring_view::npos;
  const Key probe{font.serial(), right_to_left, underlined, text};
  if (auto found = index_.find(probe); found != index_.end()) {
    // Splicing moves the node without invalidating its iterator, so the index stays right.
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->line;
  }
  auto line =
      std::make_shared<const TextLine>(Context(font, right_to_left), font, text, underlined);
  // Stored, such a text would make Trim empty the whole list, itself included.
  if (text.size() > kMaxCharacters) return line;
  recent_.push_front(Entry{std::wstring(text), {}, line});
  Entry& entry = recent_.front();
  // The key is built once the entry is in the list, so that it views the entry's string and not
  // the caller's, which may be gone later.
  entry.key = Key{font.serial(), right_to_left, underlined, entry.text};
  index_.emplace(entry.key, recent_.begin());
  characters_ += text.size();
  Trim();
  return line;
}

void TextCache::Trim() {
  while (recent_.size() > kMaxLines || characters_ > kMaxCharacters) {
    Entry& oldest = recent_.back();
    // The index entry goes first, because its key views text that pop_back frees.
    index_.erase(oldest.key);
    characters_ -= oldest.text.size();
    recent_.pop_back();
  }
}

}  // namespace win_gdi
