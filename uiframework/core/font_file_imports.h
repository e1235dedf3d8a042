// FontFileImports: the font files one window imported, each file once, within the window's bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

#include "uiframework/core/resource_file.h"

namespace uifw {

class FontFileImports {
 public:
  // A window imports at most this many font files, of at most this many bytes together.
  static constexpr size_t kMaxFiles = 64;
  static constexpr uint64_t kMaxBytes = uint64_t{64} << 20;

  bool Has(const ResourceFileId& file) const { return files_.count(file) != 0; }
  bool IsFull() const { return files_.size() >= kMaxFiles; }
  uint64_t BytesLeft() const { return kMaxBytes - bytes_; }
  void Add(const ResourceFileId& file, uint64_t bytes) {
    files_.insert(file);
    bytes_ += bytes;
  }

 private:
  std::set<ResourceFileId> files_;
  uint64_t bytes_ = 0;
};

}  // namespace uifw
