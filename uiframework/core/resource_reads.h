// ResourceReads: the image files one window reads, each judged by its first bytes before it is
// read whole, and all of them within one bound of bytes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace uifw {

// A file's bytes as read: the buffer is not zeroed before, so a large file is written once.
struct FileBytes {
  std::unique_ptr<BYTE[]> data;
  size_t size = 0;

  std::span<const BYTE> span() const { return {data.get(), size}; }
};

class ResourceReads {
 public:
  // Bytes of resource files a window reads at most, every read counted.
  static constexpr uint64_t kMaxBytes = uint64_t{256} << 20;
  // What is read of a larger image file before its header decides whether to read the rest.
  static constexpr size_t kHeadBytes = size_t{64} << 10;

  explicit ResourceReads(uint64_t max_bytes = kMaxBytes) : max_bytes_(max_bytes) {}

  // The whole file of a raster or animated image (see ReadResourceFile); empty when it is
  // missing or unreadable, when its first bytes hold no picture of a format decoded here or one
  // that would pass the pixel budget (logged), or when it would pass the window's bound, past
  // which every file counts as missing (logged once).
  FileBytes ReadImage(LPCTSTR name) { return Read(name, true); }
  // The same for a file without a header to look at (an SVG document).
  FileBytes ReadDocument(LPCTSTR name) { return Read(name, false); }

  uint64_t bytes_read() const { return bytes_read_; }

 private:
  FileBytes Read(LPCTSTR name, bool image);

  uint64_t max_bytes_;
  uint64_t bytes_read_ = 0;
  bool bound_logged_ = false;
};

}  // namespace uifw
