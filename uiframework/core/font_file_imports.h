// FontFileImports: the font files one window imported, each file once, within the window's bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

#include "uiframework/core/resource_file.h"

namespace uifw {

class FontFileImports {
 public:
  // A window imports at most this many font files, of at most this many bytes together.
  static constexpr size_t kMaxFiles = 64;
  static constexpr uint64_t kMaxBytes = uint64_t{64} << 20;
  // The faces a window's font files may bring, together and each: a collection of thousands of
  // faces costs as much as the ones it may bring.
  static constexpr int kMaxFaces = 256;
  static constexpr int kMaxFacesPerFile = 64;

  bool Has(const ResourceFileId& file) const { return files_.count(file) != 0; }
  bool IsFull() const { return files_.size() >= kMaxFiles; }
  uint64_t BytesLeft() const { return kMaxBytes - bytes_; }
  // The faces the next file may bring.
  int FacesLeft() const { return std::min(kMaxFacesPerFile, kMaxFaces - faces_); }
  // True the first time only: one line tells that the faces are spent.
  bool NoteFacesSpent() { return !std::exchange(faces_spent_noted_, true); }
  void Add(const ResourceFileId& file, uint64_t bytes, int faces) {
    files_.insert(file);
    bytes_ += bytes;
    faces_ += faces;
  }

 private:
  std::set<ResourceFileId> files_;
  uint64_t bytes_ = 0;
  int faces_ = 0;
  bool faces_spent_noted_ = false;
};

}  // namespace uifw
